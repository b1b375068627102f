/*
 * Tests for the shared random source and its users. The built-in generator can be swapped for
 * ScriptedRandom through SetRandomSource, which lets tests feed exact draws and count them through
 * scriptPosition. SetUp and TearDown put the built-in source back so no script leaks between
 * tests. On top of the source the file checks range draws, the settings randomizer with its fixed
 * draw order and its rejection of some combinations, the rule 30 automaton generator, colour
 * jitters and lattice unit vectors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "records/plugin_records.h"
#include "effect/random_numbers.h"
#include "effect/random_numbers_automaton.h"
#include "ui/randomize.h"
#include "platform/clock.h"
#include "tests/support/test_records.h"

namespace {

// A scripted generator: plays its values in turn, then repeats the last.
std::vector<int32_t> script;
// Counts every draw, including those past the end of the script, so tests read it as the number of
// draws made.
size_t scriptPosition = 0;
int32_t ScriptedRandom() {
  // The script must hold at least one value; once it runs out, its last value repeats.
  const int32_t v = script[std::min(scriptPosition, script.size() - 1)];
  ++scriptPosition;
  return v;
}

// The draw value that makes RandomInRange(lo, ...) give lo + n.
int32_t DrawOf(int32_t n) { return n << 4; }

// The records with every setting at zero.
class RandomTest : public ::testing::Test, protected TestRecords {
 protected:
  void SetUp() override {
    SetRandomSource(nullptr);
    SeedRandom(1);
    // Zeroing the whole block sets every slot and the preset name to zero before each test.
    std::memset(&block, 0, sizeof(ParameterBlock));
  }
  void TearDown() override { SetRandomSource(nullptr); }
  void Play(std::vector<int32_t> values) {
    script = std::move(values);
    scriptPosition = 0;
    SetRandomSource(ScriptedRandom);
  }
  int32_t& S(int slot) { return block.slots[slot]; }
};

TEST_F(RandomTest, GeneratorHasTheClassicRangeAndSequence) {
  // The C standard's sample generator from seed 1.
  EXPECT_EQ(NextRandom(), 16838);
  EXPECT_EQ(NextRandom(), 5758);
  EXPECT_EQ(NextRandom(), 10113);
  EXPECT_EQ(NextRandom(), 17515);
  // The same seed must replay the same 1000 values, all within 0..32767.
  SeedRandom(987654);
  std::vector<int32_t> first;
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = NextRandom();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
    first.push_back(v);
  }
  SeedRandom(987654);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextRandom(), first[i]);
}

TEST_F(RandomTest, MaskForRangeTable) {
  const int32_t cases[][2] = {
      {-4, 1}, {0, 1}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {100, 127}, {2047, 2047}, {2147483647, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(MaskForRange(c[0]), c[1]) << c[0];
}

TEST_F(RandomTest, RandomInRangeStaysInTheClosedRange) {
  // Equal bounds return that value, and reversed bounds such as (7, 3) still give 3..7.
  EXPECT_EQ(RandomInRange(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = RandomInRange(7, 3);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    const int32_t w = RandomInRange(-10, 100);
    ASSERT_GE(w, -10);
    ASSERT_LE(w, 100);
  }
  const int32_t wide = RandomInRange(-2147483647 - 1, 2147483647);
  EXPECT_GE(wide, -2147483647 - 1);
}

TEST_F(RandomTest, RandomInRangeRedrawsAboveTheTopAndUsesBitsFourUp) {
  // (127 << 4) & 127 = 127 > 100 is redrawn; 42 << 4 gives 42.
  Play({DrawOf(127), DrawOf(42) | 0xF});
  EXPECT_EQ(RandomInRange(0, 100), 42);
  // The refused draw and the accepted one are both used up.
  EXPECT_EQ(scriptPosition, 2u);
}

TEST_F(RandomTest, MoveTowardTruncatesTowardZero) {
  // 50 + 0.1 * (45 - 50) = 49.5 gives 49, and 50 + 0.1 * 5 = 50.5 gives 50. At t = 0 the value
  // stays, and at t = 1 it takes the target.
  EXPECT_EQ(MoveSettingToward(50, 45, 0.1f), 49);
  EXPECT_EQ(MoveSettingToward(50, 55, 0.1f), 50);
  EXPECT_EQ(MoveSettingToward(50, 0, 0.0f), 50);
  EXPECT_EQ(MoveSettingToward(50, 7, 1.0f), 7);
}

TEST_F(RandomTest, FullRandomizeKeepsEverySettingInRange) {
  S(Slot::glue) = 17;
  S(Slot::randomSeed) = 1999;
  // With 299 seeds at t = 1, each setting stays in its range, and the glue and seed slots are
  // never drawn.
  for (uint32_t seed = 1; seed < 300; ++seed) {
    SeedRandom(seed);
    RandomizeParameters(&globals, 1.0f);
    for (int slot : {Slot::overlap, Slot::warping, Slot::softness, Slot::doublure, Slot::zoom, Slot::hue, Slot::color,
                     Slot::stripes}) {
      ASSERT_GE(S(slot), 0);
      ASSERT_LE(S(slot), 100);
    }
    ASSERT_GE(S(Slot::complexity), 0);
    ASSERT_LE(S(Slot::complexity), 50);
    ASSERT_GE(S(Slot::merge), 1);
    ASSERT_LE(S(Slot::merge), 4);
    ASSERT_GE(S(Slot::shape), 1);
    ASSERT_LE(S(Slot::shape), 7);
    ASSERT_GE(S(Slot::stripeKind), 1);
    ASSERT_LE(S(Slot::stripeKind), 4);
  }
  EXPECT_EQ(S(Slot::glue), 17);
  EXPECT_EQ(S(Slot::randomSeed), 1999);
}

TEST_F(RandomTest, DrawsHappenInTheirFixedOrder) {
  // overlap, warping, softness, doublure, zoom (8 + 12, then 95 > 90 so a
  // third number 3), hue, color, merge test 0 then merge 1 + 2, stripes,
  // shape test 0 then 1 + 4, complexity test 96 then 33, stripe test 0 and
  // the stripe kind draw 2 -> 3.
  Play({DrawOf(10), DrawOf(20), DrawOf(30), DrawOf(40), DrawOf(12), DrawOf(95), DrawOf(3), DrawOf(60), DrawOf(70),
        DrawOf(0), DrawOf(2), DrawOf(80), DrawOf(0), DrawOf(4), DrawOf(96), DrawOf(33), DrawOf(0), 2});
  RandomizeParameters(&globals, 1.0f);
  EXPECT_EQ(S(Slot::overlap), 10);
  EXPECT_EQ(S(Slot::warping), 20);
  EXPECT_EQ(S(Slot::softness), 30);
  EXPECT_EQ(S(Slot::doublure), 40);
  EXPECT_EQ(S(Slot::zoom), 3);
  EXPECT_EQ(S(Slot::hue), 60);
  EXPECT_EQ(S(Slot::color), 70);
  EXPECT_EQ(S(Slot::merge), 3);
  EXPECT_EQ(S(Slot::stripes), 80);
  EXPECT_EQ(S(Slot::shape), 5);
  EXPECT_EQ(S(Slot::complexity), 33);
  EXPECT_EQ(S(Slot::stripeKind), 3);
  // All 18 scripted values are used up, none more and none less.
  EXPECT_EQ(scriptPosition, 18u);
}

TEST_F(RandomTest, SmallStepsMoveLittleAndRedrawListsRarely) {
  for (int slot : {Slot::overlap, Slot::warping, Slot::softness, Slot::doublure, Slot::zoom, Slot::hue, Slot::color,
                   Slot::stripes, Slot::complexity})
    S(slot) = 50;
  S(Slot::merge) = 2;
  S(Slot::shape) = 2;
  S(Slot::stripeKind) = 2;
  // t = 0: nothing moves; a list setting is redrawn only for a drawn 0.
  Play({DrawOf(100), DrawOf(100), DrawOf(100), DrawOf(100), DrawOf(9), DrawOf(0), DrawOf(100), DrawOf(100), DrawOf(1),
        DrawOf(100), DrawOf(0), DrawOf(3), DrawOf(0), DrawOf(1), 3});
  RandomizeParameters(&globals, 0.0f);
  EXPECT_EQ(S(Slot::overlap), 50);
  EXPECT_EQ(S(Slot::complexity), 50);
  EXPECT_EQ(S(Slot::merge), 2);       // drew 1 > p = 0
  EXPECT_EQ(S(Slot::shape), 4);       // drew 0: redrawn as 1 + 3
  EXPECT_EQ(S(Slot::stripeKind), 2);  // drew 1
  // t = 0.1: p = 1, so a drawn 1 redraws too; settings move a tenth.
  Play({DrawOf(100), DrawOf(0), DrawOf(100), DrawOf(100), DrawOf(9), DrawOf(0), DrawOf(100), DrawOf(100), DrawOf(1),
        DrawOf(3), DrawOf(100), DrawOf(2), DrawOf(0), DrawOf(1), 3});
  RandomizeParameters(&globals, 0.1f);
  EXPECT_EQ(S(Slot::overlap), 55);
  EXPECT_EQ(S(Slot::warping), 45);
  EXPECT_EQ(S(Slot::merge), 4);
  EXPECT_EQ(S(Slot::shape), 4);  // drew 2 > p
  EXPECT_EQ(S(Slot::complexity), 45);
  EXPECT_EQ(S(Slot::stripeKind), 4);
}

TEST_F(RandomTest, RejectedCombinationTable) {
  struct Case {
    int kind, merge, stripes, doublure;
    bool rejected;
  } cases[] = {
      {1, 1, 59, 40, true}, {1, 1, 59, 39, false}, {1, 1, 60, 100, false}, {1, 4, 10, 40, true},
      {2, 1, 24, 50, true}, {2, 1, 25, 50, false}, {3, 1, 49, 50, true},   {3, 3, 32, 0, true},
      {3, 3, 33, 0, false}, {3, 4, 59, 100, true}, {3, 4, 60, 100, false}, {3, 4, 40, 4, false},
      {3, 4, 39, 4, true},  {4, 1, 16, 0, true},   {4, 4, 17, 0, false},   {2, 2, 0, 100, false},
  };
  for (const Case& c : cases) {
    S(Slot::stripeKind) = c.kind;
    S(Slot::merge) = c.merge;
    S(Slot::stripes) = c.stripes;
    S(Slot::doublure) = c.doublure;
    EXPECT_EQ(IsRejectedCombination(&globals), c.rejected) << c.kind << c.merge << " " << c.stripes;
  }
}

TEST_F(RandomTest, RandomizeUntilAcceptableStopsAfterTwentyAttempts) {
  // Every draw 0 and stripe kind 4: stripes 0 with kind 4 is always rejected.
  Play({3});
  EXPECT_TRUE(RandomizeUntilAcceptable(&globals));
  // Each attempt makes 16 draws here, with no zoom redraw because 0 is not above 90, and all 20
  // attempts are refused; the call returns true in this case.
  EXPECT_EQ(scriptPosition, 20u * 16u);
  EXPECT_EQ(S(Slot::stripeKind), 4);
  // With the built-in source, the loop only has to return.
  SetRandomSource(nullptr);
  SeedRandom(5);
  RandomizeUntilAcceptable(&globals);
}

TEST_F(RandomTest, RandomSettingsName) {
  // Here the part before the extension is replaced and ".kv7" is kept.
  std::strcpy(block.presetName, "Quillabrand settings.kv7");
  SetRandomSettingsName(&globals);
  EXPECT_STREQ(block.presetName, "random settings.kv7");
}

// Rule 30 evaluated cell by cell on the 32-cell ring.
int32_t ReferenceStep(uint32_t* ring) {
  uint32_t next = 0;
  for (int n = 0; n < 32; ++n) {
    auto cell = [&](int i) { return (*ring >> (31 - ((i + 32) % 32))) & 1u; };
    const uint32_t index = cell(n - 1) * 4 + cell(n) * 2 + cell(n + 1);
    const uint32_t value = (30u >> index) & 1u;
    next |= value << (31 - n);
  }
  *ring = next;
  return next & 1u;
}

TEST(Automaton, FollowsRuleThirtyOnTheRing) {
  AutomatonState state;
  InitAutomatonGenerator(&state, 0x12345678u);
  // The state keeps the ring as four bytes, most significant first, seeded with the seed plus 64:
  // 0x78 + 64 has no carry, so the reference ring is 0x12345678 + 64.
  EXPECT_EQ(state.cells[0], 0x12);
  EXPECT_EQ(state.cells[3], 0x78 + 64);
  uint32_t ring = 0x12345678u + 64;
  for (int step = 0; step < 200; ++step) {
    const int32_t expected = ReferenceStep(&ring);
    ASSERT_EQ(StepAutomaton(&state), expected) << step;
    for (int n = 0; n < 32; ++n) ASSERT_EQ(GetAutomatonCell(&state, n), int32_t((ring >> (31 - n)) & 1u));
  }
}

TEST(Automaton, DerivedDrawsLightTable) {
  AutomatonState a, b;
  InitAutomatonGenerator(&a, 99);
  InitAutomatonGenerator(&b, 99);
  int32_t bits = 0;
  // A 16-bit draw packs 16 steps with the first step in the highest bit, so b's stepped bits must
  // equal a's draw.
  for (int i = 0; i < 16; ++i) bits = (bits << 1) | StepAutomaton(&b);
  EXPECT_EQ(NextAutomaton16(&a), bits);
  EXPECT_LE(NextAutomaton15(&a), 0x7FFF);
  EXPECT_LE(NextAutomaton4(&a), 15);
  const float unit = NextAutomatonUnit(&a);
  EXPECT_GE(unit, 0.0f);
  EXPECT_LT(unit, 1.0f);
  for (int i = 0; i < 200; ++i) {
    const int32_t v = AutomatonInRange(9, 2, &a);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 9);
  }
  SeedAutomatonFromClock(&a);
  EXPECT_GT(ReadClock(), 1600000000);
}

TEST_F(RandomTest, ColourJittersAndLatticeVectors) {
  UnitHsl hsl{0.95f, 0.5f, 0.5f};
  // With zero amounts the colour must come back unchanged.
  JitterHsl(&hsl, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(hsl.h, 0.95f);
  EXPECT_EQ(hsl.s, 0.5f);
  Play({DrawOf(255)});
  // The top draw 255 gives the full +0.2, and 0.95 + 0.2 wraps around to 0.15.
  const float h = JitterHue(0.95f, 0.2f);  // +0.2 wraps
  EXPECT_NEAR(h, 0.15f, 1e-5f);
  Play({DrawOf(255)});
  JitterSaturation(&hsl, 1.0f);  // factor 2, clamped
  EXPECT_EQ(hsl.s, 1.0f);
  Play({DrawOf(0)});
  JitterLightness(&hsl, 1.0f);  // factor 0
  EXPECT_EQ(hsl.l, 0.0f);

  auto tables = std::make_unique<TextureTables>();
  for (int i = 0; i < 2048; ++i) tables->latticeBytes[i] = 255;
  float v[3];
  // Each attempt reads three lattice bytes and returns the index after them. All-255 triples are
  // refused, so 16 attempts end at 10 + 48, leaving v[2] at 1.
  EXPECT_EQ(RandomUnitVectorFromLattice(v, 10, *tables), 10 + 48);
  EXPECT_EQ(v[2], 1.0f);
  tables->latticeBytes[16] = 200;
  tables->latticeBytes[17] = 127;
  tables->latticeBytes[18] = 127;
  // Starting at 1, the attempts read 1, 4, 7, 10 and 13, and the triple (200, 127, 127) at 16 is
  // accepted, normalised and returns 19.
  EXPECT_EQ(RandomUnitVectorFromLattice(v, 1, *tables), 19);
  EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0f, 1e-5f);
}

}  // namespace

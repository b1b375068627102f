// The layered PSD export: section bytes and lengths, the composite, the
// safe replacement of the target, the size limits and the pieces.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/jpeg_files.h"
#include "files/metadata_blocks.h"
#include "files/psd_export.h"
#include "host/host_settings.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "render/whole_image_render.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"

namespace {

// One image resource as ParsePsd finds it: its id, its stated size without the pad byte, and the
// offset where its data starts in the file.
struct PsdResource {
  uint16_t id;
  uint32_t size;
  size_t data;  // offset of the data
};

// The file cut into its sections, each length checked against the file.
struct PsdLayout {
  // Header fields; in the file, height and width are 32-bit words with height first.
  uint16_t channels = 0, depth = 0;
  uint32_t width = 0, height = 0;
  uint32_t colourModeLength = 0;
  // Offset of the colour-mode data, just past its length word.
  size_t colourModeData = 0;
  uint32_t resourcesLength = 0;
  std::vector<PsdResource> resources;
  // The layer section's stated length, and the offset just past that length word.
  uint32_t layerSectionLength = 0;
  size_t layerSection = 0;
  size_t composite = 0;  // offset of the compression word
};

// Reads the fixed 26-byte header, then steps over the colour-mode, resource and layer sections by
// their length words; mismatches are recorded as test failures, but parsing goes on, so the
// returned offsets follow the stated lengths.
PsdLayout ParsePsd(const Bytes& file) {
  PsdLayout psd;
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "8BPS");
  EXPECT_EQ(Be16(file, 4), 1);
  psd.channels = Be16(file, 12);
  psd.height = Be32(file, 14);
  psd.width = Be32(file, 18);
  psd.depth = Be16(file, 22);
  // The mode word must be 3 for every export, including those made from grey images.
  EXPECT_EQ(Be16(file, 24), 3);
  size_t at = 26;
  psd.colourModeLength = Be32(file, at);
  psd.colourModeData = at + 4;
  at += 4 + psd.colourModeLength;
  psd.resourcesLength = Be32(file, at);
  const size_t end = at + 4 + psd.resourcesLength;
  at += 4;
  // Each resource is the signature, a two-byte id, a two-byte empty name, a four-byte size and
  // then the data.
  while (at < end) {
    EXPECT_EQ(std::string(file.begin() + long(at), file.begin() + long(at) + 4), "8BIM") << at;
    PsdResource r{Be16(file, at + 4), Be32(file, at + 8), at + 12};
    EXPECT_EQ(Be16(file, at + 6), 0);  // empty name
    psd.resources.push_back(r);
    // Data of odd size is padded to even: a 9-byte resource takes 12 + 9 + 1 = 22 bytes.
    at += 12 + r.size + (r.size & 1);
  }
  // Landing exactly on the section end shows that the stated sizes and pads add up to the section
  // length.
  EXPECT_EQ(at, end) << "resources overrun their section";
  psd.layerSectionLength = Be32(file, end);
  psd.layerSection = end + 4;
  // The composite starts right after the layer section, and its first word is the compression.
  psd.composite = psd.layerSection + psd.layerSectionLength;
  return psd;
}

// Returns the first resource with the id, or nullptr when the export wrote none.
const PsdResource* FindResource(const PsdLayout& psd, uint16_t id) {
  for (const PsdResource& r : psd.resources)
    if (r.id == id) return &r;
  return nullptr;
}

// Ids come in file order, so tests can check the order as well as the set.
std::vector<uint16_t> ResourceIds(const PsdLayout& psd) {
  std::vector<uint16_t> ids;
  for (const PsdResource& r : psd.resources) ids.push_back(r.id);
  return ids;
}

// One byte maps to mode 3, two to 11 and four to 16; any other count falls to mode 3.
HostImage ImageOfDepth(int bytes, int32_t width, int32_t height) {
  return PatternImage(width, height, bytes == 4 ? 16 : bytes == 2 ? 11 : 3);
}

// Exports into the run's scratch folder and reads the file back whatever the result, leaving the
// caller to check the result through the pointer.
Bytes ExportToBytes(StartedRun& run, const std::string& name, int16_t* result) {
  const PathRecord path = run.scratch.Record(name);
  uint8_t cancel = 0;
  *result = ExportPsd(run.globals, &path, &cancel);
  return ReadNativeFile(run.scratch.Native(name));
}

// Walks the IPTC records, each a 0x1C marker, record and dataset numbers and a two-byte length,
// and collects every dataset 2:25 followed by a bar, as in a|b|; it stops at the first byte that
// is not a marker, or when fewer than five bytes remain.
std::string IptcKeywords(const Bytes& file, const PsdResource& iptc) {
  std::string words;
  for (size_t at = iptc.data; at + 5 <= iptc.data + iptc.size;) {
    if (file[at] != 0x1C) break;
    const uint16_t length = Be16(file, at + 3);
    if (file[at + 1] == 2 && file[at + 2] == 0x19)
      words += std::string(file.begin() + long(at) + 5, file.begin() + long(at) + 5 + length) + "|";
    at += 5 + length;
  }
  return words;
}

}  // namespace

// The 2 x 2 exports of the three depths: header, section lengths, composite size.
TEST(PsdExport, SectionLengthsOfTwoByTwoExports) {
  // layerSection is the layer section's length word, layerInfo the layer information length, and
  // compositeBytes the bytes from the compression word to the end of the file.
  struct Case {
    int bytes;
    uint16_t channels, depth;
    uint32_t colourMode, layerSection, layerInfo;
    size_t compositeBytes;
  };
  // Layer info is the two-byte layer count, the 114-byte record and four channels of a two-byte
  // compression word plus four pixels: 2 + 114 + 4 x 6 = 140 at 8 bits, 2 + 114 + 4 x 10 = 156 at
  // 16 and 2 + 114 + 4 x 18 = 188 at 32. The 8-bit composite holds four planes and the 16-bit one
  // five, though the header states three and four channels.
  const Case cases[] = {
      {1, 3, 8, 0, 148, 140, 2 + 4 * 4},
      {2, 4, 16, 0, 188, 156, 2 + 5 * 8},
      {4, 3, 32, 74, 8 + (4 + 188) + 20 + 40, 2 + 114 + 4 * 18, 2 + 4 * 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    StartedRun run(ImageOfDepth(c.bytes, 2, 2), Rect{0, 0, 2, 2});
    int16_t result = -1;
    const Bytes file = ExportToBytes(run, "two.psd", &result);
    ASSERT_EQ(result, 0);
    const PsdLayout psd = ParsePsd(file);
    EXPECT_EQ(psd.channels, c.channels);
    EXPECT_EQ(psd.depth, c.depth);
    EXPECT_EQ(psd.width, 2u);
    EXPECT_EQ(psd.height, 2u);
    EXPECT_EQ(psd.colourModeLength, c.colourMode);
    EXPECT_EQ(psd.layerSectionLength, c.layerSection);
    EXPECT_EQ(file.size() - psd.composite, c.compositeBytes);
    // Compression 0: the composite is stored raw.
    EXPECT_EQ(Be16(file, psd.composite), 0);
    const size_t at = psd.layerSection;
    // An 8-bit export puts its layers in the plain layer-info block, followed by a zero global
    // mask length; deeper exports leave both lengths zero and carry the layers in tagged blocks.
    if (c.bytes == 1) {
      EXPECT_EQ(Be32(file, at), c.layerInfo);
      EXPECT_EQ(Be32(file, at + 4 + c.layerInfo), 0u);  // global layer mask
    } else {
      EXPECT_EQ(Be32(file, at), 0u);
      EXPECT_EQ(Be32(file, at + 4), 0u);
      // The Mt block is its 8-byte tag plus a zero length, 12 bytes, so the Lr tag begins 20 bytes
      // in and its length word 28 bytes in.
      EXPECT_EQ(std::string(file.begin() + long(at) + 8, file.begin() + long(at) + 16),
                c.bytes == 2 ? "8BIMMt16" : "8BIMMt32");
      EXPECT_EQ(std::string(file.begin() + long(at) + 20, file.begin() + long(at) + 28),
                c.bytes == 2 ? "8BIMLr16" : "8BIMLr32");
      EXPECT_EQ(Be32(file, at + 28), c.layerInfo);
      // Length word plus data is padded to a multiple of four: at 16 bits 4 + 156 = 160 already
      // fits and ends at the composite; at 32 bits 4 + 188 rounds up to 192.
      const size_t afterBlock = at + 28 + ((4 + c.layerInfo + 3) / 4 * 4);
      if (c.bytes == 2) {
        EXPECT_EQ(afterBlock, psd.composite);
      } else {
        // Float exports add LMsk with 14 data bytes, padded so that Pat3 starts 28 bytes after it;
        // together with Pat3 these make the 40 in the float section length 8 + 192 + 20 + 40 =
        // 260.
        EXPECT_EQ(std::string(file.begin() + long(afterBlock), file.begin() + long(afterBlock) + 8), "8BIMLMsk");
        EXPECT_EQ(Be32(file, afterBlock + 8), 14u);
        EXPECT_EQ(std::string(file.begin() + long(afterBlock) + 28, file.begin() + long(afterBlock) + 36), "8BIMPat3");
      }
    }
  }
}

TEST(PsdExport, ResourcesInOrderWithTheirFixedBytes) {
  StartedRun run(ImageOfDepth(1, 4, 3), Rect{0, 0, 3, 4});
  int16_t result = -1;
  const Bytes file = ExportToBytes(run, "res.psd", &result);
  ASSERT_EQ(result, 0);
  const PsdLayout psd = ParsePsd(file);
  // Nine resources in this fixed order for an 8-bit export without a host profile.
  EXPECT_EQ(ResourceIds(psd), (std::vector<uint16_t>{1001, 1005, 1011, 1016, 1035, 0x0404, 1058, 1024, 1026}));
  const PsdResource* print = FindResource(psd, 1001);
  ASSERT_EQ(print->size, 120u);
  const uint8_t head[] = {0x00, 0x28, 0x00, 0x00, 0x00, 0x48, 0x00, 0x48};
  EXPECT_EQ(0, std::memcmp(&file[print->data], head, sizeof head));
  EXPECT_EQ(Be32(file, print->data + 116), 0x36446120u);
  EXPECT_EQ(FindResource(psd, 1005)->size, 16u);
  EXPECT_EQ(Be32(file, FindResource(psd, 1005)->data), 0x00480000u);
  EXPECT_EQ(FindResource(psd, 1011)->size, 9u);
  const PsdResource* transfer = FindResource(psd, 1016);
  ASSERT_EQ(transfer->size, 112u);
  EXPECT_EQ(Be16(file, transfer->data + 2), 0xFFFF);
  EXPECT_EQ(Be16(file, transfer->data + 24), 1000);
  const PsdResource* url = FindResource(psd, 1035);
  // The address is written without its terminating zero, and the byte after it must be the zero
  // pad.
  ASSERT_EQ(url->size, std::strlen(kMakerWebAddress));
  EXPECT_EQ(std::string(file.begin() + long(url->data), file.begin() + long(url->data + url->size)), kMakerWebAddress);
  EXPECT_EQ(file[url->data + url->size], 0);  // the odd address's pad byte
  EXPECT_EQ(FindResource(psd, 1058)->size, 38u);
  EXPECT_EQ(Be16(file, FindResource(psd, 1024)->data), 1);
  // The section length by the formula: fixed resources, address, IPTC, EXIF, layer count.
  const uint32_t iptc = 12 + FindResource(psd, 0x0404)->size;
  // Each term is 12 header bytes plus data and pad: 132 = 12 + 120, 28 = 12 + 16, 22 = 12 + 9 + 1,
  // 124 = 12 + 112, 40 for an address of 27 characters, then IPTC, 50 = 12 + 38 for EXIF and 14
  // each for 1024 and 1026. The IPTC term adds no pad, so the sum holds only while that size is
  // even.
  EXPECT_EQ(psd.resourcesLength, 132u + 28 + 22 + 124 + (12 + 27 + 1) + iptc + 50 + 14 + 14);
  // Without float samples the keywords carry no HDR.
  EXPECT_EQ(IptcKeywords(file, *FindResource(psd, 0x0404)).find("HDR"), std::string::npos);
}

TEST(PsdExport, FloatExportCarriesHdrBlocks) {
  StartedRun run(ImageOfDepth(4, 3, 2), Rect{0, 0, 2, 3});
  int16_t result = -1;
  const Bytes file = ExportToBytes(run, "float.psd", &result);
  ASSERT_EQ(result, 0);
  const PsdLayout psd = ParsePsd(file);
  // Float exports put a block beginning hdrt in the colour-mode data, 74 bytes long by the section
  // test.
  EXPECT_EQ(std::string(file.begin() + long(psd.colourModeData), file.begin() + long(psd.colourModeData) + 4), "hdrt");
  EXPECT_EQ(Be32(file, psd.colourModeData + 70), 0x3F800000u);
  // Two extra resources, 1069 and 1072, sit between 1058 and 1024; with their headers they make 12
  // + 6 plus 12 + 1 + 1 = 32 bytes.
  EXPECT_EQ(ResourceIds(psd),
            (std::vector<uint16_t>{1001, 1005, 1011, 1016, 1035, 0x0404, 1058, 1069, 1072, 1024, 1026}));
  EXPECT_EQ(FindResource(psd, 1069)->size, 6u);
  EXPECT_EQ(FindResource(psd, 1072)->size, 1u);
  EXPECT_EQ(file[FindResource(psd, 1072)->data], 1);
  const std::string words = IptcKeywords(file, *FindResource(psd, 0x0404));
  // The bars on both sides mean HDR is matched as a whole keyword, and one that is not first.
  EXPECT_NE(words.find("|HDR|"), std::string::npos) << words;
  EXPECT_NE(words.find("|high dynamic range|"), std::string::npos) << words;
  // Layer flags: record at Lr32 data + 2; flags sit 16 + 2 + 24 + 10 bytes in.
  const size_t record = psd.layerSection + 32 + 2;
  // The float layer's flags byte is 8, where the 8-bit layer's is 40.
  EXPECT_EQ(file[record + 16 + 2 + 24 + 10], 8);
}

// The layer's channels hold the whole-image render of the same settings.
TEST(PsdExport, LayerChannelsAreTheWholeImageRender) {
  const int32_t width = 21, height = 13;
  StartedRun run(ImageOfDepth(1, width, height), Rect{0, 0, int16_t(height), int16_t(width)});
  int16_t result = -1;
  const Bytes file = ExportToBytes(run, "layer.psd", &result);
  ASSERT_EQ(result, 0);
  const PsdLayout psd = ParsePsd(file);
  // In an 8-bit export the record follows the layer-info length word and the layer count.
  const size_t record = psd.layerSection + 4 + 2;
  // The rectangle is top, left, bottom, right, so bottom and right equal height and width.
  EXPECT_EQ(Be32(file, record + 8), uint32_t(height));
  EXPECT_EQ(Be32(file, record + 12), uint32_t(width));
  EXPECT_EQ(file[record + 16 + 2 + 24 + 10], 40);
  // The name is stored with a leading count byte of 7 and padded to eight bytes, ending the
  // 114-byte record.
  EXPECT_EQ(std::string(file.begin() + long(record) + 106, file.begin() + long(record) + 114), "\x07layer 1");
  const size_t channels = record + 114;

  WorkBlock* work = run.globals->workBlock;
  AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
  ASSERT_TRUE(CreateImageBufferNoBorder(&work->offscreenImage, width, height, Rgba8, WrapModeClamp));
  uint8_t cancel = 0;
  RenderWholeImage(run.globals, &work->offscreenImage, 1, &cancel);
  ASSERT_EQ(run.result, 0);
  // Each channel's data is its two-byte compression word and then one byte per pixel; i skips that
  // word.
  const size_t plane = size_t(width) * height + 2;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int32_t px[4];
      GetPixelRgba8(x, y, &work->offscreenImage, 0, &px[0], &px[1], &px[2], &px[3]);
      const size_t i = size_t(y) * width + x + 2;
      // Alpha is the first channel after the record, then red, green and blue.
      ASSERT_EQ(file[channels + i], px[3]) << x << "," << y;
      for (int c = 0; c < 3; ++c) ASSERT_EQ(file[channels + (c + 1) * plane + i], px[c]) << x << "," << y;
      // Opaque render: the composite equals the layer.
      ASSERT_EQ(file[psd.composite + 2 + size_t(y) * width + x], px[0]);
    }
  }
  FreeImageBuffer(&work->offscreenImage);
}

// Exports from grey, 16-bit grey and float grey images: the copy of the
// host's grey into red, green and blue shows in the layer. Red is the grey
// image's filter run (its effect turned grey first); green and blue blend the
// effect's own green and blue over the grey, as the run of a colour image
// whose three channels hold that grey. Float exports write the effect itself.
TEST(PsdExport, LayerOfGreyImagesOfEveryDepth) {
  struct Case {
    int16_t grey, colour;
    int32_t bytes;
  };
  const int32_t width = 19, height = 11;
  const size_t pixels = size_t(width) * height;
  // Runs the image through an in-process host with glue=difference and seed=5, the same settings
  // the export later gets through the glue and randomSeed slots.
  auto filtered = [](const HostImage& image) {
    HostSession session;
    OpenHostDocument(session, image, PluginEntryInProcess);
    for (const char* setting : {"glue=difference", "seed=5"}) {
      std::string problem;
      EXPECT_TRUE(PutSettingText(setting, session.playDescriptor, problem)) << problem;
    }
    session.hasPlayDescriptor = true;
    EXPECT_EQ(RunFilter(session, false).result, noErr);
    return session.result;
  };
  for (const Case& c : {Case{1, 3, 1}, Case{10, 11, 2}, Case{17, 16, 4}}) {
    SCOPED_TRACE(c.grey);
    const HostImage grey = PatternImage(width, height, c.grey);
    HostImage colour = MakeHostImage(width, height, c.colour);
    // Each of a pixel's three colour samples gets that pixel's grey sample: sample 5 is pixel 1's
    // blue and takes grey sample 1.
    for (size_t i = 0; i < pixels * 3; ++i)
      std::memcpy(&colour.samples[i * c.bytes], &grey.samples[i / 3 * c.bytes], c.bytes);
    const HostImage greyOut = filtered(grey), colourOut = filtered(colour);

    StartedRun run(grey, Rect{0, 0, int16_t(height), int16_t(width)});
    ASSERT_NE(run.globals, nullptr);
    run.Block()->slots[Slot::glue] = 4;  // difference
    run.Block()->slots[Slot::randomSeed] = 5;
    int16_t result = -1;
    const Bytes file = ExportToBytes(run, "grey.psd", &result);
    ASSERT_EQ(result, 0);
    const PsdLayout psd = ParsePsd(file);
    ASSERT_EQ(psd.depth, 8 * c.bytes);
    // The layer channels start 4 bytes into the section at 8 bits and 32 bytes at deeper depths,
    // then past the layer count and the 114-byte record.
    const size_t channels = psd.layerSection + (c.bytes == 1 ? 4 : 32) + 2 + 114;
    const size_t plane = pixels * c.bytes + 2;
    // A host sample as the layer stores it: 16-bit doubled, 32768 as 65535;
    // floats as their bits.
    auto layerSample = [&](const HostImage& image, size_t index) -> uint32_t {
      uint32_t v = 0;
      std::memcpy(&v, &image.samples[index * c.bytes], c.bytes);
      // 16384 becomes 32768, and 32768 or more becomes 65535; one-byte and float samples pass
      // unchanged.
      return c.bytes == 2 ? (v >= 32768 ? 65535 : v * 2) : v;
    };
    auto fileSample = [&](int ch, size_t i) -> uint32_t {
      // Whole planes of earlier channels are skipped, then this plane's compression word; samples
      // are read big-endian.
      const size_t at = channels + ch * plane + 2 + i * c.bytes;
      return c.bytes == 1 ? file[at] : c.bytes == 2 ? Be16(file, at) : Be32(file, at);
    };
    // Full alpha at each depth; the float value is compared as raw bits.
    const uint32_t opaque = c.bytes == 1 ? 255 : c.bytes == 2 ? 65535 : 0x3F800000;
    for (size_t i = 0; i < pixels; ++i) {
      ASSERT_EQ(fileSample(0, i), opaque) << i;
      // Red comes from the grey run; green and blue come from samples 1 and 2 of the colour run's
      // pixel.
      ASSERT_EQ(fileSample(1, i), layerSample(greyOut, i)) << "red " << i;
      ASSERT_EQ(fileSample(2, i), layerSample(colourOut, i * 3 + 1)) << "green " << i;
      ASSERT_EQ(fileSample(3, i), layerSample(colourOut, i * 3 + 2)) << "blue " << i;
    }
  }
}

// Transparent pixels flatten over the 8 x 8 checkerboard; 16-bit samples are doubled.
TEST(PsdExport, CompositeSamplesOverTheCheckerboard) {
  struct Case {
    int bytes;
    int32_t value, alpha;
    int32_t x;
    // The 8-bit cases use only the first four entries.
    uint32_t expected[5];  // the composite's planes at (x, 0)
  };
  // At 8 bits the board is 255 at x 0 and 204 at x 8. A partly covered pixel: (255 x 204 + 100 x
  // 51) / 255 = 57120 / 255 = 224, and the fourth plane blends alpha the same way, (52020 + 2601)
  // / 255 = 214. At 16 bits the board is 255 x 256 = 65280 and 204 x 256 = 52224, and alpha 32768
  // is fully opaque.
  const Case cases[] = {
      {1, 90, 0, 0, {255, 255, 255, 255}},
      {1, 90, 0, 8, {204, 204, 204, 204}},
      {1, 90, 255, 8, {90, 90, 90, 255}},
      {1,
       100,
       51,
       0,
       {(255 * 204 + 100 * 51) / 255, (255 * 204 + 100 * 51) / 255, (255 * 204 + 100 * 51) / 255,
        (255 * 204 + 51 * 51) / 255}},
      {2, 16384, 32768, 0, {32768, 32768, 32768, 65535, 65535}},
      {2, 32768, 32768, 8, {65535, 65535, 65535, 65535, 65535}},
      {2, 0, 0, 0, {65280, 65280, 65280, 65535, 65535}},
      {2, 0, 0, 8, {52224, 52224, 52224, 65535, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes * 1000 + c.x);
    // A 16 x 1 record of the case's depth; the sixteen pixels cover two squares of the board.
    PsdExportRecord record{4, 1, 16, 1, 1, 3, -1, c.bytes, 0, -1};
    ImageBuffer image{};
    AttachImageBuffer(&image, nullptr, nullptr);
    ASSERT_TRUE(CreateImageBufferNoBorder(&image, 16, 1, c.bytes == 2 ? Rgba16 : Rgba8, WrapModeClamp));
    for (int32_t x = 0; x < 16; ++x) SetPixelChannels(x, 0, &image, 0, c.value, c.value, c.value, c.alpha);
    ScratchFolder scratch;
    const std::string native = scratch.Native("plane.bin");
    const int fd = open(native.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    auto out = std::make_unique<PsdOutput>();
    // Writes go through out to fd; FlushPsdOutput is called before close, and failures show in
    // out->result rather than in return values.
    BeginPsdOutput(out.get(), fd);
    WritePsdMergedImage(&image, &record, out.get());
    FlushPsdOutput(out.get());
    close(fd);
    FreeImageBuffer(&image);
    ASSERT_EQ(out->result, 0);
    const Bytes file = ReadNativeFile(native);
    const int planes = c.bytes == 2 ? 5 : 4;
    // One compression word, then each plane of 16 samples.
    ASSERT_EQ(file.size(), size_t(2 + planes * 16 * c.bytes));
    for (int p = 0; p < planes; ++p) {
      const size_t at = 2 + size_t(p) * 16 * c.bytes + size_t(c.x) * c.bytes;
      EXPECT_EQ(c.bytes == 2 ? Be16(file, at) : file[at], c.expected[p]) << "plane " << p;
    }
  }
}

// 16-bit layer samples: 32768 is written as 65535, 16384 as 32768.
TEST(PsdExport, SixteenBitLayerSamplesAreDoubled) {
  PsdExportRecord record{4, 1, 2, 1, 1, 3, -1, 2, 0, -1};
  ImageBuffer image{};
  AttachImageBuffer(&image, nullptr, nullptr);
  ASSERT_TRUE(CreateImageBufferNoBorder(&image, 2, 1, Rgba16, WrapModeClamp));
  SetPixelRgba16(0, 0, &image, 0, 32768, 16384, 0, 32768);
  SetPixelRgba16(1, 0, &image, 0, 1, 2, 3, 16384);
  ScratchFolder scratch;
  const std::string native = scratch.Native("channels.bin");
  const int fd = open(native.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
  auto out = std::make_unique<PsdOutput>();
  BeginPsdOutput(out.get(), fd);
  // The true call only measures and the false call writes; each returns 4 channels x (2 + 2 pixels
  // x 2 bytes) = 24, so the file holds just the 24 written bytes.
  EXPECT_EQ(WritePsdLayerChannels(&image, &record, out.get(), true), 4 * 6);
  EXPECT_EQ(WritePsdLayerChannels(&image, &record, out.get(), false), 4 * 6);
  FlushPsdOutput(out.get());
  close(fd);
  FreeImageBuffer(&image);
  ASSERT_EQ(out->result, 0);
  const Bytes file = ReadNativeFile(native);
  // Alpha plane first, each plane led by a zero compression word: alpha 16384 becomes 32768, and
  // 1, 2, 3 become 2, 4, 6.
  const std::vector<uint16_t> expected = {0, 65535, 32768, 0, 65535, 2, 0, 32768, 4, 0, 0, 6};
  ASSERT_EQ(file.size(), 24u);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Be16(file, i * 2), expected[i]) << i;
}

// An odd profile follows 1035 directly and is padded, so later resources still parse.
TEST(PsdExport, OddHostProfileIsPaddedAfterTheAddress) {
  StartedRun run(ImageOfDepth(1, 4, 4), Rect{0, 0, 4, 4});
  // Seven bytes, so the profile needs a pad byte.
  run.OfferHostProfile("PROFILE", 7);
  int16_t result = -1;
  const Bytes file = ExportToBytes(run, "icc.psd", &result);
  ASSERT_EQ(result, 0);
  const PsdLayout psd = ParsePsd(file);
  // The profile resource 1039 comes right after the address resource 1035.
  EXPECT_EQ(ResourceIds(psd), (std::vector<uint16_t>{1001, 1005, 1011, 1016, 1035, 1039, 0x0404, 1058, 1024, 1026}));
  const PsdResource* icc = FindResource(psd, 1039);
  EXPECT_EQ(icc->size, 7u);
  EXPECT_EQ(std::string(file.begin() + long(icc->data), file.begin() + long(icc->data) + 7), "PROFILE");
  EXPECT_EQ(file[icc->data + 7], 0);
  // A record stating more than the handle holds is cut to the handle.
  run.session.record.iCCprofileSize = 4000;
  const Bytes again = ExportToBytes(run, "icc2.psd", &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(FindResource(ParsePsd(again), 1039)->size, 7u);
}

// A cancelled export or one that cannot be written leaves the user's file as it was.
TEST(PsdExport, FailedOrCancelledExportKeepsTheOldFile) {
  StartedRun run(ImageOfDepth(1, 40, 30), Rect{0, 0, 30, 40});
  const Bytes old = {'o', 'l', 'd'};
  WriteNativeFile(run.scratch.Native("keep.psd"), old);
  // With abortAfter at 0 the export ends as cancelled.
  run.session.failures.abortAfter = 0;
  const PathRecord path = run.scratch.Record("keep.psd");
  uint8_t cancel = 0;
  EXPECT_EQ(ExportPsd(run.globals, &path, &cancel), kExportCancelled);
  EXPECT_EQ(run.result, 0) << "a cancelled export is no failure of the run";
  EXPECT_EQ(ReadNativeFile(run.scratch.Native("keep.psd")), old);
  // Two entries remain, the kept file and the state folder; a third would be a scratch file left
  // by the export.
  EXPECT_EQ(ListNativeFolder(run.scratch.path).size(), 2u) << "scratch file left behind";

  run.session.failures.abortAfter = -1;
  cancel = 0;
  const PathRecord missing = run.scratch.Record("no such folder/out.psd");
  // A target inside a folder that does not exist fails with 99.
  EXPECT_EQ(ExportPsd(run.globals, &missing, &cancel), 99);

  // A host failure during the render is reported, not written as a file.
  run.session.failures.advanceStateErrorAfter = 3;
  run.session.failures.advanceStateError = -108;
  // The injected host error -108 is what the export returns, and the old file is left as it was.
  EXPECT_EQ(ExportPsd(run.globals, &path, &cancel), -108);
  EXPECT_EQ(ReadNativeFile(run.scratch.Native("keep.psd")), old);
  run.session.failures.advanceStateErrorAfter = -1;
  // run.result and cancel are reset before the export that must succeed and replace the three-byte
  // file.
  run.result = 0;
  cancel = 0;
  EXPECT_EQ(ExportPsd(run.globals, &path, &cancel), 0);
  EXPECT_GT(ReadNativeFile(run.scratch.Native("keep.psd")).size(), 3u);
}

TEST(PsdExport, WriteErrorsAreReported) {
  ScratchFolder scratch;
  const std::string native = scratch.Native("readonly.bin");
  WriteNativeFile(native, Bytes{1});
  // A read-only descriptor, so writing the 100 zeros must fail and show in out->result after the
  // flush.
  const int fd = open(native.c_str(), O_RDONLY);
  auto out = std::make_unique<PsdOutput>();
  BeginPsdOutput(out.get(), fd);
  PutPsdZeros(out.get(), false, 100);
  FlushPsdOutput(out.get());
  close(fd);
  EXPECT_EQ(out->result, kFileWriteError);
}

// Sizes are computed in 64 bits; what the format cannot hold is refused before anything is made.
TEST(PsdExport, ExportsTooLargeForTheFormatAreRefused) {
  struct Case {
    int32_t width, height, bytes;
    int16_t expected;
  };
  // Widths up to 30000 pass and 30001 fails; a zero height and a depth of 3 bytes fail; the other
  // cases pass or fail on their total size.
  const Case cases[] = {
      {30000, 30000, 1, kPsdTooLarge}, {23000, 23000, 1, 0},
      {16384, 16384, 2, kPsdTooLarge}, {20000, 13000, 4, kPsdTooLarge},
      {30001, 2, 1, kPsdTooLarge},     {2, 0, 1, kPsdTooLarge},
      {2, 2, 3, kPsdTooLarge},         {30000, 2, 4, 0},
  };
  for (const Case& c : cases) {
    PsdExportRecord record{4, 1, c.width, c.height, 1, 6, -1, c.bytes, 0, -1};
    EXPECT_EQ(CheckPsdExportSize(&record), c.expected) << c.width << "x" << c.height << "x" << c.bytes;
  }
  StartedRun run(ImageOfDepth(1, 4, 4), Rect{0, 0, 4, 4});
  // Size mode 6 takes the size from the export slots, so the export would be 30000 x 30000.
  run.Block()->slots[Slot::exportSizeMode] = 6;
  run.Block()->slots[Slot::exportWidth] = 30000;
  run.Block()->slots[Slot::exportHeight] = 30000;
  const PathRecord path = run.scratch.Record("big.psd");
  uint8_t cancel = 0;
  EXPECT_EQ(ExportPsd(run.globals, &path, &cancel), kPsdTooLarge);
  EXPECT_TRUE(ListNativeFolder(run.scratch.path).size() <= 1u);  // at most the state folder
  PsdOutput out{};
  // A length of 2^31 is already too large for a length word.
  PutPsdLength(&out, false, int64_t(1) << 31);
  EXPECT_EQ(out.result, kPsdTooLarge);
}

TEST(PsdExport, RecordFollowsTheHostImage) {
  struct Case {
    int16_t mode;
    int32_t bytes;
  };
  // Grey modes 1 and 10 give the same depths as 3 and 11, and each record has four channels.
  for (const Case& c : {Case{3, 1}, Case{1, 1}, Case{11, 2}, Case{10, 2}, Case{16, 4}}) {
    StartedRun run(PatternImage(6, 5, c.mode), Rect{0, 0, 5, 6});
    PsdExportRecord record;
    InitPsdExportRecord(run.globals, &record);
    EXPECT_EQ(record.bytesPerChannel, c.bytes) << c.mode;
    EXPECT_EQ(record.width, 6);
    EXPECT_EQ(record.height, 5);
    EXPECT_EQ(record.channels, 4);
    EXPECT_EQ(record.layerCount, 1);
    EXPECT_EQ(record.firstFrame, 1);
    EXPECT_EQ(record.reserved, -1);
    EXPECT_EQ(record.currentLayer, -1);
    // With size mode 6 the record takes the export width and height slots instead of the image's
    // size.
    run.Block()->slots[Slot::exportSizeMode] = 6;
    run.Block()->slots[Slot::exportWidth] = 300;
    run.Block()->slots[Slot::exportHeight] = 200;
    InitPsdExportRecord(run.globals, &record);
    EXPECT_EQ(record.width, 300);
    EXPECT_EQ(record.height, 200);
  }
}

TEST(PsdExport, PiecesWriteTheirBytes) {
  PsdExportRecord eight{4, 1, 2, 2, 1, 3, -1, 1, 0, -1};
  PsdExportRecord floats{4, 1, 2, 2, 1, 3, -1, 4, 0, -1};
  struct Case {
    const char* name;
    int64_t measured;
  };
  // With a null output and true, the pieces only measure, returning the bytes they would write.
  PsdOutput* none = nullptr;
  const Case cases[] = {
      {"name 4", WritePsdCountedName(none, true, "layer 1", 4)},
      {"name 2", WritePsdCountedName(none, true, "ab", 2)},
      {"empty name 4", WritePsdCountedName(none, true, "", 4)},
      {"blending ranges", WritePsdBlendingRanges(none, true)},
      {"channel info", WritePsdChannelInfo(&eight, none, true)},
      {"zero lengths", WritePsdZeroLengths(none, true, 2)},
      {"Mt block", WritePsdMtBlock(&eight, none, true)},
      {"LMsk Pat3", WritePsdMaskAndPatternBlocks(none, true)},
      {"url", WritePsdUrlResource(none, true)},
      {"float resources", WritePsdFloatResources(&floats, none, true)},
      {"no float resources", WritePsdFloatResources(&eight, none, true)},
      {"layer records", WritePsdLayerRecords(&eight, none, true)},
      {"layer record", WritePsdLayerRecord(&eight, none, true)},
      {"header", WritePsdHeader(&eight, none, true)},
  };
  // Names get a count byte and pad to the given multiple: 1 + 7 = 8, 1 + 2 = 3 padded to 4, and an
  // empty name 1 padded to 4. Channel info is 2 + 4 x 6 = 26, the address 12 + 27 + 1 = 40, float
  // resources 32 but 0 at 8 bits, and layer records the 2-byte count plus the 114-byte record.
  const int64_t expected[] = {8, 4, 4, 40, 26, 8, 12, 40, 40, 32, 0, 116, 114, 26};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].measured, expected[i]) << cases[i].name;
  EXPECT_STREQ(PsdDefaultLayerName(), "layer 1");
  EXPECT_EQ(PsdDefaultOpacity(), 255);
  EXPECT_STREQ(PsdBlendKey(), "norm");
  StartedRun run(ImageOfDepth(1, 2, 2), Rect{0, 0, 2, 2});
  run.globals->progressPass = 5;
  // Setting the total also resets the current pass to 0.
  SetRenderPassTotal(run.globals, 3);
  EXPECT_EQ(run.globals->progressPasses, 3);
  EXPECT_EQ(run.globals->progressPass, 0);
}

// A metadata block that could not be built is left out of the measured
// length and of the file alike.
TEST(PsdExport, UnbuiltMetadataIsNotCounted) {
  PsdExportRecord record{4, 1, 2, 2, 1, 3, -1, 1, 0, -1};
  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  ExifBlock exif;
  ResetExifBlock(&exif);
  // Cleared blocks are measured as absent.
  const int64_t without = WritePsdImageResources(nullptr, &record, nullptr, true, &iptc, &exif, nullptr);
  const int iptcBytes = BuildIptcBlock(&iptc, false, false);
  ASSERT_EQ(BuildExifSoftwareBlock(&exif, false, false), 38);
  const int64_t with = WritePsdImageResources(nullptr, &record, nullptr, true, &iptc, &exif, nullptr);
  // Building adds the IPTC block's bytes plus 12 + 38 = 50 for EXIF.
  EXPECT_EQ(with - without, iptcBytes + 50);
  FreeIptcBlock(&iptc);
  FreeExifBlock(&exif);

  ScratchFolder scratch;
  const std::string native = scratch.Native("resources.bin");
  const int fd = open(native.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
  auto out = std::make_unique<PsdOutput>();
  BeginPsdOutput(out.get(), fd);
  // Written with the freed blocks, the resources come to the unbuilt length, and the first word
  // states the rest of the section, its length minus 4.
  EXPECT_EQ(WritePsdImageResources(nullptr, &record, out.get(), false, &iptc, &exif, nullptr), without);
  FlushPsdOutput(out.get());
  close(fd);
  ASSERT_EQ(out->result, 0);
  const Bytes file = ReadNativeFile(native);
  ASSERT_EQ(int64_t(file.size()), without);
  EXPECT_EQ(Be32(file, 0), uint32_t(without - 4));
}

TEST(JpegExport, CancelledExportKeepsTheOldFileAndAFinishedOneReplacesIt) {
  StartedRun run(ImageOfDepth(1, 40, 30), Rect{0, 0, 30, 40});
  const Bytes old = {'o', 'l', 'd'};
  WriteNativeFile(run.scratch.Native("keep.jpg"), old);
  run.session.failures.abortAfter = 0;
  const PathRecord path = run.scratch.Record("keep.jpg");
  uint8_t cancel = 0;
  // Cancelled as in the PSD case; run.result stays 0 and the old file is kept.
  EXPECT_EQ(ExportJpeg(run.globals, &path, &cancel), kExportCancelled);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(ReadNativeFile(run.scratch.Native("keep.jpg")), old);

  run.session.failures.abortAfter = -1;
  cancel = 0;
  EXPECT_EQ(ExportJpeg(run.globals, &path, &cancel), 0);
  const Bytes written = ReadNativeFile(run.scratch.Native("keep.jpg"));
  ASSERT_GT(written.size(), 2u);
  // A finished export replaces the file and starts with the JPEG start-of-image marker FF D8.
  EXPECT_EQ(written[0], 0xFF);
  EXPECT_EQ(written[1], 0xD8);
}

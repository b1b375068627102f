// Writes files for the outside-tool check (tests/checks/exports_outside.sh):
// PSD exports of the three depths, each beside the whole-image render of the
// same settings, and two gallery pages. Runs only when QB_EXPORT_DIR names
// the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "files/html_pages.h"
#include "files/preset_file.h"
#include "files/psd_export.h"
#include "files/state_files.h"
#include "files/web_links.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "render/whole_image_render.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"
#include "ui/headless/window_side_headless.h"

namespace {

// The render as the file should hold it: planes red, green, blue, alpha,
// big-endian samples (16-bit doubled, 32768 as 65535; float as stored).
Bytes RenderedPlanes(const ImageBuffer* image, int bytes) {
  // Builds the planes one channel at a time, with every row of that channel done before the next
  // starts, so the bytes run red plane, green, blue, then alpha, each holding width times height
  // samples of the given byte count.
  Bytes planes;
  for (int c = 0; c < 4; ++c) {
    for (int32_t y = 0; y < image->levelHeight[0]; ++y) {
      for (int32_t x = 0; x < image->levelWidth[0]; ++x) {
        int32_t px[4];
        GetPixelChannels(x, y, image, 0, &px[0], &px[1], &px[2], &px[3]);
        uint32_t v = uint32_t(px[c]);
        // Two-byte samples are doubled and capped: 16384 becomes 32768, and 32768 or more becomes
        // 65535; one- and four-byte samples keep their value, and the one-byte case keeps only its
        // low byte.
        if (bytes == 2) v = px[c] >= 32768 ? 0xFFFF : uint32_t(px[c]) * 2;
        // Most significant byte first: a two-byte 40000 (0x9C40) is pushed as 0x9C then 0x40.
        for (int i = bytes - 1; i >= 0; --i) planes.push_back(uint8_t(v >> (8 * i)));
      }
    }
  }
  return planes;
}

// Installed as the browser opener in GalleryPages so that the page exports reach this function; it
// ignores the path and returns 42.
intptr_t IgnoreOpen(const char*) { return 42; }

}  // namespace

// For each depth the PSD is written as export8, export16 or export32, and its render goes under
// the same name with .render, so the outside check can pair them by name.
TEST(OutsideFiles, ExportsBesideTheirRenders) {
  const char* folder = std::getenv("QB_EXPORT_DIR");
  // An empty QB_EXPORT_DIR skips the test just as an unset one does.
  if (!folder || !*folder) GTEST_SKIP() << "QB_EXPORT_DIR not set";
  const int32_t width = 61, height = 37;
  for (int bytes : {1, 2, 4}) {
    // One byte uses mode 3, two bytes mode 11 and four bytes mode 16.
    const int16_t mode = bytes == 4 ? 16 : bytes == 2 ? 11 : 3;
    StartedRun run(PatternImage(width, height, mode), Rect{0, 0, int16_t(height), int16_t(width)});
    const std::string name = "export" + std::to_string(bytes * 8);
    PathRecord path{};
    const std::string portable = ToPortablePath(std::string(folder) + "/" + name + ".psd");
    std::snprintf(path.path, kPathSize, "%s", portable.c_str());
    uint8_t cancel = 0;
    // A failed export stops the test here, before any .render file for this depth is written.
    ASSERT_EQ(ExportPsd(run.globals, &path, &cancel), 0) << name;

    WorkBlock* work = run.globals->workBlock;
    // The offscreen buffer is attached to the run's globals and kernel tables before it is
    // created, and it is sized to the image with no border so the render holds exactly the
    // exported pixels.
    AttachImageBuffer(&work->offscreenImage, run.globals, &work->kernelTables);
    ASSERT_TRUE(
        CreateImageBufferNoBorder(&work->offscreenImage, width, height, GetHostPixelType(run.globals), WrapModeClamp));
    RenderWholeImage(run.globals, &work->offscreenImage, 1, &cancel);
    // Render failures show in the run's result, not in a return value.
    ASSERT_EQ(run.result, 0);
    WriteNativeFile(std::string(folder) + "/" + name + ".render", RenderedPlanes(&work->offscreenImage, bytes));
    FreeImageBuffer(&work->offscreenImage);
  }
}

// A presets page of seven presets and a memory-dots page of two dots, for the
// HTML and frame-piece checks.
TEST(OutsideFiles, GalleryPages) {
  const char* folder = std::getenv("QB_EXPORT_DIR");
  if (!folder || !*folder) GTEST_SKIP() << "QB_EXPORT_DIR not set";
  const std::string root = std::string(folder) + "/html";
  // Both folders must be new: mkdir returns nonzero when a folder already exists, so a second run
  // into the same QB_EXPORT_DIR fails here.
  ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root + "/presets").c_str(), 0755), 0);
  StartedRun run(PatternImage(200, 100, 3), Rect{0, 0, 100, 200});
  // Seven preset files are saved from the same run; their names hold an ampersand, spaces, bytes
  // outside ASCII and an upper-case extension.
  for (const char* name : {"a.kv7", "b & c.kv7", "my set.kv7", "\xC8t\xE9.kv7", "e.kv7", "f.kv7", "Old.KV7"}) {
    PathRecord path{};
    std::snprintf(path.path, kPathSize, "%s", ToPortablePath(root + "/presets/" + name).c_str());
    ASSERT_EQ(SavePresetFile(run.globals, &path), kPresetFileDone);
  }
  SetBrowserOpener(IgnoreOpen);
  PathRecord source{}, page{};
  // The source is the presets folder itself, given with a trailing slash.
  std::snprintf(source.path, kPathSize, "%s", ToPortablePath(root + "/presets/").c_str());
  std::snprintf(page.path, kPathSize, "%s", ToPortablePath(root + "/presets.html").c_str());
  EXPECT_EQ(ExportPresetsPage(run.globals, &source, &page, kPresetsPage), 0);
  for (int dot : {1, 4}) {
    // Each dot is saved with its own seed, 301 and 304, and its dotStates entry is set to 1 only
    // after the save succeeds.
    run.Block()->slots[Slot::randomSeed] = 300 + dot;
    ASSERT_EQ(SaveMemoryDot(run.globals, dot), 0);
    run.globals->workBlock->dotStates[dot] = 1;
  }
  std::snprintf(page.path, kPathSize, "%s", ToPortablePath(root + "/dots.html").c_str());
  uint8_t cancel = 0;
  EXPECT_EQ(ExportMemoryDotsPage(run.globals, &page, &cancel), 0);
  // The opener is cleared so later tests in the process do not reach IgnoreOpen.
  SetBrowserOpener(nullptr);
}

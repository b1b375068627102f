// The gallery pages: escaping, tags and cells, the presets page of a folder,
// the memory-dots page, the frame pieces, and what a failure leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ui/headless/window_side_headless.h"
#include "files/pixel_dump.h"
#include "files/material_file.h"
#include "records/plugin_records.h"
#include "files/frame_gifs.h"
#include "files/html_pages.h"
#include "files/preset_file.h"
#include "files/psd_export.h"
#include "files/state_files.h"
#include "files/web_links.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "sdk/module_variant.h"
#include "tests/jpeg/jpeg_test_support.h"
#include "tests/support/native_files.h"
#include "tests/support/started_run.h"

namespace {

// Keeps every target the browser opener receives and returns 42.
std::vector<std::string> gOpened;
intptr_t RecordOpen(const char* target) {
  gOpened.push_back(target);
  return 42;
}

// Records browser calls for the length of a test.
struct BrowserRecorder {
  // Installs the opener for one test and removes it in the destructor, so later tests open
  // nothing.
  BrowserRecorder() {
    gOpened.clear();
    SetBrowserOpener(RecordOpen);
  }
  ~BrowserRecorder() { SetBrowserOpener(nullptr); }
};

// A writer over a plain file, for the text pieces.
struct PieceWriter {
  ScratchFolder scratch;
  std::unique_ptr<GalleryPageWriter> writer{new GalleryPageWriter{}};
  std::string native = scratch.Native("piece.txt");
  PieceWriter() {
    writer->file = open(native.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
    writer->columns = writer->spacerColumns = 5;
    writer->column = writer->row = 1;
  }
  std::string Text() {
    close(int(writer->file));
    const Bytes bytes = ReadNativeFile(native);
    return std::string(bytes.begin(), bytes.end());
  }
};

std::string ReadText(const std::string& native) {
  const Bytes bytes = ReadNativeFile(native);
  return std::string(bytes.begin(), bytes.end());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Counts matches that do not overlap by moving past each match found.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// True for any \n without a \r before it; the pages must use \r\n line ends throughout.
bool HasBareLineFeed(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  return false;
}

}  // namespace

TEST(HtmlPages, EscapedBytes) {
  struct Case {
    uint8_t byte;
    const char* text;
  };
  // Quote, ampersand, less-than and greater-than take named entities. 123, 130 and 159 take
  // numeric ones. 160 and the listed higher bytes take ISO-8859-1 names. Letters, space and
  // backslash pass through unchanged.
  const Case cases[] = {
      {34, "&quot;"},  {38, "&amp;"},   {60, "&lt;"},    {62, "&gt;"},      {123, "&#123;"},  {130, "&#130;"},
      {159, "&#159;"}, {160, "&nbsp;"}, {169, "&copy;"}, {200, "&Egrave;"}, {215, "&times;"}, {255, "&yuml;"},
      {'a', "a"},      {122, "z"},      {' ', " "},      {'\\', "\\"},
  };
  for (const Case& c : cases) {
    PieceWriter piece;
    WriteHtmlEscaped(c.byte, piece.writer.get());
    EXPECT_EQ(piece.Text(), c.text) << int(c.byte);
  }
}

TEST(HtmlPages, UrlFormAndNumbers) {
  PieceWriter piece;
  // URL escaping turns space and dot into %20 and %2e, with lower-case hex as in %c8 for 0xC8.
  // Only WriteQuotedDecimal adds quotes. Floats get eight decimals. The folder part keeps what
  // comes before the last backslash, with & escaped.
  WriteUrlEscapedText("my set.Z9", piece.writer.get());
  WriteHtmlText("|", piece.writer.get());
  WriteUrlEscapedByte(0xC8, piece.writer.get());
  WriteHtmlText("|", piece.writer.get());
  WriteQuotedDecimal(-12, piece.writer.get());
  WriteDecimal(7, piece.writer.get());
  WriteHtmlText("|", piece.writer.get());
  WriteFloatText(0.25f, piece.writer.get());
  WriteHtmlText("|", piece.writer.get());
  WriteEscapedFolderPart("C:\\a&b\\c.kv7", piece.writer.get());
  EXPECT_EQ(piece.Text(), "my%20set%2eZ9|%c8|\"-12\"7|0.25000000|C:\\a&amp;b");
}

TEST(HtmlPages, ImageTagsAndCell) {
  {
    PieceWriter piece;
    // The tag points into web_images with the given name and extension and the given width and
    // height.
    WriteImageTag(piece.writer.get(), "top", ".gif", 94, 2, false);
    EXPECT_EQ(piece.Text(), "<img src=\"web_images/top.gif\" width=\"94\" height=\"2\" border=\"0\">");
  }
  PieceWriter piece;
  PathRecord image{};
  std::strcpy(image.path, "C:\\pages\\web_images\\my set.kv7");
  // An 88 x 88 picture gets a frame table 94 wide (3 + 88 + 3) and 95 high (2 + 88 + 5), from the
  // side, top and bottom pieces. The .kv7 becomes .jpg, URL-escaped in src and plain in alt, and
  // the caption drops the extension.
  WriteImageCell(&image, piece.writer.get(), 88, 88);
  const std::string cell = piece.Text();
  EXPECT_EQ(cell.rfind("<td align=\"center\" valign=\"top\" width=\"20%\">\r\n<table id=\"Table_01\" width=\"94\" "
                       "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"95\">\r\n",
                       0),
            0u)
      << cell;
  EXPECT_NE(cell.find("<img src=\"web_images/my%20set.jpg\" alt=\"my set.jpg\" width=\"88\" height=\"88\" "
                      "border=\"0\">"),
            std::string::npos)
      << cell;
  EXPECT_NE(cell.find("<td>"
                      "<img src=\"web_images/left.gif\" width=\"3\" height=\"88\" border=\"0\"></td>"),
            std::string::npos);
  EXPECT_NE(cell.find("<img src=\"web_images/bottom.gif\" width=\"94\" height=\"5\" border=\"0\">"), std::string::npos);
  EXPECT_NE(
      cell.find("<br><font  size=\"3\" face=\"Gill Sans,Verdana,Helvetica,Arial\">my set</font></div></td>\r\n\r\n"),
      std::string::npos);
  EXPECT_FALSE(HasBareLineFeed(cell));
  // The cell records one caption, which reads back as empty.
  EXPECT_EQ(piece.writer->captionCount, 1);
  EXPECT_STREQ(GetGalleryCaption(piece.writer.get(), 0), "");
}

TEST(HtmlPages, CaptionListAndColumns) {
  PieceWriter piece;
  GalleryPageWriter* writer = piece.writer.get();
  ResetGalleryCaptions(writer);
  // Twenty-five additions stop at kGalleryCaptionSlots. Index 3 keeps its text, and index -1 reads
  // as an empty string.
  for (int i = 0; i < 25; ++i) AddGalleryCaption(writer, i == 3 ? "four" : "");
  EXPECT_EQ(writer->captionCount, kGalleryCaptionSlots);
  EXPECT_STREQ(GetGalleryCaption(writer, 3), "four");
  EXPECT_STREQ(GetGalleryCaption(writer, 20), "");
  EXPECT_STREQ(GetGalleryCaption(writer, -1), "");
  ResetGalleryCaptions(writer);
  EXPECT_EQ(writer->captionCount, 0);

  ScratchFolder scratch;
  // Columns are capped at 10. With 12 or 10 requested, eleven cells fill one row of 10 and start
  // row 2. With 4, they run 4, 4 and 3 and reach row 3. Each finished row adds one spacer per
  // column: 10 x 1 or 4 x 2.
  for (int requested : {12, 10, 4}) {
    GalleryPageWriter page;
    const PathRecord path = scratch.Record("cols.html");
    ASSERT_EQ(BeginGalleryPage(&path, nullptr, &page, kImagesPage, requested), 0);
    EXPECT_EQ(page.columns, std::min(requested, 10));
    for (int i = 0; i < 11; ++i) {
      OpenGalleryRow(&page);
      WriteEmptyCell(&page);
    }
    EXPECT_EQ(page.row, requested >= 10 ? 2 : 3);
    ASSERT_EQ(EndGalleryPage(&page), 0);
    const std::string html = ReadText(scratch.Native("cols.html"));
    EXPECT_NE(html.find("<title>Quillabrand images</title>"), std::string::npos);
    EXPECT_EQ(Count(html, "<p>&nbsp;</p>"), size_t(page.columns * (page.row - 1)));
  }
}

TEST(HtmlPages, FramePiecesAreWrittenWhole) {
  ScratchFolder scratch;
  GalleryPageWriter page;
  const PathRecord path = scratch.Record("frames.html");
  ASSERT_EQ(BeginGalleryPage(&path, nullptr, &page, kPresetsPage, 5), 0);
  ASSERT_EQ(EndGalleryPage(&page), 0);
  // Each of the four frame GIFs is written into web_images next to the page at a fixed size. Each
  // has the GIF89a header, a little-endian width and height in bytes 6 to 9, and the 0x3B trailer.
  // GetFrameGif returns null past the last one.
  const struct {
    const char* name;
    size_t size;
    int width, height;
  } pieces[] = {
      {"top.gif", 125, 94, 2}, {"left.gif", 154, 3, 88}, {"right.gif", 155, 3, 88}, {"bottom.gif", 224, 94, 5}};
  for (int i = 0; i < kFrameGifCount; ++i) {
    const Bytes gif = ReadNativeFile(scratch.Native(std::string("web_images/") + pieces[i].name));
    ASSERT_EQ(gif.size(), pieces[i].size) << pieces[i].name;
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif[6] | gif[7] << 8, pieces[i].width);
    EXPECT_EQ(gif[8] | gif[9] << 8, pieces[i].height);
    EXPECT_EQ(gif.back(), 0x3B);
    EXPECT_STREQ(GetFrameGif(i)->name, pieces[i].name);
  }
  EXPECT_EQ(GetFrameGif(4), nullptr);
}

// Seven presets (one named Old.KV7), a text file and a folder named like a preset.
TEST(HtmlPages, PresetsPageOfAFolder) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  const std::string folder = run.scratch.Native("presets");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // A folder named like a preset must not appear on the page.
  ASSERT_EQ(mkdir((folder + "/x.kv7").c_str(), 0700), 0);
  const std::vector<std::string> presets = {"a.kv7", "b & c.kv7", "my set.kv7", "\xC8t\xE9.kv7",
                                            "e.kv7", "f.kv7",     "Old.KV7"};
  int thumbnails = 0;
  for (const std::string& name : presets) {
    const PathRecord path = run.scratch.Record("presets/" + name);
    ASSERT_EQ(SavePresetFile(run.globals, &path), kPresetFileDone) << name;
    bool found = false;
    // Counts the presets whose file holds a preview; each of them should get one JPEG.
    ReadPresetFile(run.globals, &path, kPresetPreview, &found);
    thumbnails += found;
  }
  WriteNativeFile(folder + "/notes.txt", Bytes{'n'});
  BrowserRecorder browser;
  const PathRecord page = run.scratch.Record("Quillabrand presets.html");
  // The source folder is given with a trailing backslash.
  PathRecord source = run.scratch.Record("presets\\");
  ASSERT_EQ(ExportPresetsPage(run.globals, &source, &page, kPresetsPage), 0);
  ASSERT_EQ(gOpened, std::vector<std::string>{page.path});

  const std::string html = ReadText(run.scratch.Native("Quillabrand presets.html"));
  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n\r\n<html>\r\n<head>\r\n"
                       "<meta http-equiv=\"content-type\" content=\"text/html;charset=ISO-8859-1\">\r\n"
                       "<meta name=\"generator\" content=\"Brackenworth Quillabrand\"><title>Quillabrand presets"
                       "</title>\r\n</head>\r\n\r\n<body bgcolor=\"#ffffff\">\r\n<p><br>\r\n\r\n<font size=\"4\" "
                       "face=\"Gill Sans,Verdana,Helvetica,Arial,Geneva\"><b>Quillabrand presets from ",
                       0),
            0u);
  EXPECT_NE(html.find(ToPortablePath(folder) + "<br>\r\n</b></font></p><table width=\"100%\""), std::string::npos);
  const std::string tail = "</table><br>\r\n</body></html>";
  EXPECT_EQ(html.substr(html.size() - tail.size()), tail);
  EXPECT_FALSE(HasBareLineFeed(html));
  // Seven presets in five columns make two image rows, five and then two. The second row is padded
  // with three empty cells, and a spacer row of five cells follows each image row.
  EXPECT_EQ(Count(html, "<table id=\"Table_01\""), 7u);
  EXPECT_EQ(Count(html, "<b></b>"), 3u) << "empty cells";
  EXPECT_EQ(Count(html, "<p>&nbsp;</p>"), 10u) << "two spacer rows";
  EXPECT_EQ(Count(html, "<tr><td align"), 2u + 2u) << "two image rows, two spacer rows";
  EXPECT_NE(html.find("web_images/my%20set.jpg\" alt=\"my set.jpg\""), std::string::npos);
  EXPECT_NE(html.find(">my set</font>"), std::string::npos);
  EXPECT_NE(html.find(">b &amp; c</font>"), std::string::npos);
  // A name with high bytes is shown through HTML entities in its caption.
  EXPECT_NE(html.find(">&Egrave;t&eacute;</font>"), std::string::npos);
  // The extension check ignores case, so Old.KV7 is listed as Old.
  EXPECT_NE(html.find(">Old</font>"), std::string::npos);
  // Neither the text file nor the folder named x.kv7 appears.
  EXPECT_EQ(html.find("notes"), std::string::npos);
  EXPECT_EQ(html.find(">x</font>"), std::string::npos);
  // One JPEG per preset that holds a thumbnail, named as the page refers to it.
  int jpegs = 0;
  for (const std::string& name : ListNativeFolder(run.scratch.Native("web_images")))
    jpegs += name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
  EXPECT_EQ(jpegs, thumbnails);
}

// Every page picture carries the EXIF block and the host's profile, in both
// modules; the 32-bit module's carries the setting keywords and "preset" too.
TEST(HtmlPages, PresetPicturesCarryExifAndTheHostProfile) {
  // Runs once for each module variant and sets ModuleVariant64 again afterwards for later tests.
  for (ModuleVariant variant : {ModuleVariant64, ModuleVariant32}) {
    SetModuleVariant(variant);
    const char* label = variant == ModuleVariant32 ? "32-bit" : "64-bit";
    StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
    // The host profile's seven bytes must end the APP2 payload.
    run.OfferHostProfile("PROFILE", 7);
    ASSERT_EQ(mkdir(run.scratch.Native("presets").c_str(), 0700), 0);
    const PathRecord preset = run.scratch.Record("presets/p.kv7");
    ASSERT_EQ(SavePresetFile(run.globals, &preset), kPresetFileDone) << label;
    BrowserRecorder browser;
    const PathRecord page = run.scratch.Record("p.html");
    PathRecord source = run.scratch.Record("presets\\");
    ASSERT_EQ(ExportPresetsPage(run.globals, &source, &page, kPresetsPage), 0) << label;

    const std::vector<JpegMarker> markers = ListMarkers(ReadNativeFile(run.scratch.Native("web_images/p.jpg")));
    std::vector<int> codes;
    for (const JpegMarker& marker : markers) codes.push_back(marker.code);
    ASSERT_GE(codes.size(), 6u) << label;
    // SOI, then APP0, the comment, APP1, APP2 and APP13, in this order.
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 6),
              (std::vector<int>{0xD8, 0xE0, 0xFE, 0xE1, 0xE2, 0xED}))
        << label;
    EXPECT_EQ(std::string(markers[3].payload.begin(), markers[3].payload.begin() + 6), std::string("Exif\0\0", 6));
    // The EXIF payload is 44 bytes in both variants.
    EXPECT_EQ(markers[3].payload.size(), 44u) << label;
    EXPECT_EQ(std::string(markers[4].payload.end() - 7, markers[4].payload.end()), "PROFILE") << label;
    const std::string iptc(markers[5].payload.begin(), markers[5].payload.end());
    // Only the 32-bit module puts "preset" into the APP13 block.
    EXPECT_EQ(iptc.find("preset") != std::string::npos, variant == ModuleVariant32) << label;
    EXPECT_EQ(run.result, 0) << label;
  }
  SetModuleVariant(ModuleVariant64);
}

TEST(HtmlPages, FailuresLeaveNoPageAndOpenNoBrowser) {
  StartedRun run(PatternImage(8, 8, 3), Rect{0, 0, 8, 8});
  BrowserRecorder browser;
  const PathRecord folder = run.scratch.Record("missing\\");
  const PathRecord page = run.scratch.Record("p.html");
  WriteNativeFile(run.scratch.Native("p.html"), Bytes{'o', 'l', 'd'});
  // A missing source folder gives kFolderListingFailed, and the existing p.html must still hold
  // "old".
  EXPECT_EQ(ExportPresetsPage(run.globals, &folder, &page, kPresetsPage), kFolderListingFailed);
  EXPECT_EQ(ReadText(run.scratch.Native("p.html")), "old");
  const PathRecord nowhere = run.scratch.Record("missing\\p.html");
  const PathRecord here = run.scratch.Record("");
  // A page path inside a missing folder gives kFileOpenError for both kinds of page.
  EXPECT_EQ(ExportPresetsPage(run.globals, &here, &nowhere, kPresetsPage), kFileOpenError);
  uint8_t cancel = 0;
  EXPECT_EQ(ExportMemoryDotsPage(run.globals, &nowhere, &cancel), kFileOpenError);
  EXPECT_TRUE(gOpened.empty());
  // Not busy after the failures: a good page is made and opened.
  EXPECT_EQ(ExportPresetsPage(run.globals, &here, &page, kPresetsPage), 0);
  EXPECT_EQ(gOpened.size(), 1u);
  // A zeroed path record makes ExportMemoryDotsPageAs return kExportCancelled without opening the
  // browser.
  const PathRecord cancelledPrompt{};
  EXPECT_EQ(ExportMemoryDotsPageAs(run.globals, &cancelledPrompt, &cancel), kExportCancelled);
  EXPECT_EQ(gOpened.size(), 1u);
}

// Dots 2 and 5 hold settings; a 1000 x 500 image gives 300 x 150 dot images.
TEST(HtmlPages, MemoryDotsPage) {
  StartedRun run(PatternImage(1000, 500, 3), Rect{0, 0, 500, 1000});
  ParameterBlock* block = run.Block();
  WorkBlock* work = run.globals->workBlock;
  // Indices 1 and 4 get seeds 101 and 104 and states 1 and 2; their captions read dot 2 and dot 5,
  // counting from one.
  for (int dot : {1, 4}) {
    block->slots[Slot::randomSeed] = 100 + dot;
    ASSERT_EQ(SaveMemoryDot(run.globals, dot), 0);
    work->dotStates[dot] = dot == 1 ? 1 : 2;
  }
  block->slots[Slot::randomSeed] = 7;
  // A snapshot taken after the seed is set back to 7, so the memcmp shows that rendering the dots
  // left the block unchanged.
  const ParameterBlock before = *block;
  BrowserRecorder browser;
  const PathRecord page = run.scratch.Record("Quillabrand memory dots.html");
  uint8_t cancel = 0;
  run.globals->progressPass = 0;
  ASSERT_EQ(ExportMemoryDotsPage(run.globals, &page, &cancel), 0);
  EXPECT_EQ(std::memcmp(&before, block, sizeof before), 0) << "settings changed";
  // progressPass starts from 0, so the export's own passes can be checked as 25.
  EXPECT_EQ(run.globals->progressPass, 25);
  EXPECT_EQ(gOpened.size(), 1u);
  const std::string html = ReadText(run.scratch.Native("Quillabrand memory dots.html"));
  EXPECT_NE(html.find("<title>Quillabrand memory dots</title>"), std::string::npos);
  // Each 300 x 150 dot picture sits in a frame table 306 wide (3 + 300 + 3) and 157 high (2 + 150
  // + 5).
  EXPECT_EQ(Count(html, "width=\"306\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"157\""), 2u);
  EXPECT_NE(html.find(">dot 2</font>"), std::string::npos);
  EXPECT_NE(html.find(">dot 5</font>"), std::string::npos);
  EXPECT_NE(html.find("web_images/dot%202.jpg\" alt=\"dot 2.jpg\" width=\"300\" height=\"150\""), std::string::npos);
  EXPECT_EQ(Count(html, "<b></b>"), 2u);
  EXPECT_EQ(Count(html, "<p>&nbsp;</p>"), 4u);
  for (const char* name : {"web_images/dot 2.jpg", "web_images/dot 5.jpg"}) {
    const Bytes jpeg = ReadNativeFile(run.scratch.Native(name));
    ASSERT_GT(jpeg.size(), 2u) << name;
    // Each dot picture begins with the JPEG start-of-image bytes FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
  }
  // A cancel ends the dot loop; the page holds what was done.
  cancel = 1;
  // With cancel already set, WriteMemoryDotsPage still returns 0 and rewrites the page without any
  // picture table.
  ASSERT_EQ(WriteMemoryDotsPage(run.globals, &page, &cancel), 0);
  EXPECT_EQ(Count(ReadText(run.scratch.Native("Quillabrand memory dots.html")), "Table_01"), 0u);
  EXPECT_EQ(run.result, 0);
}

TEST(HtmlPages, MaterialFileAndSmallTexts) {
  ScratchFolder scratch;
  const PathRecord path = scratch.Record("my texture.mtl");
  ASSERT_EQ(WriteMaterialFile(&path), 0);
  // The material name and the map file use the base name with the space turned into an underscore;
  // this file uses bare \n line ends.
  EXPECT_EQ(ReadText(scratch.Native("my texture.mtl")),
            "# Exported from Quillabrand https://quillabrand.example\n#\n\nnewmtl my_texture_material\nd 1.00000\n"
            "illum 2\nKd 1.0 1.0 1.0\nKa 1.0 1.0 1.0\nKs 0.5 0.5 0.9\nKe 0.0 0.0 0.0\nmap_Kd my_texture.jpg\n");
  char date[64];
  FormatDateTimeText(date, sizeof date);
  // The date text reads "on", day, month name, four-digit year, "at" and a 24-hour time with
  // seconds.
  EXPECT_TRUE(std::regex_match(date, std::regex("on [0-9]+ [A-Z][a-z]+ [0-9]{4} at [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << date;

  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  // HOME points at the scratch folder, so the dump lands in its Desktop folder; the old HOME is
  // set back afterwards.
  setenv("HOME", scratch.path.c_str(), 1);
  ImageBuffer image{};
  AttachImageBuffer(&image, nullptr, nullptr);
  ASSERT_TRUE(CreateImageBufferNoBorder(&image, 2, 2, GreyFloat, WrapModeClamp));
  // Pixels hold 0, 0.25, 0.5 and 0.75 in row order, which gives two dump lines of two values each.
  for (int i = 0; i < 4; ++i) SetPixelGreyFloat(i % 2, i / 2, &image, 0, 0.25f * float(i));
  EXPECT_EQ(DumpImageAsText(&image, 0, "dump.txt"), 0);
  FreeImageBuffer(&image);
  setenv("HOME", savedHome.c_str(), 1);
  // The name line ends in \r\n, while each value line ends in a bare \n, followed by an empty line
  // and the end marker.
  EXPECT_EQ(ReadText(scratch.Native("Desktop/dump.txt")),
            "dump.txt\r\n0.00000000, 0.25000000, \n0.50000000, 0.75000000, \n\n--end-- \n");
}

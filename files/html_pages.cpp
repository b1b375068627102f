/*
 * Writes HTML gallery pages: a presets page with a cell for each ".kv7" file of a folder, and a
 * memory-dots page with a cell for each filled dot. Each cell shows a framed JPEG from the
 * web_images folder beside the page. A GalleryPageWriter carries the open file, a sticky error
 * code in result, and the row and column counters. BeginGalleryPage writes the frame GIFs and the
 * page head inside a safe save; each cell goes through OpenGalleryRow, a cell writer and
 * AdvanceGalleryColumn; EndGalleryPage pads the last row and replaces the page only when no write
 * failed.
 */
#include "files/html_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effect/name_tables.h"
#include "files/frame_gifs.h"
#include "files/host_profile.h"
#include "files/jpeg_files.h"
#include "files/metadata_blocks.h"
#include "files/preset_file.h"
#include "files/preset_thumbnail.h"
#include "files/psd_export.h"
#include "files/setting_keywords.h"
#include "files/state_files.h"
#include "files/text_strings.h"
#include "files/web_links.h"
#include "image/image_buffer.h"
#include "image/pixel_accessors.h"
#include "platform/clock.h"
#include "records/plugin_records.h"
#include "records/window_side.h"
#include "render/whole_image_render.h"
#include "sdk/module_variant.h"
#include "sdk/rect16.h"

namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kWebImagesFolder[] = "web_images";
constexpr char kCellStart[] = "<td align=\"center\" valign=\"top\" width=\"20%\">";

struct PageKindTexts {
  const char* titleSuffix;
  const char* withFolder;
  const char* after;
};
// Indexed by page kind. The heading is kMakerName, then withFolder and the escaped folder when a
// folder is given, then after, so kind 2 with a folder reads "<maker> images from <folder> output
// modes ".
constexpr PageKindTexts kPageKinds[] = {
    {" presets", " presets from ", ""},
    {" images", " images from ", ""},
    {" output modes", " images from ", " output modes "},
    {" memory dots", " images from ", " memory dots "},
};

// HTML 4.01's Latin-1 entities for 160 to 255, in order.
constexpr const char* kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// Set while a presets page is being written; ExportPresetsPage returns 0 without writing anything
// when it is already set.
bool gPresetsPageBusy = false;

// A kind outside 0 to 3 falls back to the presets texts.
const PageKindTexts& KindTexts(int32_t kind) {
  return kPageKinds[kind >= 0 && kind < int32_t(std::size(kPageKinds)) ? kind : 0];
}

// The frame piece's tag: no alt text.
void WriteFrameTag(GalleryPageWriter* writer, const char* name, int32_t width, int32_t height) {
  WriteImageTag(writer, name, ".gif", width, height, false);
}

int32_t ClampColumns(int32_t columns) { return std::clamp(columns, 1, kMaxGalleryColumns); }

// The names of a folder's entries, taken before anything is written, so
// files made or renamed meanwhile are not visited.
struct FolderNames {
  std::vector<FolderEntry> entries;
};

bool CollectFolderEntry(const FolderEntry* entry, void* context) {
  static_cast<FolderNames*>(context)->entries.push_back(*entry);
  return true;
}

}  // namespace

// ---- Text pieces ----

void WriteHtmlText(const char* text, GalleryPageWriter* writer) {
  // result is sticky: after the first failed or short write every later piece is skipped, and
  // EndGalleryPage hands that code to EndSafeSave so the page is not put in place.
  if (writer->result != 0 || !text || !*text) return;
  int32_t count = int32_t(std::strlen(text));
  const int32_t wanted = count;
  if (WriteFileBlock(writer->file, &count, text) != 0 || count != wanted) writer->result = kFileWriteError;
}

void WriteHtmlEscaped(uint8_t byte, GalleryPageWriter* writer) {
  char text[16];
  switch (byte) {
    case 34:
      WriteHtmlText("&quot;", writer);
      return;
    case 38:
      WriteHtmlText("&amp;", writer);
      return;
    case 60:
      WriteHtmlText("&lt;", writer);
      return;
    case 62:
      WriteHtmlText("&gt;", writer);
      return;
    default:
      break;
  }
  // Bytes 123 to 159 become three-digit numeric references, e.g. 126 gives "&#126;". Bytes from
  // 160 up take the named entity at byte - 160, so 160 gives "&nbsp;" and 200 gives "&Egrave;".
  // Other bytes pass through unchanged.
  if (byte >= 123 && byte <= 159) {
    std::snprintf(text, sizeof text, "&#%03d;", int(byte));
  } else if (byte >= 160) {
    std::snprintf(text, sizeof text, "&%s;", kLatin1Entities[byte - 160]);
  } else {
    text[0] = char(byte);
    text[1] = '\0';
  }
  WriteHtmlText(text, writer);
}

void WriteHtmlEscapedText(const char* text, GalleryPageWriter* writer) {
  for (const char* p = text; p && *p; ++p) WriteHtmlEscaped(uint8_t(*p), writer);
}

void WriteUrlEscapedByte(uint8_t byte, GalleryPageWriter* writer) {
  char text[4];
  std::snprintf(text, sizeof text, "%%%02x", unsigned(byte));
  WriteHtmlText(text, writer);
}

// Only ASCII letters and digits pass unchanged. Every other byte becomes "%" and two lowercase hex
// digits, so a space gives "%20" and "." gives "%2e".
void WriteUrlEscapedText(const char* text, GalleryPageWriter* writer) {
  for (const char* p = text; p && *p; ++p) {
    const uint8_t c = uint8_t(*p);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (plain) {
      const char one[2] = {char(c), '\0'};
      WriteHtmlText(one, writer);
    } else {
      WriteUrlEscapedByte(c, writer);
    }
  }
}

// Writes only the escaped text before the path's last "\", so a trailing separator is left out.
void WriteEscapedFolderPart(const char* path, GalleryPageWriter* writer) {
  const int last = FindLastChar(path, '\\');
  for (int i = 0; i < last; ++i) WriteHtmlEscaped(uint8_t(path[i]), writer);
}

void WriteDecimal(int32_t value, GalleryPageWriter* writer) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  WriteHtmlText(text, writer);
}

void WriteQuotedDecimal(int32_t value, GalleryPageWriter* writer) {
  WriteHtmlText("\"", writer);
  WriteDecimal(value, writer);
  WriteHtmlText("\"", writer);
}

void WriteFloatText(float value, GalleryPageWriter* writer) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", double(value));
  WriteHtmlText(text, writer);
}

int16_t WriteWebImageFile(GalleryPageWriter* writer, const char* name, const uint8_t* bytes, int32_t size) {
  PathRecord path;
  if (JoinRecordPath(&path, &writer->webImages, name, false) != 0) return kFileOpenError;
  return SaveWholeFile(&path, bytes, size);
}

// The JPEG goes into a scratch file, which is put in place only when WriteImageAsJpeg returns 0.
int16_t SaveGalleryJpeg(const PathRecord* path, const ImageBuffer* image) {
  SafeSave save;
  const int16_t opened = BeginSafeSave(&save, path);
  if (opened != 0) return opened;
  return EndSafeSave(&save, WriteImageAsJpeg(image, save.file, 0, false));
}

void ResetGalleryCaptions(GalleryPageWriter* writer) {
  std::memset(writer->captions, 0, sizeof writer->captions);
  writer->captionCount = 0;
}

// Captions past kGalleryCaptionSlots are dropped, and each caption is cut to kGalleryCaptionSize -
// 1 characters.
void AddGalleryCaption(GalleryPageWriter* writer, const char* text) {
  if (writer->captionCount >= kGalleryCaptionSlots) return;
  std::snprintf(writer->captions[writer->captionCount], kGalleryCaptionSize, "%s", text ? text : "");
  ++writer->captionCount;
}

const char* GetGalleryCaption(const GalleryPageWriter* writer, int32_t index) {
  return index >= 0 && index < writer->captionCount ? writer->captions[index] : "";
}

// ---- Page structure ----

void WriteFrameGifs(GalleryPageWriter* writer) {
  // A piece that cannot be written is skipped without touching writer->result.
  for (int i = 0; i < kFrameGifCount; ++i) {
    const FrameGif* piece = GetFrameGif(i);
    WriteWebImageFile(writer, piece->name, piece->bytes, piece->size);
  }
}

// The writer is zeroed first. The column count is clamped to 1..kMaxGalleryColumns for both the
// cells and the spacer rows.
int16_t BeginGalleryPage(const PathRecord* pagePath, const PathRecord* folder, GalleryPageWriter* writer, int32_t kind,
                         int32_t columns) {
  std::memset(writer, 0, sizeof *writer);
  writer->file = kNoFileHandle;
  writer->columns = writer->spacerColumns = ClampColumns(columns);
  PathRecord pageFolder;
  if (!pagePath || GetPathFolder(pagePath, &pageFolder) != 0) return kFileOpenError;
  // The pieces are written even when the page cannot be; a piece that fails is skipped.
  if (MakeSubfolder(&pageFolder, kWebImagesFolder, &writer->webImages) == 0) WriteFrameGifs(writer);
  // Returns 0 once the file is open, even if the header writes below fail; such a failure shows in
  // writer->result and at EndGalleryPage.
  const int16_t opened = BeginSafeSave(&writer->save, pagePath);
  if (opened != 0) return opened;
  writer->file = writer->save.file;
  writer->column = writer->row = 1;
  writer->kind = kind;

  const PageKindTexts& texts = KindTexts(kind);
  WriteHtmlText(
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n\r\n<html>\r\n<head>\r\n"
      "<meta http-equiv=\"content-type\" content=\"text/html;charset=ISO-8859-1\">\r\n"
      "<meta name=\"generator\" content=\"Brackenworth ",
      writer);
  WriteHtmlText(kMakerName, writer);
  WriteHtmlText("\"><title>", writer);
  WriteHtmlText(kMakerName, writer);
  WriteHtmlText(texts.titleSuffix, writer);
  WriteHtmlText(
      "</title>\r\n</head>\r\n\r\n<body bgcolor=\"#ffffff\">\r\n<p><br>\r\n\r\n"
      "<font size=\"4\" face=\"Gill Sans,Verdana,Helvetica,Arial,Geneva\"><b>",
      writer);
  WriteHtmlText(kMakerName, writer);
  if (folder) {
    WriteHtmlText(texts.withFolder, writer);
    WriteEscapedFolderPart(folder->path, writer);
  }
  WriteHtmlText(texts.after, writer);
  WriteHtmlText(
      "<br>\r\n</b></font></p>"
      "<table width=\"100%\" border=\"0\" cellspacing=\"12\" cellpadding=\"0\" align=\"center\">",
      writer);
  return 0;
}

int16_t EndGalleryPage(GalleryPageWriter* writer) {
  // A part-filled last row is padded with empty cells until AdvanceGalleryColumn closes it and
  // moves row on: with 5 columns and column at 3, empty cells go into columns 3, 4 and 5.
  if (writer->column > 1) {
    const int32_t row = writer->row;
    while (writer->row == row) WriteEmptyCell(writer);
  }
  WriteHtmlText("</table><br>\r\n</body></html>", writer);
  writer->file = kNoFileHandle;
  return EndSafeSave(&writer->save, writer->result);
}

// Passing -20 makes EndSafeSave delete the scratch file, so any existing page stays as it was.
void AbandonGalleryPage(GalleryPageWriter* writer) {
  writer->file = kNoFileHandle;
  EndSafeSave(&writer->save, kFileWriteError);
}

// The name is sanitized and cut to its stem before the given extension is added. src gets the stem
// URL-escaped and alt gets it HTML-escaped, each followed by the raw extension.
void WriteImageTag(GalleryPageWriter* writer, const char* name, const char* extension, int32_t width, int32_t height,
                   bool withAlt) {
  char safe[kPathSize];
  std::snprintf(safe, sizeof safe, "%s", name);
  SanitizeFileName(safe);
  char stem[kPathSize];
  GetFileNamePart(stem, safe);
  CutExtension(stem);
  WriteHtmlText("<img src=\"", writer);
  WriteHtmlText(kWebImagesFolder, writer);
  WriteHtmlText("/", writer);
  WriteUrlEscapedText(stem, writer);
  WriteHtmlText(extension, writer);
  WriteHtmlText("\"", writer);
  if (withAlt) {
    WriteHtmlText(" alt=\"", writer);
    WriteHtmlEscapedText(stem, writer);
    WriteHtmlText(extension, writer);
    WriteHtmlText("\"", writer);
  }
  WriteHtmlText(" width=", writer);
  WriteQuotedDecimal(width, writer);
  WriteHtmlText(" height=", writer);
  WriteQuotedDecimal(height, writer);
  WriteHtmlText(" border=", writer);
  WriteQuotedDecimal(0, writer);
  WriteHtmlText(">", writer);
}

// The frame table is 6 wider and 7 taller than the image: 3-pixel left and right pieces, a 2-pixel
// top and a 5-pixel bottom. A 128 x 96 image therefore sits in a 134 x 103 table. WriteFrameBottom
// closes the cell that this leaves open.
void WriteFrameTop(GalleryPageWriter* writer, int32_t width, int32_t height) {
  WriteHtmlText("<table id=\"Table_01\" width=", writer);
  WriteQuotedDecimal(width + 6, writer);
  WriteHtmlText(" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=", writer);
  WriteQuotedDecimal(height + 7, writer);
  WriteHtmlText(">\r\n<tr>\r\n<td colspan=\"3\">", writer);
  WriteFrameTag(writer, "top", width + 6, 2);
  WriteHtmlText("</td>\r\n</tr>\r\n<tr>\r\n<td>", writer);
  WriteFrameTag(writer, "left", 3, height);
  WriteHtmlText("</td>\r\n<td>", writer);
}

void WriteFrameBottom(GalleryPageWriter* writer, int32_t width, int32_t height) {
  WriteHtmlText("</td>\r\n<td>", writer);
  WriteFrameTag(writer, "right", 3, height);
  WriteHtmlText("</td>\r\n</tr>\r\n<tr>\r\n<td colspan=\"3\">", writer);
  WriteFrameTag(writer, "bottom", width + 6, 5);
  WriteHtmlText("</td>\r\n</tr>\r\n</table>\r\n", writer);
}

// The image tag takes the file's stem with ".jpg" whatever the file's own extension, so preset and
// dot cells point at the JPEGs saved under that stem in web_images.
void WriteImageCell(const PathRecord* imagePath, GalleryPageWriter* writer, int32_t width, int32_t height) {
  char name[kPathSize];
  GetPathFileName(imagePath, name);
  WriteHtmlText(kCellStart, writer);
  WriteHtmlText(kCrLf, writer);
  WriteFrameTop(writer, width, height);
  WriteImageTag(writer, name, ".jpg", width, height, true);
  WriteFrameBottom(writer, width, height);
  CutExtension(name);
  WriteHtmlText("<div align=\"center\">\r\n<br><font  size=\"3\" face=\"Gill Sans,Verdana,Helvetica,Arial\">", writer);
  WriteHtmlEscapedText(name, writer);
  WriteHtmlText("</font></div></td>\r\n\r\n", writer);
  // An empty caption slot is taken per image cell; empty padding cells take none.
  AddGalleryCaption(writer, "");
}

// Follows a closed row with a spacer row of spacerColumns "&nbsp;" cells, then starts the next row
// at column 1.
void WriteRowEnd(GalleryPageWriter* writer) {
  WriteHtmlText("\r\n<tr>", writer);
  for (int32_t i = 0; i < writer->spacerColumns; ++i) {
    WriteHtmlText(kCellStart, writer);
    WriteHtmlText("<p>&nbsp;</p></td>", writer);
  }
  WriteHtmlText("</tr>", writer);
  ++writer->row;
  writer->column = 1;
}

void WriteEmptyCell(GalleryPageWriter* writer) {
  WriteHtmlText(kCellStart, writer);
  WriteHtmlText(
      "<p></p>\r\n<div align=\"center\">\r\n"
      "<p><font face=\"Hoefler Text,Times New Roman,Georgia,Times\"><b></b></font></p>\r\n"
      "</div>\r\n</td>\r\n\r\n",
      writer);
  AdvanceGalleryColumn(writer);
}

void OpenGalleryRow(GalleryPageWriter* writer) {
  if (writer->column == 1) WriteHtmlText("<tr>", writer);
}

// Once the last column is passed, the row is closed and a spacer row written; before that, only
// the counter moves.
void AdvanceGalleryColumn(GalleryPageWriter* writer) {
  if (++writer->column <= writer->columns) return;
  WriteHtmlText("</tr>", writer);
  WriteRowEnd(writer);
}

// ---- Presets page ----

// The 32-bit module writes the stored thumbnail through the settings files'
// picture writer, with the setting keywords and "preset", and like every
// exported image with the EXIF block and the host's profile.
static int16_t SaveSmallPresetJpeg(PluginGlobals* globals, const PathRecord* path) {
  IptcBlock iptc;
  ClearIptcBlock(&iptc);
  AddSettingKeywords(&iptc, globals);
  AddIptcKeyword(&iptc, "preset");
  ExifBlock exif;
  ResetExifBlock(&exif);
  // The profile is unlocked and the IPTC and EXIF blocks are freed whether or not the save opened
  // or succeeded.
  const HostProfile profile = LockHostProfile(globals->filterRecord);
  SafeSave save;
  int16_t result = BeginSafeSave(&save, path);
  if (result == 0) {
    result = EndSafeSave(
        &save, WriteThumbnailJpegBlock(globals, save.file, false, globals->thumbnailWidth, globals->thumbnailHeight,
                                       kImageJpegQuality, &profile, &iptc, &exif));
  }
  UnlockHostProfile(globals->filterRecord, &profile);
  FreeIptcBlock(&iptc);
  FreeExifBlock(&exif);
  return result;
}

void WritePresetCell(PluginGlobals* globals, const PathRecord* presetPath, GalleryPageWriter* writer) {
  bool found = false;
  // The cell is written even when the preset cannot be read, so every preset file appears on the
  // page. The JPEG is made only when the read completes and found is set.
  const bool read = ReadPresetFile(globals, presetPath, kPresetPreview, &found) == kPresetFileDone;
  OpenGalleryRow(writer);
  WriteImageCell(presetPath, writer, kPresetCellSide, kPresetCellSide);
  char name[kPathSize];
  GetPathFileName(presetPath, name);
  CutExtension(name);
  // The JPEG name comes from the preset's stem, as the cell's image tag does.
  AppendJpegExtension(name);
  SanitizeFileName(name);
  PathRecord jpegPath;
  const bool wanted = read && found && JoinRecordPath(&jpegPath, &writer->webImages, name, false) == 0;
  if (wanted && GetModuleVariant() == ModuleVariant32) {
    SaveSmallPresetJpeg(globals, &jpegPath);
  } else if (wanted) {
    // The other variants copy the stored thumbnail into a new borderless RGBA buffer of the
    // thumbnail's size and save that. If the buffer cannot be made, no JPEG is written.
    ImageBuffer image{};
    AttachImageBuffer(&image, globals, &globals->workBlock->kernelTables);
    if (CreateImageBufferNoBorder(&image, globals->thumbnailWidth, globals->thumbnailHeight, Rgba8, WrapModeClamp)) {
      CopyThumbnailTo(globals, &image);
      SaveGalleryJpeg(&jpegPath, &image);
    }
    FreeImageBuffer(&image);
  }
  AdvanceGalleryColumn(writer);
}

int16_t WritePresetsPage(PluginGlobals* globals, const PathRecord* pagePath, const PathRecord* folder, int32_t kind) {
  if (!folder) return kFileOpenError;
  GalleryPageWriter* writer = new GalleryPageWriter;
  int16_t result = BeginGalleryPage(pagePath, folder, writer, kind, kPresetsPageColumns);
  if (result == 0) {
    SetWaitCursor();
    FolderNames names;
    // The folder is listed in full before any cell is written. A failed listing abandons the page,
    // leaving any old one, and returns kFolderListingFailed.
    if (!ListPlatformFolder(folder->path, CollectFolderEntry, &names)) {
      AbandonGalleryPage(writer);
      result = kFolderListingFailed;
    } else {
      for (const FolderEntry& entry : names.entries) {
        PathRecord presetPath;
        // Folders are skipped, as are entries whose name FindText does not match with ".kv7" and
        // entries whose joined path does not fit.
        if (entry.isDirectory || FindText(".kv7", entry.name, true) < 0 ||
            JoinPath(&presetPath, folder->path, entry.name, kPathSize) != 0) {
          continue;
        }
        WritePresetCell(globals, &presetPath, writer);
      }
      result = EndGalleryPage(writer);
    }
    ResetArrowCursor();
  }
  delete writer;
  return result;
}

int16_t ExportPresetsPage(PluginGlobals* globals, const PathRecord* folder, const PathRecord* pagePath, int32_t kind) {
  if (gPresetsPageBusy || !folder || !pagePath) return 0;
  gPresetsPageBusy = true;
  const int16_t result = WritePresetsPage(globals, pagePath, folder, kind);
  // The browser opens the page only when it was written and put in place.
  if (result == 0) OpenInBrowser(pagePath);
  gPresetsPageBusy = false;
  return result;
}

// ---- Memory-dots page ----

int16_t RenderMemoryDotImage(int32_t dot, PluginGlobals* globals, const PathRecord* imagePath, uint8_t* cancel,
                             Rect* rect) {
  ParameterBlock* block = GetParameterBlock(globals);
  WorkBlock* work = GetWorkBlock(globals);
  // The user's settings stay in memory as well as in dot 25, so a spare
  // file that cannot be written loses nothing.
  const ParameterBlock kept = *block;
  RenderStateSnapshot state;
  SaveRenderState(&state, globals);
  // For this render the slots are set to render target 2 and export size mode 3; the copy in kept
  // puts them back afterwards.
  block->slots[Slot::renderTarget] = 2;
  block->slots[Slot::exportSizeMode] = 3;
  int32_t width = Rect16Width(&globals->filterRecord->filterRect);
  int32_t height = Rect16Height(&globals->filterRecord->filterRect);
  FitSizeWithin(&width, &height, kMemoryDotImageSide);
  // rect gets the fitted size before the buffer is made, so the caller has a cell size even when
  // the render fails.
  SetRect16(rect, 0, 0, width, height);
  ImageBuffer* image = &work->offscreenImage;
  AttachImageBuffer(image, globals, &work->kernelTables);
  int16_t result = kPsdImageNotCreated;
  if (CreateImageBufferNoBorder(image, width, height, GetHostPixelType(globals), WrapModeClamp)) {
    work->renderTargetImage = image;
    // The current settings go into the spare dot before the chosen dot is loaded over them.
    SaveMemoryDot(globals, kSpareMemoryDot);
    LoadMemoryDot(globals, dot);
    RenderWholeImage(globals, image, 0, cancel);
    // A cancel, whether from the flag or from the host's result, is reported as kExportCancelled;
    // the flag is set and the host's result is cleared to noErr.
    if (*cancel || *globals->result == userCanceledErr) {
      *cancel = 1;
      *globals->result = noErr;
      result = kExportCancelled;
    } else {
      // Any other host error is returned as it is; otherwise the image is saved as the JPEG at
      // imagePath. A buffer that cannot be made leaves kPsdImageNotCreated.
      result = *globals->result != noErr ? *globals->result : SaveGalleryJpeg(imagePath, image);
    }
  }
  FreeImageBuffer(image);
  // Dot 25 brings back the thumbnail of the settings as they were; the copy
  // in memory brings the settings back even when dot 25 could not be kept.
  LoadMemoryDot(globals, kSpareMemoryDot);
  *block = kept;
  RestoreRenderState(&state, globals);
  return result;
}

// The page is still finished when no dot is filled or the first render is cancelled; it then holds
// only the heading and an empty table.
int16_t WriteMemoryDotsPage(PluginGlobals* globals, const PathRecord* pagePath, uint8_t* cancel) {
  GalleryPageWriter* writer = new GalleryPageWriter;
  int16_t result = BeginGalleryPage(pagePath, nullptr, writer, kMemoryDotsPage, kMemoryDotsPageColumns);
  if (result == 0) {
    SetWaitCursor();
    const WorkBlock* work = GetWorkBlock(globals);
    // The loop stops before the next dot once *cancel is set; progressPass advances for every dot,
    // whether or not it is rendered.
    for (int32_t dot = 0; dot < kMemoryDotCount && !*cancel; ++dot) {
      ++globals->progressPass;
      // Only dots in state 1 or 2 get a cell.
      if (work->dotStates[dot] != 1 && work->dotStates[dot] != 2) continue;
      char name[32];
      // Dots are numbered from 1 in file names: dot index 0 is saved as "dot 1.jpg".
      std::snprintf(name, sizeof name, "dot %d.jpg", int(dot + 1));
      PathRecord imagePath;
      if (JoinRecordPath(&imagePath, &writer->webImages, name, false) != 0) continue;
      Rect size;
      // A dot whose render was cancelled is left out: the page holds the dots done.
      if (RenderMemoryDotImage(dot, globals, &imagePath, cancel, &size) == kExportCancelled) break;
      OpenGalleryRow(writer);
      // Failures other than a cancel still produce a cell, sized from the fitted rectangle.
      WriteImageCell(&imagePath, writer, Rect16Width(&size), Rect16Height(&size));
      AdvanceGalleryColumn(writer);
    }
    result = EndGalleryPage(writer);
    ResetArrowCursor();
  }
  delete writer;
  return result;
}

int16_t ExportMemoryDotsPage(PluginGlobals* globals, const PathRecord* pagePath, uint8_t* cancel) {
  const int16_t result = WriteMemoryDotsPage(globals, pagePath, cancel);
  if (result == 0) OpenInBrowser(pagePath);
  return result;
}

int16_t ExportMemoryDotsPageAs(PluginGlobals* globals, const PathRecord* chosenPath, uint8_t* cancel) {
  // An empty chosen path is treated as a cancel, and nothing is written.
  if (!chosenPath || chosenPath->path[0] == '\0') return kExportCancelled;
  return ExportMemoryDotsPage(globals, chosenPath, cancel);
}

// ---- Smaller facilities ----

void FormatDateTimeText(char* buffer, int capacity) {
  int32_t year, month, day, hour, minute, second;
  GetUtcDateTime(&year, &month, &day, &hour, &minute, &second);
  // A month outside 1 to 12 gives an empty month name. The text uses the UTC time from
  // GetUtcDateTime, formatted as "on <day> <month> <year> at hh:mm:ss" with two-digit time fields.
  const char* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "";
  std::snprintf(buffer, size_t(capacity), "on %d %s %d at %02d:%02d:%02d", int(day), monthName, int(year), int(hour),
                int(minute), int(second));
}

// HTML 4.01 gallery pages: the presets page of a folder and the memory-dots
// page, each image framed by four GIF pieces and captioned, with the images
// in a "web_images" folder beside the page. Pages are ISO-8859-1 text with
// CR LF line ends. A page is written beside its target and replaces it only
// when complete; only a written page is opened in the browser.
#pragma once

#include <cstdint>

#include "files/file_io.h"
#include "files/paths.h"
#include "sdk/host_interface.h"

struct PluginGlobals;
struct ImageBuffer;

enum GalleryPageKind : int32_t {
  kPresetsPage = 0,
  kImagesPage = 1,
  kOutputModesPage = 2,
  kMemoryDotsPage = 3,
};

constexpr int32_t kMaxGalleryColumns = 10;
constexpr int32_t kPresetsPageColumns = 5;
constexpr int32_t kMemoryDotsPageColumns = 4;
constexpr int32_t kPresetCellSide = 88;
constexpr int32_t kMemoryDotImageSide = 300;
constexpr int kGalleryCaptionSlots = 20;
constexpr int kGalleryCaptionSize = 256;
// A folder that cannot be listed.
constexpr int16_t kFolderListingFailed = -19;

struct GalleryPageWriter {
  int32_t column;         // 1-based column of the next cell
  int32_t row;            // 1-based, counted only
  int32_t columns;        // cells per row, at most 10
  int32_t spacerColumns;  // cells of the spacer rows
  PathRecord webImages;   // ends with "\"
  FileHandle file;
  char captions[kGalleryCaptionSlots][kGalleryCaptionSize];
  int32_t captionCount;
  int32_t kind;
  uint8_t bold;        // always clear
  uint8_t captionRow;  // always clear: no caption row is written
  int16_t result;      // the first failed write
  SafeSave save;
};

// 0 with the head written; else the page's open code (nothing is left open).
int16_t BeginGalleryPage(const PathRecord* pagePath, const PathRecord* folder, GalleryPageWriter* writer, int32_t kind,
                         int32_t columns);
// Fills the last row, writes the tail and replaces the target: 0, or -20
// when any write of the page failed (the old file stays).
int16_t EndGalleryPage(GalleryPageWriter* writer);
// Removes the unfinished page; the old file stays.
void AbandonGalleryPage(GalleryPageWriter* writer);

void WriteImageCell(const PathRecord* imagePath, GalleryPageWriter* writer, int32_t width, int32_t height);
void WriteImageTag(GalleryPageWriter* writer, const char* name, const char* extension, int32_t width, int32_t height,
                   bool withAlt);
void WriteFrameTop(GalleryPageWriter* writer, int32_t width, int32_t height);
void WriteFrameBottom(GalleryPageWriter* writer, int32_t width, int32_t height);
void WriteRowEnd(GalleryPageWriter* writer);
void WriteEmptyCell(GalleryPageWriter* writer);
// Opens a row at column 1; after a cell moves on, closing a full row.
void OpenGalleryRow(GalleryPageWriter* writer);
void AdvanceGalleryColumn(GalleryPageWriter* writer);
void WriteFrameGifs(GalleryPageWriter* writer);

// Text pieces.
void WriteHtmlText(const char* text, GalleryPageWriter* writer);
void WriteHtmlEscaped(uint8_t byte, GalleryPageWriter* writer);
void WriteHtmlEscapedText(const char* text, GalleryPageWriter* writer);
void WriteUrlEscapedByte(uint8_t byte, GalleryPageWriter* writer);
void WriteUrlEscapedText(const char* text, GalleryPageWriter* writer);
// The folder part of a path (up to its last "\"), escaped.
void WriteEscapedFolderPart(const char* path, GalleryPageWriter* writer);
void WriteDecimal(int32_t value, GalleryPageWriter* writer);
void WriteQuotedDecimal(int32_t value, GalleryPageWriter* writer);
void WriteFloatText(float value, GalleryPageWriter* writer);
// A whole file of bytes in the web_images folder; skipped when it cannot be made.
int16_t WriteWebImageFile(GalleryPageWriter* writer, const char* name, const uint8_t* bytes, int32_t size);
// An image as JPEG at path; the old file stays unless the new one is complete.
int16_t SaveGalleryJpeg(const PathRecord* path, const ImageBuffer* image);

void ResetGalleryCaptions(GalleryPageWriter* writer);
void AddGalleryCaption(GalleryPageWriter* writer, const char* text);
const char* GetGalleryCaption(const GalleryPageWriter* writer, int32_t index);  // "" out of range

// The presets page: a cell and a JPEG thumbnail per ".kv7" file of folder.
int16_t WritePresetsPage(PluginGlobals* globals, const PathRecord* pagePath, const PathRecord* folder, int32_t kind);
void WritePresetCell(PluginGlobals* globals, const PathRecord* presetPath, GalleryPageWriter* writer);
// The command after its prompts: one page at a time; opens the page in the
// browser when it was written. The page's result.
int16_t ExportPresetsPage(PluginGlobals* globals, const PathRecord* folder, const PathRecord* pagePath, int32_t kind);

// The memory-dots page: each dot with settings rendered at up to 300 pixels.
int16_t WriteMemoryDotsPage(PluginGlobals* globals, const PathRecord* pagePath, uint8_t* cancel);
// Renders a dot's settings over the whole image into a JPEG at imagePath;
// the size goes to rect. The plug-in's settings are as before afterwards.
// 0, -99 when the image cannot be created, 199 when cancelled, or the
// render's or the save's code.
int16_t RenderMemoryDotImage(int32_t dot, PluginGlobals* globals, const PathRecord* imagePath, uint8_t* cancel,
                             Rect* rect);
int16_t ExportMemoryDotsPage(PluginGlobals* globals, const PathRecord* pagePath, uint8_t* cancel);
// The command with the default name its caller offers: 199 when the save
// prompt gave no path, else as ExportMemoryDotsPage.
int16_t ExportMemoryDotsPageAs(PluginGlobals* globals, const PathRecord* chosenPath, uint8_t* cancel);

// "on 5 March 2026 at 07:08:09" for the UTC time.
void FormatDateTimeText(char* buffer, int capacity);

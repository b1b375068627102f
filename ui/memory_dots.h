// The 25 memory dots: each keeps complete settings in a file of the
// temporary folder, with a thumbnail shown while the pointer is over it.
#pragma once

#include <cstdint>

struct PluginGlobals;

enum MemoryDotState : int16_t { kDotEmpty = 0, kDotStored = 1, kDotCurrent = 2 };

// Numbers the dots' controls, clears their states and the dot thumbnail.
void InitMemoryDotSlots(PluginGlobals* globals, void* dialogWindow);
// Frees the dot thumbnail image, repaints its frame and forgets the shown
// and hovered dot.
void ClearDotThumbnail(PluginGlobals* globals, void* window);

// The dot of a control id: false for ids that are no dot; holds = the dot
// is stored or current.
bool FindDotByControl(PluginGlobals* globals, int controlId, bool* holdsSettings, int* index);
// The picture of a dot: state 0 empty, 1 stored, 2 current.
int GetMemoryDotBitmap(int32_t state, int32_t kept, bool pressed);
// Dialog start: the kept dots are stored; all are painted.
void PaintMemoryDots(void* window, PluginGlobals* globals);
// The first dot without the kept flag, -1 when all are kept.
int FindFreeDot(PluginGlobals* globals);
// The first dot that holds no settings, -1 when none.
int FindEmptyDot(PluginGlobals* globals);
// Makes a dot stored and kept.
void KeepDotStored(PluginGlobals* globals, int index);

// Every current dot becomes stored; MarkCurrentDot then makes index current.
void UnmarkCurrentDot(PluginGlobals* globals, void* window);
void MarkCurrentDot(PluginGlobals* globals, void* window, int index);
// The settings with a fresh thumbnail into the dot's file; the dot becomes
// current and its thumbnail is shown. The kept flag is the caller's.
void StoreMemoryDot(PluginGlobals* globals, void* window, int index);
// The dot's settings replace the current ones (a missing file changes
// nothing); the dot becomes current.
void RecallMemoryDot(PluginGlobals* globals, void* window, int index, bool* refresh);
// The dot's picture in the thumbnail (empty when its file has none); the
// dot counts as shown only when its file can be read, and as hovered always.
void ShowDotThumbnail(PluginGlobals* globals, void* window, int index);
// The dot file's thumbnail into the dot thumbnail image, or the thumbnail
// emptied when the file holds none; false when the file cannot be read.
bool LoadDotThumbnail(PluginGlobals* globals, int index, void* window);

// A click on a dot, by the press's modifiers: an empty dot stores (kept
// unless the control key was held); on a dot with settings the right button
// empties it, the control key un-keeps it, a plain click recalls it.
void OnMemoryDotClick(PluginGlobals* globals, void* window, int index, bool* refresh);
// A click on the thumbnail: the right button writes the memory-dots page,
// the control key re-renders the tagged presets of a folder, a plain click
// recalls the dot shown (the 32-bit module recalls on every click).
void OnDotThumbnailClick(PluginGlobals* globals, void* window, bool* refresh);

// The opening settings go into the first dot that is not kept, whose
// thumbnail is then shown; nothing when all are kept.
void StoreOpeningSettingsInDot(void* dialog, PluginGlobals* globals);

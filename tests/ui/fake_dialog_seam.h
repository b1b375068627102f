// A recording stand-in for the window system behind ui/dialog_seam.h: it
// keeps the controls' texts, list items and selections, enable states, the
// keyboard focus, timers, capture, posted messages, cursors and every
// drawing call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialog_seam.h"

struct FakeDraw {
  std::string what;  // "bitmap", "fill", "lines", "text", "clip", "unclip"
  int id;            // bitmap id, colour for fills and lines
  SkinRect rect;     // bitmaps: the point in left, top; clip below
  bool clipped;
  SkinRect clip;
  std::string text;
  std::vector<SkinPoint> points;
};

constexpr int kFakeNoFocus = -1;
constexpr int kFakeDialogFocus = 0;

struct FakeDialog {
  std::map<int, std::string> texts;
  std::map<int, std::vector<std::string>> listItems;
  std::map<int, int> listSelection;
  std::map<int, bool> enabled;
  // The control with the keyboard focus: kFakeNoFocus for none, kFakeDialogFocus for the dialog itself.
  int focus = kFakeNoFocus;
  std::map<int, int> icons;
  std::map<int, SkinRect> placed;
  int clientWidth = 0, clientHeight = 0;
  int endResult = 0;
  bool captured = false;
  int releases = 0;
  std::vector<std::pair<uintptr_t, intptr_t>> postedMoves;
  std::vector<int> postedCommands;
  std::set<int> timers;
  int timerStarts = 0;
  std::vector<DialogCursor> cursors;
  std::vector<FakeDraw> draws;
  int drawingContexts = 0;  // open ones
  // An edit box's text change notifies the dialog as the system does.
  bool notifyEdits = true;
  // The capture change the system sends when the capture is released, or
  // taken again by the dialog that holds it.
  bool sendCaptureChanged = true;
  // What reaches the main dialog while the ownerless info picture runs its loop.
  std::function<void()> whileInfoBoxRuns;
};

FakeDialog& Fake();
void ResetFake();
// The dialog handle the tests pass.
void* FakeDialogWindow();
// What the dialog shows for a list: its selected item's text, "" for none.
std::string FakeSelectedItem(int listId);
// The x of the last slider thumb drawn for a slider's rectangle.
int FakeLastThumbX(int top);

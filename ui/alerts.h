// Small modal messages and the about box.
#pragma once

struct PluginGlobals;

// The refusals at Start: a host without advanceState, a multichannel image.
enum RefusalKind { RefusalNoAdvanceState = 2, RefusalMultichannel = 3 };
void ShowRefusalAlert(RefusalKind kind);
void ShowNotEnoughMemoryAlert();
void ShowAboutBox();

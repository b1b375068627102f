// Small modal messages and the about box.
#pragma once

struct PluginGlobals;

// Runs one of the module's alert templates without an owner; a template the
// module does not carry shows nothing, and the caller goes on as after it.
void ShowAlertDialog(const char* templateName);

// The refusals at Start: a host without advanceState (REFUSAL2), a
// multichannel image (REFUSAL3).
enum RefusalKind { RefusalNoAdvanceState = 2, RefusalMultichannel = 3 };
void ShowRefusalAlert(RefusalKind kind);
void ShowNotEnoughMemoryAlert();
void ShowAboutBox();

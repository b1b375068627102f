// The host's parameters handle as the dispatcher sees it.
#pragma once

struct PluginGlobals;

// Creates and defaults the block when the host's parameters handle is empty
// (-108 when it cannot be created) and locks it for the current call.
void EnsureParameterBlock(PluginGlobals* globals);

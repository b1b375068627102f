// The plug-in driven in-process through the substitute host, and a run
// stopped inside Start with its buffers allocated: where the dialog renders
// its previews and starts its exports. Shared by tests and benchmarks.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "records/plugin_records.h"
#include "core/selector_dispatch.h"
#include "host/host_session.h"
#include "tests/support/scratch_folder.h"

inline void QB_HOSTCALL PluginEntryInProcess(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  DispatchSelector(selector, parameterBlock, data, result);
}

// One selector call as the host makes it; returns the plug-in's result.
inline int16_t CallSelectorInSession(HostSession& session, int16_t selector) {
  PrepareFilterRecord(session);
  SetActiveHostSession(&session);
  int16_t result = 0;
  PluginEntryInProcess(selector, &session.record, &session.data, &result);
  return result;
}

// Runs Prepare and Start on the open document and hands back the plug-in's
// globals as a dialog sees them: the parameters at hand, the result written
// into *result, the session active for the host's procedures. None when
// either selector failed.
inline PluginGlobals* StopInsideStart(HostSession& session, int16_t* result) {
  for (int16_t selector : {int16_t(SelectorPrepare), int16_t(SelectorStart)}) {
    if (CallSelectorInSession(session, selector) != noErr) return nullptr;
  }
  auto* globals =
      reinterpret_cast<PluginGlobals*>(FindSessionHandle(session, reinterpret_cast<Handle>(session.data))->data);
  globals->result = result;
  globals->parameterBlock =
      reinterpret_cast<ParameterBlock*>(FindSessionHandle(session, session.record.parameters)->data);
  SetActiveHostSession(&session);
  return globals;
}

// A host image of the mode filled with a fixed pattern (floats in 0..1 for
// the 32-bit modes).
HostImage PatternImage(int32_t width, int32_t height, int16_t mode);

// The image as an editable layer: a transparency plane after its colour
// planes, with a pattern of its own in the image's sample range.
HostImage WithTransparencyPlane(const HostImage& image);

// A document opened in a session of its own and stopped inside Start, with a
// scratch folder as the temporary folder for the length of the run.
struct StartedRun {
  ScratchFolder scratch;
  HostSession session;
  PluginGlobals* globals = nullptr;  // none when Prepare or Start failed
  int16_t result = 0;

  StartedRun(const HostImage& image, Rect filterRect);
  // The document as a layer of that transparency, with a selection (one
  // byte a pixel) when one is given.
  StartedRun(const HostImage& image, Rect filterRect, LayerTransparency transparency,
             std::vector<uint8_t> selection = {});
  ~StartedRun();
  StartedRun(const StartedRun&) = delete;
  StartedRun& operator=(const StartedRun&) = delete;
  ParameterBlock* Block() { return globals->parameterBlock; }
  // The host offers a colour profile of these bytes.
  void OfferHostProfile(const char* bytes, int32_t size);
};

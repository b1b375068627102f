// One application of a filter through the selector protocol, as an image
// editor runs it.
#include "host/host_session.h"

#include <utility>

namespace {

OSErr CallSelector(HostSession& s, int16_t selector) {
  int16_t result = noErr;
  // The plug-in writes its result through the last pointer; it starts as noErr, so an entry that
  // never sets it counts as success.
  s.entry(selector, &s.record, &s.data, &result);
  return result;
}

bool AllRectsEmpty(const FilterRecord& r) {
  auto empty = [](const Rect& rect) { return rect.bottom <= rect.top || rect.right <= rect.left; };
  return empty(r.inRect) && empty(r.outRect) && empty(r.maskRect);
}

// Runs the selectors of one application; returns false at the first failure.
bool RunSelectors(HostSession& s, bool withParameters, FilterRunOutcome& outcome) {
  // Each call records its selector and result in outcome, so after a failure outcome names the
  // selector that failed.
  auto call = [&](int16_t selector) {
    outcome.result = CallSelector(s, selector);
    outcome.selector = selector;
    return outcome.result == noErr;
  };
  if (withParameters && !call(filterSelectorParameters)) return false;
  if (!call(filterSelectorPrepare) || !call(filterSelectorStart)) return false;
  // A plug-in that renders in Continue without advanceState gets each
  // requested tile here; one that calls advanceState gets the same tiles again.
  for (int32_t calls = 0;; ++calls) {
    // Output left pending from Start or the last Continue is written into the document before the
    // requested rects are examined.
    CommitPendingOutput(s);
    // Empty in, out and mask rects mean the plug-in asks for nothing more.
    if (AllRectsEmpty(s.record)) break;
    // The cap stops a plug-in whose rects never empty from looping forever.
    if (calls >= s.continueLimit) {
      outcome.hostError = "the filter still requested tiles after " + std::to_string(calls) + " Continue calls";
      return false;
    }
    OSErr delivered = DeliverRequestedTiles(s);
    if (delivered != noErr) {
      outcome.hostError =
          "the filter requested tiles the host cannot deliver (error " + std::to_string(delivered) + ")";
      outcome.result = delivered;
      return false;
    }
    if (!call(filterSelectorContinue)) return false;
  }
  // Finish is reached only after the Continue loop has ended normally.
  return call(filterSelectorFinish);
}

}  // namespace

void OpenHostDocument(HostSession& s, HostImage image, PluginEntryProc entry) {
  s.entry = entry;
  s.result = image;
  // result is a copy and source takes the moved image, so both start equal.
  s.source = std::move(image);
  s.selection.clear();
  // The filter covers the whole image, and there is no selection.
  s.filterRect = Rect{0, 0, static_cast<int16_t>(s.source.height), static_cast<int16_t>(s.source.width)};
}

void PrepareFilterRecord(HostSession& s) {
  FilterRecord& r = s.record;
  Handle parameters = r.parameters;  // the plug-in's settings live on across runs
  r = FilterRecord{};
  r.parameters = parameters;
  r.serialNumber = 1;
  r.imageSize = Point{static_cast<int16_t>(s.source.height), static_cast<int16_t>(s.source.width)};
  r.wholeSize = r.imageSize;
  r.planes = s.source.planes;
  r.filterRect = s.filterRect;
  r.background = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  r.backColor[0] = r.backColor[1] = r.backColor[2] = 255;
  r.haveMask = s.selection.empty() ? 0 : 1;
  r.autoMask = r.haveMask;
  r.hostSig = s.hostSig;
  r.imageMode = s.source.imageMode;
  r.depth = s.source.depth;
  // 72 dpi in 16.16 fixed point, as inputRate below is 1.0.
  r.imageHRes = r.imageVRes = 72 << 16;
  s.platform.hwnd = s.hostWindow;
  r.platformData = &s.platform;
  r.filterCase = r.haveMask ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection;
  if (s.transparency == LayerTransparency::Editable) {
    r.filterCase = r.haveMask ? filterCaseEditableTransparencyWithSelection : filterCaseEditableTransparencyNoSelection;
    r.inLayerPlanes = r.outLayerPlanes = static_cast<int16_t>(r.planes - 1);
    r.inTransparencyMask = r.outTransparencyMask = 1;
  } else if (s.transparency == LayerTransparency::Protected) {
    r.filterCase =
        r.haveMask ? filterCaseProtectedTransparencyWithSelection : filterCaseProtectedTransparencyNoSelection;
    r.inLayerPlanes = r.outLayerPlanes = r.planes;
  }
  r.dummyPlaneValue = -1;
  r.supportsPadding = 1;
  r.inputPadding = r.outputPadding = r.maskPadding = plugInWantsEdgeReplication;
  r.samplingSupport = hostSupportsIntegralSampling;
  r.inputRate = r.maskRate = 0x10000;
  r.errorString = &s.errorString;
  // The suites and descriptor procedures are filled last, because the reset above cleared the
  // record's pointers to them.
  FillHostSuites(s);
  FillDescriptorProcs(s);
}

FilterRunOutcome RunFilter(HostSession& s, bool withParameters) {
  FilterRunOutcome outcome;
  // The host callbacks find the session through ActiveHostSession, so it is set for the whole run
  // and cleared at the end.
  SetActiveHostSession(&s);
  // Each run starts from the previous run's result, so repeated applications build on one another.
  s.source = s.result;
  s.pending = PendingOutput{};
  s.runStart = std::chrono::steady_clock::now();
  s.barShown = -1;
  s.errorString[0] = 0;
  PrepareFilterRecord(s);
  OfferPlayDescriptor(s);
  bool ok = RunSelectors(s, withParameters, outcome);
  // Whatever the plug-in recorded is taken even from a failed run.
  TakeRecordedDescriptor(s);
  if (ok) {
    outcome.result = noErr;
    // Selector -1 marks success, with no failing selector.
    outcome.selector = -1;
  } else {
    s.pending = PendingOutput{};
    s.result = s.source;  // a failed or cancelled run leaves the document as it was
  }
  EndProgressBar(s, ok);
  SetActiveHostSession(nullptr);
  return outcome;
}

OSErr CallAbout(HostSession& s) {
  SetActiveHostSession(&s);
  // About gets a zeroed record with only the platform data set.
  AboutRecord about{};
  s.platform.hwnd = s.hostWindow;
  about.platformData = &s.platform;
  int16_t result = noErr;
  s.entry(filterSelectorAbout, &about, &s.data, &result);
  SetActiveHostSession(nullptr);
  return result;
}

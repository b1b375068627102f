/*
 * A test filter plug-in entry point. Start creates its globals handle in *data and a parameters
 * handle, reads a replayed overlap value from the descriptor and sets up row 0. Each Continue
 * inverts the current row from inData into outData, then either moves on with advanceState or
 * returns after one row. Finish writes kFakeRecordedOverlap into a new descriptor. gFakeFilterLog
 * holds what the tests check, plus the one-row switch.
 */
#include "tests/host/fake_filter.h"

#include <cstring>

FakeFilterLog gFakeFilterLog;

namespace {

// The plug-in's own state in its data handle: the row being filtered.
struct FakeGlobals {
  int32_t row;
};

// Sets up a one-row rectangle over all planes, unscaled (0x10000 is 1.0 in 16.16 fixed point). The
// mask rectangle stays empty when there is no mask.
void SetRowRects(FilterRecord* r, int32_t row) {
  Rect line = r->filterRect;
  line.top = static_cast<int16_t>(r->filterRect.top + row);
  line.bottom = static_cast<int16_t>(line.top + 1);
  r->inRect = r->outRect = line;
  r->maskRect = r->haveMask ? line : Rect{};
  r->inLoPlane = r->outLoPlane = 0;
  r->inHiPlane = r->outHiPlane = static_cast<int16_t>(r->planes - 1);
  r->inputRate = r->maskRate = 0x10000;
  r->inputPadding = r->outputPadding = r->maskPadding = plugInWantsEdgeReplication;
}

void ClearRects(FilterRecord* r) { r->inRect = r->outRect = r->maskRect = Rect{}; }

// The width comes from outRect. Depths other than 8 and 16 are read as float: 8-bit 200 becomes
// 55, 16-bit values are inverted around 32768, and floats around 1.0.
void InvertRow(const FilterRecord* r) {
  int32_t width = r->outRect.right - r->outRect.left;
  int32_t samples = width * r->planes;
  if (r->depth == 8) {
    auto* in = static_cast<const uint8_t*>(r->inData);
    auto* out = static_cast<uint8_t*>(r->outData);
    for (int32_t i = 0; i < samples; ++i) out[i] = static_cast<uint8_t>(255 - in[i]);
  } else if (r->depth == 16) {
    auto* in = static_cast<const uint16_t*>(r->inData);
    auto* out = static_cast<uint16_t*>(r->outData);
    for (int32_t i = 0; i < samples; ++i) out[i] = static_cast<uint16_t>(32768 - in[i]);
  } else {
    auto* in = static_cast<const float*>(r->inData);
    auto* out = static_cast<float*>(r->outData);
    for (int32_t i = 0; i < samples; ++i) out[i] = 1.0f - in[i];
  }
}

// Only the overlap key is asked for and read. The handle is then disposed and the pointer cleared,
// so RecordParameters will not dispose it again.
void ReadReplay(FilterRecord* r) {
  PIDescriptorParameters* d = r->descriptorParameters;
  if (!d || !d->descriptor) return;
  DescriptorKeyID keys[] = {kFakeOverlapKey, 0};
  PIReadDescriptor reader = d->readDescriptorProcs->openReadDescriptorProc(d->descriptor, keys);
  if (!reader) return;
  DescriptorKeyID key;
  DescriptorTypeID type;
  int32_t flags;
  while (d->readDescriptorProcs->getKeyProc(reader, &key, &type, &flags)) {
    int32_t value = 0;
    if (key == kFakeOverlapKey && d->readDescriptorProcs->getIntegerProc(reader, &value) == noErr)
      gFakeFilterLog.replayedOverlap = value;
  }
  gFakeFilterLog.readerClose = d->readDescriptorProcs->closeReadDescriptorProc(reader);
  r->handleProcs->disposeProc(d->descriptor);
  d->descriptor = nullptr;
}

// The old descriptor is disposed before closeWriteDescriptorProc stores the new handle in
// d->descriptor.
void RecordParameters(FilterRecord* r) {
  PIDescriptorParameters* d = r->descriptorParameters;
  if (!d) return;
  PIWriteDescriptor writer = d->writeDescriptorProcs->openWriteDescriptorProc();
  d->writeDescriptorProcs->putIntegerProc(writer, kFakeOverlapKey, kFakeRecordedOverlap);
  if (d->descriptor) r->handleProcs->disposeProc(d->descriptor);
  d->writeDescriptorProcs->closeWriteDescriptorProc(writer, &d->descriptor);
}

// Renders rows until the end or a failure; without advanceState one row.
OSErr FilterRows(FilterRecord* r, FakeGlobals* g) {
  int32_t height = r->filterRect.bottom - r->filterRect.top;
  // g->row lives in the locked globals, so in one-row mode each Continue resumes where the last
  // one stopped.
  while (g->row < height) {
    if (!r->inData || !r->outData) return filterBadParameters;
    r->progressProc(g->row, height);
    if (r->abortProc()) return userCanceledErr;
    InvertRow(r);
    // After the last row the loop exits without asking for another row, and clearing the
    // rectangles below marks the work as done.
    if (++g->row == height) break;
    SetRowRects(r, g->row);
    if (gFakeFilterLog.continueWithoutAdvanceState || !r->advanceState) return noErr;
    OSErr result = r->advanceState();
    if (result != noErr) return result;
  }
  ClearRects(r);
  return noErr;
}

}  // namespace

void QB_HOSTCALL FakeFilterEntry(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result) {
  // About returns before any handle work, so it needs no handle procs or globals.
  if (selector == filterSelectorAbout) return;
  auto* r = static_cast<FilterRecord*>(parameterBlock);
  HandleProcs* h = r->handleProcs;
  if (!h) {
    *result = errPlugInHostInsufficient;
    return;
  }
  // *data is zero only on the first call; later calls reuse the same globals handle.
  if (*data == 0) {
    Handle globals = h->newProc(sizeof(FakeGlobals));
    if (!globals) {
      *result = memFullErr;
      return;
    }
    *data = reinterpret_cast<intptr_t>(globals);
  }
  auto* g = static_cast<FakeGlobals*>(h->lockProc(reinterpret_cast<Handle>(*data), 0));
  if (!g) {
    *result = memFullErr;
    return;
  }
  switch (selector) {
    case filterSelectorStart:
      // Only a Start that finds parameters already made, such as a repeat run, is counted.
      if (r->parameters) ++gFakeFilterLog.startRuns;
      if (!r->parameters) r->parameters = h->newProc(4);
      ReadReplay(r);
      g->row = 0;
      SetRowRects(r, 0);
      // When it can, Start fetches row 0 itself, so the first Continue has data.
      if (r->advanceState && !gFakeFilterLog.continueWithoutAdvanceState) *result = r->advanceState();
      break;
    case filterSelectorContinue:
      *result = FilterRows(r, g);
      // Failures clear the rectangles so the host is not asked for more tiles.
      if (*result != noErr) ClearRects(r);
      break;
    case filterSelectorFinish:
      RecordParameters(r);
      break;
    default:
      break;
  }
  h->unlockProc(reinterpret_cast<Handle>(*data));
}

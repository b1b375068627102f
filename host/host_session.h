// The substitute host's state across selector calls: the document, the
// selection, the FilterRecord with every suite the plug-in calls, the data
// and parameters handles, the recorded descriptor and what the plug-in did
// (progress, abort tests, displayPixels), with failure injection for tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/descriptor_text.h"
#include "host/host_image.h"
#include "sdk/host_interface.h"

// Host services a test can take away or make fail.
struct HostFailures {
  bool failHandleNew = false;
  bool failHandleLock = false;
  bool failBufferAllocate = false;
  bool failBufferLock = false;
  bool noBufferProcs = false;
  bool noHandleProcs = false;
  bool noAdvanceState = false;
  bool noDisplayPixels = false;
  bool noDescriptorProcs = false;
  int32_t advanceStateErrorAfter = -1;  // calls that succeed before advanceState fails; -1 never
  OSErr advanceStateError = memFullErr;
  int32_t advanceStateFailures = -1;  // how many calls fail from then on; -1 every one
  int32_t abortAfter = -1;            // abort tests answered "no" before the first "yes"; -1 never
};

struct ProgressCall {
  int32_t done;
  int32_t total;
};

// One displayPixels call: its arguments, the pixel map fields and the bytes
// of the source rectangle (rows of width x colBytes bytes).
struct DisplayPixelsCall {
  VRect srcRect;
  int32_t dstRow;
  int32_t dstCol;
  PSPixelMap map;
  std::vector<uint8_t> pixels;
};

// What every byte of a fresh handle or buffer (and of the part a handle
// grows by) holds. An editor promises no zeroes, so neither does this host:
// a plug-in that reads memory it never wrote shows it.
constexpr uint8_t kFreshHostMemoryByte = 0xAB;

// A handle or buffer the host gave out. The data pointer comes first, so
// the token also reads as a pointer to its master pointer.
struct SessionBlock {
  uint8_t* data = nullptr;
  int32_t size = 0;
  int32_t locks = 0;
};

// The out buffer handed to the plug-in, committed into the result before the
// next delivery and after every selector.
struct PendingOutput {
  bool active = false;
  Rect rect{};
  int16_t loPlane = 0;
  int16_t hiPlane = 0;
};

// An open reader over a replayed descriptor.
struct DescriptorReader {
  HostDescriptor entries;
  size_t next = 0;
  DescriptorKeyID* keys = nullptr;  // the plug-in's key list; read keys become 'null'
};

// The document as a flat image (filter cases 1 and 2) or as a layer with
// transparency (cases 4 to 7). An editable layer's image carries its
// transparency as its last plane, after the colour planes, and the plug-in
// may write it; a protected layer's transparency stays with the host (in the
// image's alpha, if anywhere) and the plug-in sees the colour planes only.
enum class LayerTransparency : int8_t { None, Editable, Protected };

struct HostSession {
  PluginEntryProc entry = nullptr;
  HostImage source;                // the document as the run found it
  HostImage result;                // the document the run writes
  std::vector<uint8_t> selection;  // 8-bit selection mask, empty when none
  LayerTransparency transparency = LayerTransparency::None;
  Rect filterRect{};
  uint32_t hostSig = FourCharCode("8BIM");
  int16_t playInfo = plugInDialogDontDisplay;
  HostFailures failures;
  bool showProgressBar = false;     // the command line's bar on stderr
  intptr_t hostWindow = 0;          // the window that owns the plug-in's dialogs (HWND), 0 none
  int32_t continueLimit = 1 << 20;  // Continue calls before the host gives up

  // What the host hands over, kept in place across calls.
  FilterRecord record{};
  BufferProcs bufferProcs{};
  HandleProcs handleProcs{};
  PlatformData platform{};
  PIDescriptorParameters descriptorParameters{};
  ReadDescriptorProcs readProcs{};
  WriteDescriptorProcs writeProcs{};
  Str255 errorString{};
  intptr_t data = 0;  // the plug-in's data slot, 0 before the first call

  Handle offeredDescriptor = nullptr;  // the handle put in at Start, to tell a new recording from it
  HostDescriptor playDescriptor;       // replayed at Start when hasPlayDescriptor
  bool hasPlayDescriptor = false;
  HostDescriptor recordedDescriptor;  // what the plug-in recorded at Finish
  bool hasRecordedDescriptor = false;

  std::vector<uint8_t> inBuffer;
  std::vector<uint8_t> outBuffer;
  std::vector<uint8_t> maskBuffer;
  PendingOutput pending;

  std::vector<ProgressCall> progressCalls;
  std::vector<DisplayPixelsCall> displayCalls;  // kept while keepDisplayCalls
  bool keepDisplayCalls = true;                 // a dialog's many previews are only counted
  int32_t displayPixelsCount = 0;
  // Draws the rows of a displayPixels call into the device context the
  // plug-in gave (the dialog host sets it); null: nothing is drawn.
  void (*drawOnDevice)(void* context, int32_t dstRow, int32_t dstCol, int32_t width, int32_t height,
                       const std::vector<uint8_t>& bgrRows) = nullptr;
  // Whether the user has asked to stop, asked at each abort test (the dialog
  // host sets it); null: nobody can.
  bool (*userAsksToStop)() = nullptr;
  int32_t abortCalls = 0;
  int32_t advanceStateCalls = 0;
  int32_t badDisposes = 0;  // handles or buffers disposed that the host never gave
  std::chrono::steady_clock::time_point runStart;
  int32_t barShown = -1;  // last percentage drawn, -1 none

  std::map<void*, std::unique_ptr<SessionBlock>> handles;
  std::map<void*, std::unique_ptr<SessionBlock>> buffers;
  std::vector<std::unique_ptr<DescriptorReader>> readers;
  std::vector<std::unique_ptr<HostDescriptor>> writers;

  HostSession() = default;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;
  ~HostSession();
};

// How a run ended: the first non-zero selector result, or a host failure.
struct FilterRunOutcome {
  OSErr result = noErr;
  int16_t selector = -1;  // the selector that returned `result`
  std::string hostError;  // set when the host itself gave up
};

// Puts the image in the session as its document, filtering the whole image.
// The session keeps two copies: the document as the run found it and the
// one the run writes; a caller done with its image moves it in.
void OpenHostDocument(HostSession& session, HostImage image, PluginEntryProc entry);

// One application of the filter: Parameters (when asked), Prepare, Start,
// Continue while any rectangle is requested, Finish. The result becomes
// the document of the next run.
FilterRunOutcome RunFilter(HostSession& session, bool withParameters);

// Calls About with an AboutRecord.
OSErr CallAbout(HostSession& session);

// The tile protocol, also used directly by tests: advanceState's work with
// the session as the active one.
OSErr DeliverRequestedTiles(HostSession& session);
void CommitPendingOutput(HostSession& session);

// Handles and buffers still given out.
size_t CountLiveHandles(const HostSession& session);
size_t CountLiveBuffers(const HostSession& session);

// Procedures with the session as their context (they take none from the
// plug-in): set while a selector runs.
HostSession* ActiveHostSession();
void SetActiveHostSession(HostSession* session);

// Ends the command line's bar, when one is shown: full for a completed run,
// where it stopped otherwise.
void EndProgressBar(HostSession& session, bool completed);

// Builds the FilterRecord and its suites from the session's state.
void PrepareFilterRecord(HostSession& session);

// The procedure tables of the host's suites (host_suites.cpp, host_descriptor_procs.cpp).
void FillHostSuites(HostSession& session);
void FillDescriptorProcs(HostSession& session);
Handle NewSessionHandle(HostSession& session, int32_t size);
SessionBlock* FindSessionHandle(HostSession& session, Handle handle);
void DisposeSessionHandle(HostSession& session, Handle handle);
// Puts the descriptor to replay into a new handle for Start, and takes back
// the one recorded at Finish.
void OfferPlayDescriptor(HostSession& session);
void TakeRecordedDescriptor(HostSession& session);

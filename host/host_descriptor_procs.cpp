// The host's descriptor procedures: the descriptor it replays at Start is
// read through the read procedures, and the one the plug-in writes at
// Finish is recorded through the write procedures. A descriptor handle holds
// the descriptor in qbhost's text form.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/host_session.h"

namespace {

// Written over each slot in the plug-in's key array once GetKey has returned that key, so
// CloseReader can tell which asked-for keys never appeared.
constexpr uint32_t kNullKey = FourCharCode("null");

// A read token is the address of its DescriptorReader in s.readers, so lookup is a linear search
// by pointer; a closed or never-opened token gives null.
DescriptorReader* FindReader(HostSession& s, PIReadDescriptor token) {
  for (auto& reader : s.readers)
    if (reinterpret_cast<PIReadDescriptor>(reader.get()) == token) return reader.get();
  return nullptr;
}

HostDescriptor* FindWriter(HostSession& s, PIWriteDescriptor token) {
  for (auto& writer : s.writers)
    if (reinterpret_cast<PIWriteDescriptor>(writer.get()) == token) return writer.get();
  return nullptr;
}

// The entry getKeyProc returned last.
const DescriptorEntry* CurrentEntry(PIReadDescriptor token) {
  DescriptorReader* reader = FindReader(*ActiveHostSession(), token);
  // next counts the entries already handed out, so next - 1 is the one GetKey just returned;
  // before the first GetKey (next 0) no value can be read.
  if (!reader || reader->next == 0) return nullptr;
  return &reader->entries[reader->next - 1];
}

// False when the handle is not one of the session's or its text does not parse; the parse message
// is dropped.
bool ReadHandleText(HostSession& s, Handle handle, HostDescriptor& descriptor) {
  SessionBlock* block = FindSessionHandle(s, handle);
  if (!block) return false;
  std::string text(reinterpret_cast<const char*>(block->data), static_cast<size_t>(block->size));
  std::string error;
  return ParseDescriptorText(text, descriptor, error);
}

// The handle is sized exactly to the formatted text, with no terminating zero; null when no handle
// can be made.
Handle WriteHandleText(HostSession& s, const HostDescriptor& descriptor) {
  std::string text = FormatDescriptorText(descriptor);
  Handle handle = NewSessionHandle(s, static_cast<int32_t>(text.size()));
  if (handle) std::memcpy(FindSessionHandle(s, handle)->data, text.data(), text.size());
  return handle;
}

PIReadDescriptor QB_HOSTCALL OpenReader(PIDescriptorHandle descriptor, DescriptorKeyIDArray keys) {
  HostSession& s = *ActiveHostSession();
  auto reader = std::make_unique<DescriptorReader>();
  // A null handle or unparsable text yields a null token, and the reader just built is freed on
  // return.
  if (!descriptor || !ReadHandleText(s, descriptor, reader->entries)) return nullptr;
  // Only the pointer to the plug-in's key array is kept, because GetKey writes into that array.
  reader->keys = keys;
  s.readers.push_back(std::move(reader));
  // The token is the reader's address, which stays put as the vector grows because each reader is
  // held through a unique_ptr.
  return reinterpret_cast<PIReadDescriptor>(s.readers.back().get());
}

// -1715 when a key the plug-in asked for was not in the descriptor.
OSErr QB_HOSTCALL CloseReader(PIReadDescriptor token) {
  HostSession& s = *ActiveHostSession();
  auto it = std::find_if(s.readers.begin(), s.readers.end(), [token](const std::unique_ptr<DescriptorReader>& r) {
    return reinterpret_cast<PIReadDescriptor>(r.get()) == token;
  });
  if (it == s.readers.end()) return paramErr;
  OSErr result = noErr;
  // Any slot of the zero-terminated array not yet overwritten was never delivered: keys {A, B, 0}
  // with only A read leave {null, B, 0}, and the close reports the missing parameter.
  if ((*it)->keys)
    for (DescriptorKeyID* key = (*it)->keys; *key != 0; ++key)
      if (*key != kNullKey) result = errMissingParameter;
  // The reader is destroyed whatever the result, so the token is dead after this call.
  s.readers.erase(it);
  return result;
}

Boolean QB_HOSTCALL GetKey(PIReadDescriptor token, DescriptorKeyID* key, DescriptorTypeID* type, int32_t* flags) {
  DescriptorReader* reader = FindReader(*ActiveHostSession(), token);
  // False once every entry has been handed out, which is how the plug-in's read loop ends.
  if (!reader || reader->next >= reader->entries.size()) return false;
  // next moves past the entry before any value getter runs, which is why CurrentEntry looks one
  // back.
  const DescriptorEntry& entry = reader->entries[reader->next++];
  if (key) *key = entry.key;
  if (type) *type = entry.type;
  if (flags) *flags = 0;
  // Every matching slot is overwritten, so a key listed twice is satisfied by one delivery.
  if (reader->keys)
    for (DescriptorKeyID* k = reader->keys; *k != 0; ++k)
      if (*k == entry.key) *k = kNullKey;
  return true;
}

OSErr QB_HOSTCALL GetInteger(PIReadDescriptor token, int32_t* data) {
  const DescriptorEntry* entry = CurrentEntry(token);
  if (!entry || !data) return paramErr;
  // Longs and booleans come back as stored; a double is rounded half away from zero and pinned to
  // the int32 range, so 2.5 gives 3 and 3e9 gives 2147483647.
  if (entry->type == FourCharCode("long") || entry->type == FourCharCode("bool")) {
    *data = entry->integer;
  } else if (entry->type == FourCharCode("doub")) {
    *data = static_cast<int32_t>(std::max(-2147483648.0, std::min(2147483647.0, std::round(entry->number))));
  } else {
    return paramErr;
  }
  return noErr;
}

OSErr QB_HOSTCALL GetPinnedInteger(PIReadDescriptor token, int32_t min, int32_t max, int32_t* data) {
  OSErr result = GetInteger(token, data);
  // The pin applies only after a successful read; on failure *data is left untouched.
  if (result == noErr) *data = std::max(min, std::min(max, *data));
  return result;
}

OSErr QB_HOSTCALL GetFloat(PIReadDescriptor token, double* data) {
  const DescriptorEntry* entry = CurrentEntry(token);
  if (!entry || !data) return paramErr;
  // A long widens to double without loss; any other type, bool included, is refused.
  if (entry->type == FourCharCode("doub")) {
    *data = entry->number;
  } else if (entry->type == FourCharCode("long")) {
    *data = entry->integer;
  } else {
    return paramErr;
  }
  return noErr;
}

OSErr QB_HOSTCALL GetBoolean(PIReadDescriptor token, Boolean* data) {
  const DescriptorEntry* entry = CurrentEntry(token);
  // A long is accepted as a boolean, any non-zero value counting as true.
  if (!entry || !data || (entry->type != FourCharCode("bool") && entry->type != FourCharCode("long"))) return paramErr;
  *data = entry->integer != 0;
  return noErr;
}

OSErr QB_HOSTCALL GetEnumerated(PIReadDescriptor token, DescriptorEnumID* data) {
  const DescriptorEntry* entry = CurrentEntry(token);
  // Only the value is returned; the stored enumType is not compared with anything.
  if (!entry || !data || entry->type != FourCharCode("enum")) return paramErr;
  *data = entry->enumValue;
  return noErr;
}

PIWriteDescriptor QB_HOSTCALL OpenWriter() {
  HostSession& s = *ActiveHostSession();
  s.writers.push_back(std::make_unique<HostDescriptor>());
  return reinterpret_cast<PIWriteDescriptor>(s.writers.back().get());
}

OSErr QB_HOSTCALL CloseWriter(PIWriteDescriptor token, PIDescriptorHandle* newDescriptor) {
  HostSession& s = *ActiveHostSession();
  auto it = std::find_if(s.writers.begin(), s.writers.end(), [token](const std::unique_ptr<HostDescriptor>& w) {
    return reinterpret_cast<PIWriteDescriptor>(w.get()) == token;
  });
  if (it == s.writers.end()) return paramErr;
  Handle handle = WriteHandleText(s, **it);
  // The writer is erased even when no handle could be made, so after memFullErr the token is
  // already dead.
  s.writers.erase(it);
  if (!handle) return memFullErr;
  // With no result pointer the call still returns noErr, and the new handle is disposed at once.
  if (newDescriptor) {
    *newDescriptor = handle;
  } else {
    DisposeSessionHandle(s, handle);
  }
  return noErr;
}

OSErr Put(PIWriteDescriptor token, const DescriptorEntry& entry) {
  HostDescriptor* writer = FindWriter(*ActiveHostSession(), token);
  if (!writer) return paramErr;
  PutDescriptorEntry(*writer, entry);
  return noErr;
}

OSErr QB_HOSTCALL PutInteger(PIWriteDescriptor token, DescriptorKeyID key, int32_t data) {
  DescriptorEntry entry;
  entry.key = key;
  entry.type = FourCharCode("long");
  entry.integer = data;
  return Put(token, entry);
}

OSErr QB_HOSTCALL PutFloat(PIWriteDescriptor token, DescriptorKeyID key, const double* data) {
  // A null pointer, NaN or an infinity is refused with paramErr, and nothing is stored.
  if (!data || !std::isfinite(*data)) return paramErr;
  DescriptorEntry entry;
  entry.key = key;
  entry.type = FourCharCode("doub");
  entry.number = *data;
  return Put(token, entry);
}

OSErr QB_HOSTCALL PutBoolean(PIWriteDescriptor token, DescriptorKeyID key, Boolean data) {
  DescriptorEntry entry;
  entry.key = key;
  entry.type = FourCharCode("bool");
  entry.integer = data ? 1 : 0;
  return Put(token, entry);
}

OSErr QB_HOSTCALL PutEnumerated(PIWriteDescriptor token, DescriptorKeyID key, DescriptorTypeID type,
                                DescriptorEnumID value) {
  DescriptorEntry entry;
  entry.key = key;
  entry.type = FourCharCode("enum");
  entry.enumType = type;
  entry.enumValue = value;
  return Put(token, entry);
}

}  // namespace

// The structs are zeroed first, so any proc not set here is null; this must run after the record
// is reset, since it points record.descriptorParameters at the session's block.
void FillDescriptorProcs(HostSession& s) {
  s.readProcs = ReadDescriptorProcs{};
  s.readProcs.readDescriptorProcsVersion = kCurrentReadDescriptorProcsVersion;
  s.readProcs.numReadDescriptorProcs = kCurrentReadDescriptorProcsCount;
  s.readProcs.openReadDescriptorProc = OpenReader;
  s.readProcs.closeReadDescriptorProc = CloseReader;
  s.readProcs.getKeyProc = GetKey;
  s.readProcs.getIntegerProc = GetInteger;
  s.readProcs.getFloatProc = GetFloat;
  s.readProcs.getBooleanProc = GetBoolean;
  s.readProcs.getEnumeratedProc = GetEnumerated;
  s.readProcs.getPinnedIntegerProc = GetPinnedInteger;

  s.writeProcs = WriteDescriptorProcs{};
  s.writeProcs.writeDescriptorProcsVersion = kCurrentWriteDescriptorProcsVersion;
  s.writeProcs.numWriteDescriptorProcs = kCurrentWriteDescriptorProcsCount;
  s.writeProcs.openWriteDescriptorProc = OpenWriter;
  s.writeProcs.closeWriteDescriptorProc = CloseWriter;
  s.writeProcs.putIntegerProc = PutInteger;
  s.writeProcs.putFloatProc = PutFloat;
  s.writeProcs.putBooleanProc = PutBoolean;
  s.writeProcs.putEnumeratedProc = PutEnumerated;

  s.descriptorParameters.descriptorParametersVersion = kCurrentDescriptorParametersVersion;
  s.descriptorParameters.playInfo = s.playInfo;
  s.descriptorParameters.recordInfo = plugInDialogOptional;
  s.descriptorParameters.readDescriptorProcs = &s.readProcs;
  s.descriptorParameters.writeDescriptorProcs = &s.writeProcs;
  // With failures.noDescriptorProcs set, the plug-in sees no descriptor support, although the
  // tables above are still filled.
  s.record.descriptorParameters = s.failures.noDescriptorProcs ? nullptr : &s.descriptorParameters;
}

void OfferPlayDescriptor(HostSession& s) {
  if (s.descriptorParameters.descriptor) DisposeSessionHandle(s, s.descriptorParameters.descriptor);
  s.descriptorParameters.descriptor = nullptr;
  // An explicit play descriptor wins; otherwise whatever the plug-in recorded on an earlier run is
  // replayed; otherwise none is offered.
  const HostDescriptor* play = s.hasPlayDescriptor       ? &s.playDescriptor
                               : s.hasRecordedDescriptor ? &s.recordedDescriptor
                                                         : nullptr;
  if (play) s.descriptorParameters.descriptor = WriteHandleText(s, *play);
  // Remembered so that TakeRecordedDescriptor can tell a handle the plug-in put in place from the
  // one it was given.
  s.offeredDescriptor = s.descriptorParameters.descriptor;
}

void TakeRecordedDescriptor(HostSession& s) {
  Handle handle = s.descriptorParameters.descriptor;
  if (!handle) return;
  HostDescriptor recorded;
  // Only a replaced handle that parses becomes the recording; an unchanged or unreadable handle
  // keeps the earlier recording.
  if (handle != s.offeredDescriptor && ReadHandleText(s, handle, recorded)) {
    s.recordedDescriptor.swap(recorded);
    s.hasRecordedDescriptor = true;
  }
  // Disposed in every case, so no descriptor stays in the parameter block between runs.
  DisposeSessionHandle(s, handle);
  s.descriptorParameters.descriptor = nullptr;
  s.offeredDescriptor = nullptr;
}

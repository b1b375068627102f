// The host's colour profile, locked for reading and never read past its
// handle, whatever size the filter record states.
#pragma once
#include <cstdint>

struct FilterRecord;

struct HostProfile {
  const uint8_t* data;
  int32_t size;
};

// An empty profile when the host offers none or it cannot be locked.
HostProfile LockHostProfile(const FilterRecord* record);
void UnlockHostProfile(const FilterRecord* record, const HostProfile* profile);

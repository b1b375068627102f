/*
 * Locks the host's colour-profile handle for reading and reports its bytes with a size no larger
 * than the handle's own size, when that size is positive. UnlockHostProfile unlocks only when the
 * lock returned data.
 */
#include "files/host_profile.h"

#include <algorithm>

#include "sdk/host_kit.h"

HostProfile LockHostProfile(const FilterRecord* record) {
  HostProfile profile{nullptr, 0};
  if (!record || record->iCCprofileSize <= 0 || !record->canUseICCProfiles || !record->iCCprofileData) return profile;
  int32_t size = record->iCCprofileSize;
  const int32_t handleSize = HostGetHandleSize(record->handleProcs, record->iCCprofileData);
  if (handleSize > 0) size = std::min(size, handleSize);
  profile.data = static_cast<const uint8_t*>(HostLockHandle(record->handleProcs, record->iCCprofileData, false));
  profile.size = profile.data ? size : 0;
  return profile;
}

void UnlockHostProfile(const FilterRecord* record, const HostProfile* profile) {
  if (profile->data) HostUnlockHandle(record->handleProcs, record->iCCprofileData);
}

// Calls of host procedures: advanceState goes through CallHostProc.
#pragma once

#include <cstdint>

#include "sdk/host_interface.h"

typedef OSErr(QB_HOSTCALL* HostProcTwoInts)(int32_t, int32_t);
OSErr CallHostProc(AdvanceStateProc proc);
// Passes two integers through to the procedure.
OSErr CallHostProcWithInts(HostProcTwoInts proc, int32_t a, int32_t b);
// Calls the procedure as CallHostProc does.
OSErr CallHostProcDirect(AdvanceStateProc proc);

/*
 * Thin wrappers that call host procedure pointers and return their OSErr unchanged.
 */
#include "sdk/host_calls.h"

OSErr CallHostProc(AdvanceStateProc proc) { return proc(); }
OSErr CallHostProcWithInts(HostProcTwoInts proc, int32_t a, int32_t b) { return proc(a, b); }
OSErr CallHostProcDirect(AdvanceStateProc proc) { return CallHostProc(proc); }

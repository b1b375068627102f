#!/usr/bin/env bash
# Under Wine: the dialogs' device-context routines (tests/win/dc_routines_probe.cpp):
# a Windows bitmap file read into an image, scaled to a width, a region halved.
set -euo pipefail

probe=$QB_WIN64/tests/win/dc_routines_probe.exe
[[ -f $probe ]] || { echo "missing $probe: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
win=$(echo "Z:$QB_CHECK_OUT" | tr / '\\')
"$QB_WINE" "$probe" "$win" | tr -d '\r' | tee "$QB_CHECK_OUT/probe.out"
grep -qx "dc_routines_probe: ok" "$QB_CHECK_OUT/probe.out"

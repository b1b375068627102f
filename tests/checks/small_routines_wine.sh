#!/usr/bin/env bash
# Under Wine: the dialog's small window routines (tests/win/small_routines_probe.cpp):
# a caption clipped to its label, the toggle and swatch colours, the
# resolution, module cursors, a radio group and an extended drop-down list.
set -euo pipefail

probe=$QB_WIN64/tests/win/small_routines_probe.exe
[[ -f $probe ]] || { echo "missing $probe: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
"$QB_WINE" "$probe" | tr -d '\r' | tee "$QB_CHECK_OUT/probe.out"
grep -qx "small_routines_probe: ok" "$QB_CHECK_OUT/probe.out"

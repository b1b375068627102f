#!/usr/bin/env bash
# Under Wine: the 32-bit module's bitmap-button painter, built for 64 bits
# (tests/win/bitmap_button_probe.cpp): each state of a button painted into a
# memory context and compared pixel by pixel.
set -euo pipefail

probe=$QB_WIN64/tests/win/bitmap_button_probe.exe
[[ -f $probe ]] || { echo "missing $probe: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
"$QB_WINE" "$probe" | tr -d '\r' | tee "$QB_CHECK_OUT/probe.out"
grep -qx "bitmap_button_probe: ok" "$QB_CHECK_OUT/probe.out"

#!/usr/bin/env bash
# Under Wine: Enter and Escape in the about box, the info picture and the PSD
# size dialog, each alone and beside another (tests/win/small_dialog_keys_probe.cpp).
set -euo pipefail

probe=$QB_WIN64/tests/win/small_dialog_keys_probe.exe
[[ -f $probe ]] || { echo "missing $probe: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
"$QB_WINE" "$probe" | tr -d '\r' | tee "$QB_CHECK_OUT/probe.out"
grep -qx "small_dialog_keys_probe: ok" "$QB_CHECK_OUT/probe.out"

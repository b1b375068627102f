#!/usr/bin/env bash
# Under Wine: the temporary folder of the state files as Windows reports it,
# and "C:\Windows\Temp\" when it reports none (tests/win/temp_folder_probe.cpp).
set -euo pipefail

probe=$QB_WIN64/tests/win/temp_folder_probe.exe
[[ -f $probe ]] || { echo "missing $probe: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
"$QB_WINE" "$probe" | tr -d '\r' | tee "$QB_CHECK_OUT/probe.out"
grep -qx "temp_folder_probe: ok" "$QB_CHECK_OUT/probe.out"

#!/usr/bin/env bash
# qbhost.exe's progress bar in a run that ends with OK in the dialog, under
# Wine and Xvfb. The plug-in tells the host of row 0 and of every 32nd row,
# so over 64 rows the host hears of rows 0 and 32 of 65: the bar shows 0 %
# and 49 %, and the end of the run fills it.
set -euo pipefail

input=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_progress_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

# The bar appears once the run has taken half a second: the dialog is open longer.
forget_state
run ok 0 --rect 0,0,480,64 <<EOF
wait 600
key enter
EOF
frames=$(tr '\r' '\n' <"$out/ok.err" | sed -n 's/^\[[#-]*\] *\([0-9]*\)%$/\1/p' | tr '\n' ' ')
[[ $frames == "0 49 100 " ]] || fail "the bar showed ${frames:-nothing}, not 0 49 100"
echo "dialog_progress_wine: ok"

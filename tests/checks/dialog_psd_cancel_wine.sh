#!/usr/bin/env bash
# A PSD export stopped while it renders, under Wine and Xvfb, driven through
# qbhost.exe's dialog script: the export replaces an earlier file of the same
# name (the save dialog's question answered with Enter), and once its
# progress dialog shows 20 % the host's abort test answers yes, as an
# editor's does when its user stops the export. Nothing may be written: the
# earlier file keeps every byte and no other file appears beside it. The
# host's counts show that the render stopped before its last row.
set -euo pipefail

input=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_psd_cancel_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

folder=$out/psd
mkdir -p "$folder"
win_folder=$(echo "Z:$folder" | tr / '\\')
echo "an earlier export" >"$folder/out.psd"
cp "$folder/out.psd" "$out/earlier"

# 1200 rows: the render takes a moment, the cancel comes after a fifth.
rows=1200
forget_state
run cancelled 0 <<EOF
wait 300
print counts
click 75
psd custom 1600 $rows
file $win_folder\\out.psd
wait 500
key enter
abort progress 20
wait 300
print counts
key enter
EOF

cmp -s "$folder/out.psd" "$out/earlier" || fail "the cancelled export changed the earlier out.psd"
[[ $(ls -A "$folder") == out.psd ]] || fail "the cancelled export left: $(ls -A "$folder" | tr '\n' ' ')"
# A render that ran to its end asks the host for every one of its rows; this
# one stopped after about a fifth of them (the copy of the 320 image rows
# comes first).
calls() { line cancelled counts: "$1" | sed 's/.*advanceState=\([0-9]*\).*/\1/'; }
during=$(($(calls 2) - $(calls 1)))
((during < rows)) || fail "the render ran on after the cancel: $during advanceState calls for $rows rows"
echo "advanceState calls during the export: $during"
echo "dialog_psd_cancel_wine: ok"

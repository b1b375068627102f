#!/usr/bin/env bash
# The dialog's files under Wine and Xvfb, driven through qbhost.exe's dialog
# script: qbhost started in one folder with a relative OUT, a Save and a
# Load in another folder (a preset of an older writer; then one cut inside
# its settings, which changes nothing; then one whose settings are whole and
# whose picture block is cut, which loads its settings), and relative
# screenshots after each file dialog. The file dialogs leave the current
# folder as they found it, so OUT and the screenshots land in the starting
# folder and a file of the same name in the other folder stays as it was.
# Also: a number box holding text that is no plain number shows the number
# in use after the refresh.
set -euo pipefail

input=$QB_SOURCE/samples/sample.png
fail() { echo "dialog_files_wine: FAIL: $*"; exit 1; }
# shellcheck source=tests/checks/dialog_common.bash
source "$QB_SOURCE/tests/checks/dialog_common.bash"

start=$out/start
other=$out/other
mkdir -p "$start" "$other"
win_other=$(echo "Z:$other" | tr / '\\')

# A version-170 preset (no colour words, nothing after the seed): glue,
# overlap, stripes, warping, softness, doublure, color, zoom, complexity,
# hue, merge; three fractions; shape, stripe kind, no raw preview, seed.
"$QB_PYTHON" - "$other/old.kv7" <<'PY'
import struct, sys
values = [170, 4, 33, 20, 44, 20, 20, 50, 50, 0, 66, 2, 70, 70, 0, 3, 2, 0, 99]
open(sys.argv[1], "wb").write(struct.pack(">%di" % len(values), *values))
PY
head -c 40 "$other/old.kv7" >"$other/cut.kv7"
# Version 200 with whole settings, then a picture block that claims more
# bytes than the reader's buffer and is cut short.
"$QB_PYTHON" - "$other/picture.kv7" <<'PY'
import struct, sys
values = [200, 5, 44, 20, 44, 20, 20, 50, 50, 0, 12, 2, 70, 70, 0, 245, 240, 222, 139, 99, 39, 3, 2, 0, 321,
          1, 128, 128, 60000]
open(sys.argv[1], "wb").write(struct.pack(">%di" % len(values), *values) + b"\xff\xd8" * 5)
PY
echo "another result" >"$other/result.png"
cp "$other/result.png" "$out/sentinel"

cat >"$out/files.script" <<EOF
wait 300
type 48 42abc
wait 1500
print 48
click 22
file $win_other\\saved.kv7
wait 300
shot after-save.png
click 24
file $win_other\\old.kv7
wait 300
print settings
shot after-load.png
click 24
file $win_other\\cut.kv7
wait 300
print settings
click 24
file $win_other\\picture.kv7
wait 300
print settings
click 3
EOF

forget_state
status=0
(cd "$start" && "$QB_WINE" "$exe" apply "Z:$input" result.png --dialog-script "Z:$out/files.script") \
  >"$out/files.raw" 2>"$out/files.err" || status=$?
tr -d '\r' <"$out/files.raw" >"$out/files.out"
cat "$out/files.out" "$out/files.err"
[[ $status == 0 ]] || fail "exit status $status, expected 0"

problems=()
cmp -s "$other/result.png" "$out/sentinel" || problems+=("the other folder's result.png was replaced")
[[ -f $start/result.png ]] || problems+=("no result.png in the starting folder")
for shot in after-save.png after-load.png; do
  [[ -f $start/$shot ]] || problems+=("$shot is not in the starting folder")
  [[ ! -e $other/$shot ]] || problems+=("$shot went to the other folder")
done
[[ -f $other/saved.kv7 ]] || problems+=("the save dialog wrote no saved.kv7")
setting() { line files glue= "$2" | tr ' ' '\n' | grep "^$1=" | cut -d= -f2; }
[[ $(line files 48:) == "48: 42" ]] || problems+=("the hue box shows '$(line files 48:)' after the refresh")
[[ $(setting hue 1) == 66 && $(setting overlap 1) == 33 && $(setting seed 1) == 99 ]] ||
  problems+=("the version-170 preset did not load: $(line files glue= 1)")
[[ $(setting name 1) == '"old.kv7"' ]] || problems+=("after the old preset the name is $(setting name 1)")
[[ $(line files glue= 2) == "$(line files glue= 1)" ]] ||
  problems+=("a refused load changed the settings: '$(line files glue= 1)' became '$(line files glue= 2)'")
[[ $(setting hue 3) == 12 && $(setting overlap 3) == 44 && $(setting seed 3) == 321 &&
  $(setting name 3) == '"picture.kv7"' ]] ||
  problems+=("a preset with a damaged picture block did not load its settings: $(line files glue= 3)")
if [[ ${#problems[@]} -gt 0 ]]; then
  printf '%s\n' "${problems[@]}"
  fail "${#problems[@]} problem(s)"
fi
echo "dialog_files_wine: ok"

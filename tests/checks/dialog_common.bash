# Shared by the dialog checks, sourced once they have set fail(). It sets
# $exe (qbhost.exe), $out (the check's folder) and $win (that folder as
# Windows names it); run() takes the image from $input, and with
# $forget_each_run set, every run starts without the plug-in's state files.

exe=$QB_WIN64/qbhost.exe
for f in "$exe" "$QB_WIN64/Quillabrand64.8bf"; do
  [[ -f $f ]] || { echo "missing $f: build the Windows 64-bit tree first (scripts/build.sh win64)"; exit 1; }
done
out=$QB_CHECK_OUT
win=$(echo "Z:$out" | tr / '\\')

# Forgets the plug-in's cached settings, undo and memory-dot files.
forget_state() { rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Quillabrand* "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/Quillabrand*; }

# run NAME STATUS [qbhost options] < script: runs the dialog with the script
# on stdin, expects the exit status, keeps stdout in $out/NAME.out.
run() {
  local name=$1 want=$2
  shift 2
  cat >"$out/$name.script"
  [[ -z ${forget_each_run:-} ]] || forget_state
  local status=0
  "$QB_WINE" "$exe" apply "Z:$input" "Z:$out/$name.png" --dialog-script "Z:$out/$name.script" "$@" \
    >"$out/$name.raw" 2>"$out/$name.err" || status=$?
  tr -d '\r' <"$out/$name.raw" >"$out/$name.out"
  if [[ $status != "$want" ]]; then
    cat "$out/$name.out" "$out/$name.err"
    fail "$name: exit status $status, expected $want"
  fi
  echo "$name: exit $status"
}

# line NAME PREFIX [N]: the printed line of the scenario that starts with
# PREFIX (the N-th one).
line() { grep "^$2" "$out/$1.out" | sed -n "${3:-1}p"; }

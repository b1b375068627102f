#!/usr/bin/env bash
# Runs every other *.sh in this folder as one check and prints
# "checks: N passed, M failed"; exits non-zero when any check failed.
# The checks share one X server (Xvfb) and one fresh Wine prefix per run, and
# get these variables:
#   QB_SOURCE   repository root          QB_NATIVE, QB_WIN64, QB_WIN32  build trees
#   QB_WINE     the 64-bit Wine loader    WINEPREFIX, WINEDEBUG, DISPLAY
#   QB_CHECK_OUT  an empty folder for the check's own files
#   QB_PYTHON   the distribution's python3 (it sees python3-psd-tools; a
#               python3 earlier on PATH may not)
#   QB_CONVERT  ImageMagick's convert (a convert earlier on PATH may be another program)
# Usage: tests/checks/run_checks.sh [NAME ...]   (default: every check)
set -euo pipefail

checks_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$checks_dir/../.." && pwd)

if [[ -z ${QB_CHECKS_UNDER_XVFB:-} ]]; then
  export QB_CHECKS_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "${BASH_SOURCE[0]}" "$@"
fi

export QB_SOURCE=$root
export QB_NATIVE=$root/build/native
export QB_WIN64=$root/build/win64
export QB_WIN32=$root/build/win32
export QB_WINE=/usr/lib/wine/wine64
export QB_PYTHON=/usr/bin/python3
export QB_CONVERT=/usr/bin/convert
export WINEPREFIX=$QB_WIN64/wineprefix
export WINEDEBUG=-all
# No Mono or Gecko install prompts while the prefix is created.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver64

stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap stop_wine EXIT

echo "checks: creating Wine prefix $WINEPREFIX"
# A prefix made while another Wine starts up elsewhere on the machine can come
# out without its system libraries; a second try from scratch makes it whole.
make_prefix() {
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$QB_WINE" wineboot --init >"$root/build/wineboot.log" 2>&1 && "$wineserver" -w &&
    ! grep -q "could not load kernel32.dll" "$root/build/wineboot.log"
}
if ! make_prefix; then
  stop_wine
  sleep 5
  if ! make_prefix; then
    echo "checks: could not create the Wine prefix (log: $root/build/wineboot.log)"
    exit 1
  fi
fi

if [[ $# -gt 0 ]]; then
  names=("$@")
else
  names=()
  for path in "$checks_dir"/*.sh; do
    name=$(basename "$path" .sh)
    if [[ $name != run_checks ]]; then
      names+=("$name")
    fi
  done
fi

out_root=$root/build/checks
passed=0
failed=0
failed_names=()
for name in "${names[@]}"; do
  export QB_CHECK_OUT=$out_root/$name
  rm -rf "$QB_CHECK_OUT"
  mkdir -p "$QB_CHECK_OUT"
  log=$QB_CHECK_OUT/log.txt
  if timeout 900 bash "$checks_dir/$name.sh" >"$log" 2>&1; then
    echo "PASS $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name (log: $log)"
    tail -n 40 "$log" | sed 's/^/    /'
    failed=$((failed + 1))
    failed_names+=("$name")
  fi
done

if [[ $failed -gt 0 ]]; then
  echo "failed checks: ${failed_names[*]}"
fi
echo "checks: $passed passed, $failed failed"
[[ $failed -eq 0 ]]

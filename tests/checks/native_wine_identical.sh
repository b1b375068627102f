#!/usr/bin/env bash
# The same settings and seed give the same pixels from the native module
# (qbhost + Quillabrand64.so) and from the 64-bit Windows module under Wine
# (qbhost.exe + Quillabrand64.8bf).
set -euo pipefail

for f in "$QB_NATIVE/qbhost" "$QB_NATIVE/Quillabrand64.so" "$QB_WIN64/qbhost.exe" "$QB_WIN64/Quillabrand64.8bf"; do
  if [[ ! -f $f ]]; then
    echo "missing $f: build the native and Windows 64-bit trees first (scripts/build.sh native win64)"
    exit 1
  fi
done

sample=$QB_SOURCE/samples/sample.png
# Each case: a name and qbhost options.
cases=(
  "defaults|--set seed=777"
  "shapes|--set shape=5 --set glue=4 --set stripekind=3 --set merge=2 --set warping=80 --set seed=1234"
  "deep|--mode rgb48 --set seed=99"
)
status=0
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -r -a options <<<"${c#*|}"
  native_out=$QB_CHECK_OUT/$name-native.png
  wine_out=$QB_CHECK_OUT/$name-wine.png
  # The native module keeps its state files in a folder of its own here.
  mkdir -p "$QB_CHECK_OUT/tmp"
  TMPDIR=$QB_CHECK_OUT/tmp "$QB_NATIVE/qbhost" apply "$sample" "$native_out" --module "$QB_NATIVE/Quillabrand64.so" "${options[@]}"
  "$QB_WINE" "$QB_WIN64/qbhost.exe" apply "Z:$sample" "Z:$wine_out" --module "Z:$QB_WIN64/Quillabrand64.8bf" "${options[@]}"
  if "$QB_PYTHON" "$QB_SOURCE/scripts/png_compare.py" "$native_out" "$wine_out"; then
    echo "$name: identical"
  else
    echo "$name: native and Wine outputs differ (options: ${options[*]})"
    status=1
  fi
done
exit $status

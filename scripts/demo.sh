#!/usr/bin/env bash
# Installs what is missing, builds the native and Windows 64-bit trees, and
# applies the filter with its default settings to every image in samples/:
# with the native qbhost, then with qbhost.exe under Wine; then opens the
# dialog on the sample under Xvfb and saves its screenshot. Prints where the
# results are.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/build.sh native win64

out_dir=$root/build/demo
mkdir -p "$out_dir"
export WINEPREFIX=$out_dir/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
if [[ ! -d $WINEPREFIX ]]; then
  "$wine" wineboot --init >/dev/null 2>&1
fi

results=()
for sample in samples/*.png; do
  name=$(basename "$sample" .png)
  native_out=$out_dir/$name-quillabrand.png
  build/native/qbhost apply "$sample" "$native_out"
  results+=("$native_out  (native qbhost + Quillabrand64.so)")
  # The default blend mode covers the image; overlay shows it through the texture.
  overlay_out=$out_dir/$name-quillabrand-overlay.png
  build/native/qbhost apply "$sample" "$overlay_out" --set glue=overlay
  results+=("$overlay_out  (native, blend mode overlay)")

  wine_out=$out_dir/$name-quillabrand-wine.png
  if "$wine" build/win64/qbhost.exe apply "Z:$root/$sample" "Z:$wine_out"; then
    results+=("$wine_out  (qbhost.exe + Quillabrand64.8bf under Wine)")
  else
    echo "demo: the Windows run under Wine failed for $sample; the native result stands" >&2
  fi
done

# The dialog on the sample, under a virtual X server: a short script waits for
# the preview, takes a screenshot and presses OK.
dialog_shot=$out_dir/dialog.png
dialog_script=$out_dir/dialog-script.txt
printf 'wait 800\nshot Z:%s\nkey enter\n' "$dialog_shot" >"$dialog_script"
# A Wine session started without a display cannot open windows: let the one of
# the runs above end first, and this one end before anything else uses Wine.
wineserver=/usr/lib/wine/wineserver64
"$wineserver" -w
if xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$wine" build/win64/qbhost.exe apply "Z:$root/samples/sample.png" "Z:$out_dir/sample-dialog-ok.png" \
  --dialog-script "Z:$dialog_script"; then
  results+=("$dialog_shot  (the dialog under Xvfb; OK wrote $out_dir/sample-dialog-ok.png)")
else
  echo "demo: the dialog run under Xvfb failed; see the messages above" >&2
fi
"$wineserver" -w

echo
echo "demo: the filter applied to samples/ (default settings, and blend mode overlay):"
for r in "${results[@]}"; do
  echo "  $r"
done

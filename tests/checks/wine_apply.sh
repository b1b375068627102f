#!/usr/bin/env bash
# The Windows qbhost.exe applies the 64-bit module to the sample under Wine:
# exit status 0, and a PNG of the sample's size with changed pixels comes out.
set -euo pipefail

exe=$QB_WIN64/qbhost.exe
module=$QB_WIN64/Quillabrand64.8bf
for f in "$exe" "$module"; do
  if [[ ! -f $f ]]; then
    echo "missing $f: build the Windows 64-bit tree first (scripts/build.sh win64)"
    exit 1
  fi
done

out=$QB_CHECK_OUT/sample-wine.png
# Wine maps the Unix root to drive Z:.
"$QB_WINE" "$exe" apply "Z:$QB_SOURCE/samples/sample.png" "Z:$out"
if [[ ! -s $out ]]; then
  echo "qbhost.exe exited 0 but wrote no output at $out"
  exit 1
fi
size=$("$QB_PYTHON" - "$out" <<'PY'
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
print("%dx%d" % struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else "not-a-png")
PY
)
if [[ $size != 480x320 ]]; then
  echo "output $out is $size, expected a 480x320 PNG"
  exit 1
fi
if "$QB_PYTHON" "$QB_SOURCE/scripts/png_compare.py" "$QB_SOURCE/samples/sample.png" "$out" >/dev/null; then
  echo "output $out has the same pixels as the sample: the filter changed nothing"
  exit 1
fi
echo "wrote $out ($size)"

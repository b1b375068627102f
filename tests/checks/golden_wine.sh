#!/usr/bin/env bash
# The renders pinned by tests/golden come out byte for byte the same from the
# native module (qbhost + Quillabrand64.so) and from the 64-bit Windows module
# under Wine (qbhost.exe + Quillabrand64.8bf): every shape, stripe kind and
# merge kind, several glue modes, complexity and zoom extremes, grey, 16-bit
# and float images, on one generated 256 x 256 pattern; and the bytes of every
# render from the Windows module match the golden test's hashes.
set -euo pipefail

: "${QB_SOURCE:?QB_SOURCE is not set}"
: "${QB_NATIVE:?QB_NATIVE is not set}"
: "${QB_WIN64:?QB_WIN64 is not set}"
wine=${QB_WINE:-/usr/lib/wine/wine64}
python=${QB_PYTHON:-python3}
out=${QB_CHECK_OUT:-$(mktemp -d)}
export WINEDEBUG=${WINEDEBUG:--all}

for f in "$QB_NATIVE/qbhost" "$QB_NATIVE/Quillabrand64.so" "$QB_WIN64/qbhost.exe" "$QB_WIN64/Quillabrand64.8bf" \
  "$QB_WIN64/tests/win/golden_probe.exe" "$wine"; do
  if [[ ! -f $f ]]; then
    echo "missing $f: build the native and Windows 64-bit trees first (scripts/build.sh native win64)"
    exit 1
  fi
done

# The pattern of the golden test: red = x, green = y, blue = (3x) ^ (5y).
input=$out/pattern.png
"$python" - "$input" <<'PY'
import struct, sys, zlib
side = 256
rows = bytearray()
for y in range(side):
    rows.append(0)
    for x in range(side):
        rows += bytes((x & 255, y & 255, ((x * 3) ^ (y * 5)) & 255))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    f.write(chunk(b"IEND", b""))
PY

# Each case: a name and qbhost options (the golden test's table).
cases=(
  "defaults|--set seed=0"
  "diamonds_triangle_merge2|--set shape=2 --set stripekind=2 --set merge=2 --set glue=4 --set seed=1 --set complexity=0"
  "squares_close_up_three_layers|--set shape=3 --set stripekind=3 --set merge=3 --set zoom=0 --set overlap=100 --set complexity=100 --set seed=2047"
  "octagons_far_out|--set shape=4 --set stripekind=4 --set merge=4 --set zoom=100 --set glue=17 --set seed=777 --set complexity=30"
  "tvs_soft|--set shape=5 --set softness=100 --set stripes=100 --set warping=100 --set hue=100 --set seed=5 --set complexity=75"
  "fleurons_hard_edges|--set shape=6 --set stripekind=2 --set merge=3 --set softness=0 --set doublure=0 --set color=0 --set seed=1234 --set glue=40"
  "points_flat|--set shape=7 --set stripekind=4 --set merge=2 --set stripes=0 --set overlap=0 --set warping=0 --set seed=300 --set glue=62"
  "circles_full_colour|--set shape=1 --set merge=4 --set color=100 --set doublure=100 --set hue=0 --set complexity=100 --set seed=2000 --set glue=9"
  "grey_image|--mode gray --set shape=6 --set merge=1 --set complexity=50 --set seed=42 --set glue=3"
  "deep_image|--mode rgb48 --set shape=4 --set stripekind=3 --set complexity=100 --set seed=99 --set glue=25"
  "grey16_image|--mode gray16 --set shape=2 --set stripekind=4 --set merge=3 --set complexity=80 --set seed=1500 --set glue=12"
  "grey32_image|--mode gray32 --set shape=5 --set stripekind=2 --set merge=2 --set color=70 --set complexity=60 --set seed=321 --set glue=7"
)

mkdir -p "$out/tmp"
failed=()
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -r -a options <<<"${c#*|}"
  native_out=$out/$name-native.png
  wine_out=$out/$name-wine.png
  rm -f "$native_out" "$wine_out"
  if ! TMPDIR=$out/tmp "$QB_NATIVE/qbhost" apply "$input" "$native_out" --module "$QB_NATIVE/Quillabrand64.so" \
    "${options[@]}"; then
    echo "$name: the native qbhost failed (options: ${options[*]})"
    failed+=("$name")
    continue
  fi
  # Wine maps the Unix root to drive Z:.
  if ! "$wine" "$QB_WIN64/qbhost.exe" apply "Z:$input" "Z:$wine_out" --module "Z:$QB_WIN64/Quillabrand64.8bf" \
    "${options[@]}"; then
    echo "$name: qbhost.exe failed under Wine (options: ${options[*]})"
    failed+=("$name")
    continue
  fi
  if "$python" "$QB_SOURCE/scripts/png_compare.py" "$native_out" "$wine_out" >"$out/$name-compare.txt"; then
    echo "$name: identical"
  else
    echo "$name: native and Windows pixels differ (options: ${options[*]}): $(cat "$out/$name-compare.txt")"
    failed+=("$name")
  fi
done

# The PNGs hold 32-bit float images at 16 bits: the probe compares every
# output byte of the Windows module with the golden test's hashes.
probe=$QB_WIN64/tests/win/golden_probe.exe
if "$wine" "$probe" "Z:$QB_WIN64/Quillabrand64.8bf" | tr -d '\r' >"$out/probe.out" &&
  grep -qx "golden_probe: ok" "$out/probe.out"; then
  echo "golden hashes: the Windows module matches every one"
else
  echo "golden hashes: the Windows module differs: $(grep -v ': 0x' "$out/probe.out" | tr '\n' ' ')"
  failed+=("golden_probe")
fi

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "golden_wine: ${#failed[@]} of ${#cases[@]} renders differ or failed: ${failed[*]}"
  exit 1
fi
echo "golden_wine: all ${#cases[@]} renders identical"

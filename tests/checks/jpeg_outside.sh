#!/usr/bin/env bash
# Reads the JPEG streams we write with tools we did not write: exiftool for
# the comment, the EXIF Software tag, the IPTC datasets and the ICC profile;
# djpeg for the decode, the marker order behind the JFIF header and the
# quantisation tables of qualities 60 and 80.
#
#   QB_NATIVE=build/native tests/checks/jpeg_outside.sh
#
# The samples come from the native test binary (test_jpeg, JpegSamples.*),
# written into QB_CHECK_OUT (default: a fresh temporary folder).
# Exit status 0 when everything matches, 1 on a mismatch, 2 when a tool or
# the test binary is missing.
set -u

root="$(cd "$(dirname "$0")/../.." && pwd)"
native="${QB_NATIVE:-$root/build/native}"
out="${QB_CHECK_OUT:-$(mktemp -d)}"
failures=0

fail() {
  echo "jpeg_outside: FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in exiftool djpeg; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "jpeg_outside: FAIL: $tool not found (apt-get install libimage-exiftool-perl libjpeg-turbo-progs)" >&2
    exit 2
  fi
done
if [ ! -x "$native/test_jpeg" ]; then
  echo "jpeg_outside: FAIL: $native/test_jpeg not built" >&2
  exit 2
fi

mkdir -p "$out"
if ! QB_JPEG_OUT="$out" TMPDIR="$out" "$native/test_jpeg" --gtest_filter='JpegSamples.*' >"$out/samples.log" 2>&1; then
  cat "$out/samples.log" >&2
  echo "jpeg_outside: FAIL: the sample writer failed" >&2
  exit 1
fi
sample="$out/sample.jpg"
for f in sample.jpg plain-q60.jpg plain-q80.jpg; do
  [ -s "$out/$f" ] || { echo "jpeg_outside: FAIL: $f was not written" >&2; exit 1; }
done

# --- exiftool: the metadata ------------------------------------------------
expect_tag() {  # tag, expected value
  local got
  got="$(exiftool -s -s -s -"$1" "$sample" 2>&1)"
  if [ "$got" != "$2" ]; then
    fail "exiftool $1: expected '$2', got '$got'"
  else
    echo "ok: $1 = $got"
  fi
}
expect_tag Software "Quillabrand"
expect_tag Comment "https://quillabrand.example"
expect_tag Source "https://quillabrand.example"
expect_tag Caption-Abstract "Made with Quillabrand"
expect_tag DateCreated "2024:03:07"
expect_tag Keywords "Quillabrand, circles, stripe_a, merge_1"
expect_tag ApplicationRecordVersion "2"
expect_tag ProfileClass "Display Device Profile"
warnings="$(exiftool -s -s -s -Warning -Error "$sample" 2>&1)"
[ -z "$warnings" ] || fail "exiftool reports: $warnings"

# --- djpeg: decode and marker order ----------------------------------------
for f in sample.jpg plain-q60.jpg plain-q80.jpg; do
  if ! djpeg -pnm -outfile "$out/${f%.jpg}.ppm" "$out/$f" 2>"$out/djpeg.err"; then
    fail "djpeg cannot decode $f: $(cat "$out/djpeg.err")"
  elif [ "$(head -c 2 "$out/${f%.jpg}.ppm")" != "P6" ] || ! head -c 20 "$out/${f%.jpg}.ppm" | grep -q "48 32"; then
    fail "djpeg gave no 48 x 32 colour picture for $f"
  else
    echo "ok: djpeg decodes $f"
  fi
done

marker_order() {  # file -> one word per marker up to the first table
  djpeg -verbose -verbose -outfile /dev/null "$1" 2>&1 | awk '
    /^Start of Image/ { print "SOI" }
    /^JFIF APP0 marker/ { print "JFIF" }
    /^Comment, length/ { print "COM" }
    /^Miscellaneous marker 0xe1/ { print "APP1" }
    /^Miscellaneous marker 0xe2/ { print "APP2" }
    /^Miscellaneous marker 0xed/ { print "APP13" }
    /^Define Quantization Table/ { print "DQT"; exit }' | tr '\n' ' '
}
order="$(marker_order "$sample")"
if [ "$order" != "SOI JFIF COM APP1 APP2 APP13 DQT " ]; then
  fail "marker order of sample.jpg: '$order'"
else
  echo "ok: marker order $order"
fi
order="$(marker_order "$out/plain-q80.jpg")"
[ "$order" = "SOI JFIF COM DQT " ] || fail "marker order of plain-q80.jpg: '$order'"

# --- djpeg: the quantisation tables -----------------------------------------
table() {  # file, table number -> its 64 values in rows, as djpeg prints them
  djpeg -verbose -verbose -outfile /dev/null "$1" 2>&1 | awk -v t="$2" '
    /^Define Quantization Table/ { on = ($4 == t); next }
    on { if ($0 ~ /^ +[0-9]/) { $1 = $1; print } else on = 0 }'
}
expect_table() {  # file, table, expected rows separated by "/"
  local got want
  got="$(table "$1" "$2" | tr '\n' '/')"
  want="$3/"
  if [ "$got" != "$want" ]; then
    fail "$(basename "$1") table $2: expected '$want', got '$got'"
  else
    echo "ok: $(basename "$1") table $2"
  fi
}
expect_table "$out/plain-q60.jpg" 0 "6 4 4 6 9 11 12 16/4 5 5 6 8 13 12 12/4 5 5 6 13 12 12 12/6 6 6 11 12 12 12 12/9 8 13 12 12 12 12 12/11 13 12 12 12 12 12 12/12 12 12 12 12 12 12 12/16 12 12 12 12 12 12 12"
expect_table "$out/plain-q60.jpg" 1 "7 7 10 24 20 20 17 17/7 12 16 14 14 12 12 12/10 16 14 14 12 12 12 12/24 14 14 12 12 12 12 12/20 14 12 12 12 12 12 12/20 12 12 12 12 12 12 12/17 12 12 12 12 12 12 12/17 12 12 12 12 12 12 12"
expect_table "$out/plain-q80.jpg" 0 "2 2 2 2 3 4 5 6/2 2 2 2 3 4 5 6/2 2 2 2 4 5 7 9/2 2 2 4 5 7 9 12/3 3 4 5 8 13 12 12/4 4 5 7 13 12 12 12/5 5 7 9 12 12 12 12/6 6 9 12 12 12 12 12"
expect_table "$out/plain-q80.jpg" 1 "3 3 5 9 10 15 15 15/3 4 6 13 14 12 12 12/5 6 9 14 12 12 12 12/9 13 14 12 12 12 12 12/10 14 12 12 12 12 12 12/15 12 12 12 12 12 12 12/15 12 12 12 12 12 12 12/15 12 12 12 12 12 12 12"

if [ "$failures" -gt 0 ]; then
  echo "jpeg_outside: $failures mismatch(es)" >&2
  exit 1
fi
echo "jpeg_outside: all checks passed"

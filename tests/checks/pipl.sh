#!/usr/bin/env bash
# Checks the property list resource (PIPL 16000) and the entry-point
# exports of both built modules with a tool we did not write (llvm-readobj).
#
#   QB_WIN64=build/win64 QB_WIN32=build/win32 tests/checks/pipl.sh
#
# QB_WIN64 / QB_WIN32 are build directories holding Quillabrand64.8bf and
# Quillabrand32.8bf (defaults: build/win64 and build/win32 under the repository).
# Exports checked: PluginMain (64-bit) and ENTRYPOINT (32-bit). The 32-bit
# module's second export, DudaderoProc, is checked by dialog_modules.sh.
# Exit status 0 when everything matches, 1 on a mismatch, 2 when a module or
# the tool is missing.
set -u

root="$(cd "$(dirname "$0")/../.." && pwd)"
win64="${QB_WIN64:-$root/build/win64}"
win32="${QB_WIN32:-$root/build/win32}"

readobj=""
for tool in llvm-readobj llvm-readobj-14 llvm-readobj-15 llvm-readobj-16 llvm-readobj-13; do
  if command -v "$tool" >/dev/null 2>&1; then readobj="$tool"; break; fi
done
if [ -z "$readobj" ]; then
  echo "pipl: FAIL: llvm-readobj not found (apt-get install llvm)" >&2
  exit 2
fi

# ---------------------------------------------------------------------------
# The expected bytes, property by property, in hex (little-endian; four-char
# codes as little-endian 32-bit integers, so '8BIM' is 4d494238).

hdr="0100 00000000 09000000"                        # int16 1, version 0, count 9
kind="4d494238 646e696b 00000000 04000000"          # '8BIM' 'kind' id 0 length 4
kind+=" 4d464238"                                   # '8BFM'
name="4d494238 656d616e 00000000 10000000"          # 'name' length 16
name+=" 0e 5175696c6c616272616e642e2e2e 00"         # 14 "Quillabrand..." NUL
catg="4d494238 67746163 00000000 10000000"          # 'catg' length 16
catg+=" 0c 427261636b656e776f727468 000000"         # 12 "Brackenworth" 0 0 0
vers="4d494238 73726576 00000000 04000000"          # 'vers' length 4
vers+=" 00000400"                                   # 0x00040000
code64="4d494238 34363638 00000000 0c000000"        # '8664' length 12
code64+=" 506c7567696e4d61696e 0000"                # "PluginMain" NUL, pad
code32="4d494238 36387877 00000000 0c000000"        # 'wx86' length 12
code32+=" 454e545259504f494e54 0000"                # "ENTRYPOINT" NUL, pad
hstm="4d494238 6d747368 00000000 2c000000"          # 'hstm' length 44
hstm+=" 00000000 726e7651 726e7651 803e"            # version 0, 'Qvnr', 'Qvnr', 16000
hstm+=" 427261636b656e776f727468205175696c6c616272616e64 00"  # "Brackenworth Quillabrand" NUL
hstm+=" 0000000000"                                 # zero padding to 44
mode="4d494238 65646f6d 00000000 04000000"          # 'mode' length 4
mode+=" 50000000"                                   # greyscale and RGB
enbl="4d494238 6c626e65 00000000 48000000"          # 'enbl' length 72
enbl+=" 696e20285053484f505f496d6167654d6f64652c20"  # "in (PSHOP_ImageMode, "
enbl+=" 5247424d6f64652c20"                         # "RGBMode, "
enbl+=" 477261795363616c654d6f64652c20"             # "GrayScaleMode, "
enbl+=" 52474234384d6f64652c20"                     # "RGB48Mode, "
enbl+=" 4772617931364d6f64652920"                   # "Gray16Mode) "
enbl+=" 00 000000"                                  # NUL, zero padding to 72
fici="4d494238 69636966 00000000 1c000000"          # 'fici' length 28
fici+=" 02010100"                                   # case 1: black matte, none, flags 0x01
fici+=" 02010300 02010300 02010300 02010300 02010300 02010300"  # cases 2..7: flags 0x03

squash() { echo "$*" | tr -d ' \n' | tr 'A-F' 'a-f'; }
expected64="$(squash "$hdr $kind $name $catg $vers $code64 $hstm $mode $enbl $fici")"
expected32="$(squash "$hdr $kind $name $catg $vers $code32 $hstm $mode $enbl $fici")"

# ---------------------------------------------------------------------------

failures=0
fail() { echo "pipl: FAIL: $*" >&2; failures=$((failures + 1)); }

# Prints the hex bytes of resource type PIPL, ID 16000, as llvm-readobj shows
# them; prints "COUNT n" first with the number of PIPL entries.
extract_pipl() {
  "$readobj" --coff-resources "$1" | awk '
    /Type: / { in_type = ($0 ~ /Type: PIPL \[/); in_name = 0; next }
    in_type && /Number of (String|ID) Entries:/ && !counted_name {
      n += $NF; seen++; if (seen == 2) { counted_name = 1; print "COUNT " n } next }
    in_type && /Name: / { in_name = ($0 ~ /Name: \(ID 16000\) \[/); next }
    in_type && in_name && /Data \($/ { if (!done) in_data = 1; next }
    in_data && /^[ \t]*\)[ \t]*$/ { in_data = 0; done = 1; next }
    in_data {
      line = $0
      sub(/^[ \t]*[0-9A-Fa-f]+: /, "", line)
      bar = index(line, "|"); if (bar > 0) line = substr(line, 1, bar - 1)
      gsub(/[ \t]/, "", line)
      printf "%s", tolower(line)
    }
    END { print "" }'
}

check_module() {  # module expected-hex export-name format
  local module="$1" expected="$2" export_name="$3" format="$4"
  if [ ! -f "$module" ]; then
    echo "pipl: FAIL: module not found: $module" >&2
    exit 2
  fi
  local info count actual
  info="$(extract_pipl "$module")"
  count="$(echo "$info" | sed -n 's/^COUNT //p')"
  actual="$(echo "$info" | grep -v '^COUNT ' | tr -d '\n')"
  if [ -z "$count" ]; then
    fail "$module: no resource of type PIPL"
  elif [ "$count" != "1" ]; then
    fail "$module: $count PIPL resources, expected exactly one (ID 16000)"
  fi
  if [ -z "$actual" ]; then
    fail "$module: no PIPL resource with ID 16000"
  elif [ "$actual" != "$expected" ]; then
    fail "$module: PIPL 16000 differs from the expected bytes (${#actual} hex digits, expected ${#expected})"
    echo "  expected: $expected" >&2
    echo "  actual:   $actual" >&2
    local i=0
    while [ $i -lt ${#expected} ] && [ "${actual:$i:2}" = "${expected:$i:2}" ]; do i=$((i + 2)); done
    echo "  first difference at byte $((i / 2))" >&2
  else
    echo "pipl: ok: $module carries PIPL 16000 ($(( ${#actual} / 2 )) bytes) with the expected bytes"
  fi
  if ! "$readobj" --file-headers "$module" | grep -q "Format: $format\$"; then
    fail "$module: not a $format image"
  fi
  if "$readobj" --coff-exports "$module" | grep -Eq "^[[:space:]]*Name: $export_name\$"; then
    echo "pipl: ok: $module exports $export_name"
  else
    fail "$module: does not export $export_name"
    "$readobj" --coff-exports "$module" | grep 'Name:' >&2
  fi
}

check_module "$win64/Quillabrand64.8bf" "$expected64" PluginMain COFF-x86-64
check_module "$win32/Quillabrand32.8bf" "$expected32" ENTRYPOINT COFF-i386

if [ "$failures" -ne 0 ]; then
  echo "pipl: $failures check(s) failed" >&2
  exit 1
fi
echo "pipl: all checks passed"

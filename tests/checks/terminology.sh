#!/bin/sh
# Checks the scripting terminology resource (type AETE, id 16000) in the built
# modules: QB_WIN64 and QB_WIN32 name build folders holding Quillabrand64.8bf
# and Quillabrand32.8bf. The resource is decoded and compared field by field
# with the event, parameters and enumerations hosts must see.
set -eu
READOBJ=${READOBJ:-llvm-readobj-14}
checked=0
for pair in "${QB_WIN64:-}:Quillabrand64.8bf" "${QB_WIN32:-}:Quillabrand32.8bf"; do
  dir=${pair%%:*}
  module=$dir/${pair#*:}
  [ -n "$dir" ] || continue
  [ -f "$module" ] || { echo "missing $module"; exit 1; }
  "$READOBJ" --coff-resources "$module" | python3 -c '
import re, sys
text = sys.stdin.read()
block = re.search(r"Type: AETE \(ID [0-9]+\)|Type: AETE \[", text)
if not block:
    sys.exit("no AETE resource")
rest = text[block.start():]
name = re.search(r"Name: \(ID (\d+)\)", rest)
if not name or name.group(1) != "16000":
    sys.exit("AETE resource is not id 16000")
dump = rest[rest.index("Data ("):]
dump = dump[:dump.index(")")]
data = bytearray()
for line in dump.splitlines():
    m = re.match(r"\s*[0-9A-Fa-f]+: ((?:[0-9A-Fa-f]+ ?)+)", line)
    if m:
        data += bytes.fromhex(m.group(1).replace(" ", ""))
at = 0
def word():
    global at
    v = data[at] | data[at + 1] << 8; at += 2; return v
def byte():
    global at
    at += 1; return data[at - 1]
def code():
    global at
    v = bytes(data[at:at + 4])[::-1].decode("latin-1"); at += 4; return v
def text_():
    global at
    n = data[at]; v = bytes(data[at + 1:at + 1 + n]).decode("latin-1"); at += 1 + n; return v
def expect(what, got, want):
    if got != want:
        sys.exit("%s: %r, expected %r" % (what, got, want))
blend = ["normal", "procedural +", "procedural -", "difference", "lighten", "darken", "add", "subtract",
  "multiply", "screen", "hard light", "overlay", "superlay", "exclusion", "color", "luminance", "linear light",
  "pin light", "spin light", "vivid a", "vivid b", "saturation", "hue", "similarity", "cross", "harsh diff",
  "soft light", "bright", "dim", "dodge", "burn", "ace", "king", "queen", "jack", "and", "or", "xor",
  "multibright", "hot", "cold", "wet", "dry", "up", "down", "wax", "wane", "north", "south", "east", "west",
  "hard mix", "frontal", "parietal", "temporal", "occipital", "limbic", "dextrous", "sinister", "anterior",
  "posterior", "screendim"]
params = [("glue", "GLUE", "GLty", 0xA000), ("overlap", "0002", "long", 0x8000), ("stripes", "0003", "long", 0x8000),
  ("warping", "0004", "long", 0x8000), ("softness", "0005", "long", 0x8000), ("doublure", "0006", "long", 0x8000),
  ("color", "0007", "long", 0x8000), ("zoom", "0008", "long", 0x8000), ("complexity", "0009", "long", 0x8000),
  ("hue", "0010", "long", 0x8000), ("merge", "0011", "long", 0x8000), ("shape", "Qsky", "Qsty", 0xA000),
  ("stripe kind", "Qtky", "Qtty", 0xA000), ("random seed", "0014", "long", 0x8000)]
enums = [("Qsty", "Qs", ["circles", "diamonds", "squares", "octagons", "TVs", "fleurons", "points"]),
  ("Qtty", "Qt", ["a", "b", "c", "d"]), ("GLty", "GL", blend)]
expect("header", (word(), byte(), byte(), word(), word(), word()), (1, 1, 0, 0, 0, 1))
expect("suite", (text_(), text_(), code(), word(), word(), word()), ("Brackenworth", "Quillabrand", "Qvnr", 1, 1, 1))
expect("event", (text_(), text_(), code(), code()), ("Quillabrand", "Makes color noise", "Qvnr", "Qvnr"))
expect("reply", (code(), text_(), word()), ("null", "", 0))
expect("direct parameter", (code(), text_(), word()), ("#ImR", "", 0xB000))
expect("parameter count", word(), 14)
for name, key, kind, flags in params:
    expect("parameter " + name, (text_(), code(), code(), text_(), word()), (name, key, kind, name, flags))
expect("classes, operators, enumerations", (word(), word(), word()), (0, 0, 3))
for kind, prefix, names in enums:
    expect("enumeration " + kind, (code(), word()), (kind, len(names)))
    for i, name in enumerate(names, 1):
        expect("enumerator %s%02d" % (prefix, i), (text_(), code(), text_()), (name, "%s%02d" % (prefix, i), name))
expect("size", at, len(data))
'
  echo "terminology ok: $module"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || { echo "set QB_WIN64 and/or QB_WIN32"; exit 1; }

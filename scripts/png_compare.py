#!/usr/bin/env python3
"""Compares the pixels of two PNG files byte for byte.

Usage: png_compare.py A.png B.png
Decodes both (non-interlaced, any bit depth and colour type) with the standard
library only, and exits 0 when header and pixel bytes are identical, 1 when
they differ (with a short account), 2 when a file cannot be read.
"""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def read_png(path):
    """Returns ((width, height, depth, colour type), raw pixel rows as bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    header = None
    idat = bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError(f"{path}: truncated chunk {kind!r}")
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if interlace:
                raise ValueError(f"{path}: interlaced PNG not supported")
            header = (width, height, depth, colour)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour = header
    bits = CHANNELS[colour] * depth
    bpp = max(1, bits // 8)
    stride = (width * bits + 7) // 8
    raw = zlib.decompress(bytes(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError(f"{path}: pixel data has {len(raw)} bytes, expected {height * (stride + 1)}")
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + a) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + b) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"{path}: bad filter type {kind} in row {y}")
        out += row
        prev = row
    return header, bytes(out)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        (ha, pa), (hb, pb) = read_png(argv[1]), read_png(argv[2])
    except (OSError, ValueError, KeyError, zlib.error) as err:
        print(f"png_compare: {err}", file=sys.stderr)
        return 2
    if ha != hb:
        print(f"headers differ: {argv[1]} {ha} vs {argv[2]} {hb} (width, height, depth, colour)")
        return 1
    if pa != pb:
        diffs = [i for i in range(len(pa)) if pa[i] != pb[i]]
        stride = len(pa) // ha[1]
        first = diffs[0]
        print(f"pixels differ: {len(diffs)} of {len(pa)} bytes; first at row {first // stride}, "
              f"byte {first % stride}: {pa[first]} vs {pb[first]}")
        return 1
    print(f"identical: {ha[0]}x{ha[1]}, depth {ha[2]}, colour type {ha[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

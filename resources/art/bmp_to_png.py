#!/usr/bin/env python3
"""Converts a Windows bitmap (8-bit plain or run-length compressed, 24- or
32-bit) to a PNG, with the standard library only: the build turns the skin into
skin.png with it, and the checks read bitmaps through `read_bmp`.

Usage: bmp_to_png.py IN.bmp OUT.png
"""
import struct
import sys
import zlib


def _decode_rle8(data, width, height):
    rows = [bytearray(width) for _ in range(height)]
    x = y = i = 0
    while i + 1 < len(data) and y < height:
        count, value = data[i], data[i + 1]
        i += 2
        if count:
            for _ in range(count):
                if x < width:
                    rows[y][x] = value
                x += 1
        elif value == 0:
            x, y = 0, y + 1
        elif value == 1:
            break
        elif value == 2:
            x, y = x + data[i], y + data[i + 1]
            i += 2
        else:
            for k in range(value):
                if x < width:
                    rows[y][x] = data[i + k]
                x += 1
            i += value + (value & 1)
    return rows


def read_bmp(path):
    """(width, height, rows of RGB bytes, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(path + ": not a bitmap file")
    offset = struct.unpack_from("<I", data, 10)[0]
    size, width, height, _, bits, compression, _, _, _, used = struct.unpack_from("<IiiHHIIiiI", data, 14)
    bottom_up = height > 0
    height = abs(height)
    palette = []
    if bits == 8:
        base = 14 + size
        for k in range(used or 256):
            b, g, r, _ = data[base + 4 * k: base + 4 * k + 4]
            palette.append(bytes((r, g, b)))
    pixels = data[offset:]
    if bits == 8 and compression == 1:
        index_rows = _decode_rle8(pixels, width, height)
    elif bits == 8 and compression == 0:
        stride = (width + 3) & ~3
        index_rows = [pixels[r * stride: r * stride + width] for r in range(height)]
    elif bits in (24, 32) and compression in (0, 3):
        step = bits // 8
        stride = (width * step + 3) & ~3
        rows = []
        for r in range(height):
            line = pixels[r * stride: r * stride + width * step]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
            rows.append(bytes(rgb))
        return width, height, rows[::-1] if bottom_up else rows
    else:
        raise ValueError("%s: %d-bit bitmaps with compression %d are not handled" % (path, bits, compression))
    rows = [b"".join(palette[v] for v in line) for line in index_rows]
    return width, height, rows[::-1] if bottom_up else rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    write_png(sys.argv[2], *read_bmp(sys.argv[1]))


if __name__ == "__main__":
    main()

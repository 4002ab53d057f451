#!/usr/bin/env python3
"""Generates the colour picker's hue-saturation field (res/TalvoranSkin/Image).

x runs over hue 0..360 left to right, y over saturation 1..0 top to bottom, all at
lightness 0.5, exactly as the picker maps a point to a colour. Plain Python (zlib) so it
runs anywhere; the output is reproducible byte for byte.
"""
import colorsys
import os
import struct
import zlib

WIDTH, HEIGHT = 360, 200
OUT = os.path.join(os.path.dirname(__file__), "..", "res", "TalvoranSkin", "Image", "hue_saturation.png")


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    rows = []
    for y in range(HEIGHT):
        saturation = (HEIGHT - y) / HEIGHT
        row = []
        for x in range(WIDTH):
            r, g, b = colorsys.hls_to_rgb(x / WIDTH, 0.5, saturation)
            row += [int(r * 255), int(g * 255), int(b * 255)]
        rows.append(row)
    with open(OUT, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()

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
IMAGES = os.path.join(os.path.dirname(__file__), "..", "res", "TalvoranSkin", "Image")


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def field(density):
    """The field with `density` pixels per layout pixel (2 for the copy drawn from 175 % up)."""
    width, height = WIDTH * density, HEIGHT * density
    rows = []
    for y in range(height):
        saturation = (height - y) / height
        row = []
        for x in range(width):
            r, g, b = colorsys.hls_to_rgb(x / width, 0.5, saturation)
            row += [int(r * 255), int(g * 255), int(b * 255)]
        rows.append(row)
    return png(width, height, rows)


def main():
    for density, name in ((1, "hue_saturation.png"), (2, "hue_saturation@2x.png")):
        with open(os.path.join(IMAGES, name), "wb") as f:
            f.write(field(density))


if __name__ == "__main__":
    main()

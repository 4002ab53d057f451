#!/usr/bin/env python3
"""Draws the program's icon into res/app/Talvoran.ico from the skin's accent colour.

Plain Python, byte-for-byte the same on every machine (shapes from make_skin_images.py):
    python3 tools/make_app_icon.py
Every size is drawn on its own grid, so small sizes stay sharp instead of being shrunk from
the large one. Sizes below 256 are stored as 32-bit bitmaps (every Windows reads them), 256 as
PNG, as Windows expects for that size.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_skin_images import P, Image, ROOT  # noqa: E402

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
OUT = os.path.join(ROOT, "res", "app", "Talvoran.ico")


def draw(size):
    """A white mouse on a rounded crimson tile; coordinates are fractions of the size."""
    s = float(size)
    img = Image(size, size)
    inset = max(0.5, 0.04 * s)
    img.rounded(inset, inset, s - inset, s - inset, 0.2 * s, P["accent_pressed"])
    img.rounded(inset + 0.02 * s, inset, s - inset - 0.02 * s, s - inset - 0.03 * s, 0.19 * s, P["accent"])
    # The mouse body, a capsule, with the button split and the wheel cut out in the tile's colour.
    img.rounded(0.31 * s, 0.16 * s, 0.69 * s, 0.84 * s, 0.19 * s, P["white"])
    line = max(1.0, 0.04 * s)
    img.rounded(0.5 * s - line / 2, 0.16 * s, 0.5 * s + line / 2, 0.44 * s, 0, P["accent"])
    img.rounded(0.31 * s, 0.44 * s - line / 2, 0.69 * s, 0.44 * s + line / 2, 0, P["accent"])
    if size >= 24:
        wheel = max(2.0, 0.09 * s)
        img.rounded(0.5 * s - wheel / 2, 0.24 * s, 0.5 * s + wheel / 2, 0.36 * s, wheel / 2, P["window"])
    return img


def bitmap_entry(img):
    """BITMAPINFOHEADER, bottom-up BGRA rows and an all-clear AND mask (alpha does the work)."""
    w, h = img.w, img.h
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = img.px[y * w + x]
            if a > 0:
                r, g, b = r / a, g / a, b / a
            pixels += bytes(min(255, int(round(v * 255))) for v in (b, g, r, a))
    mask_row = ((w + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_row * h)


def main():
    entries = []
    for size in SIZES:
        img = draw(size)
        entries.append((size, img.png() if size >= 256 else bitmap_entry(img)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    data = b""
    for size, blob in entries:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(directory + data)
    print("icon written to", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())

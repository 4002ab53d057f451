#!/usr/bin/env python3
"""Draws the images of the mouse settings pages into res/Skin/Image, in the shared palette:
    python3 tools/make_mouse_page_images.py
tab looks, the mouse picture with its button marks, the hover icons of the key grid, the
report-rate icons and the lighting animation. Byte-for-byte the same on every machine.
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_skin_images import OUT, P, Image, gif_lzw, rgb, save  # noqa: E402


def tabs():
    normal = Image(24, 32)
    normal.rounded(0, 0, 24, 32, 5, P["panel"])
    save("tab_normal.png", normal)  # corner='6,6,6,6'
    hot = Image(24, 32)
    hot.rounded(0, 0, 24, 32, 5, P["raised"])
    hot.rounded(2, 28, 22, 31, 1.5, P["accent"])
    save("tab_hot.png", hot)


def mouse_outline(img, ox, oy, w, h, body, line):
    """A mouse seen from above: rounded body, split between the two main buttons, a wheel."""
    def inside(px, py):
        x = (px - ox - w / 2) / (w / 2)
        y = (py - oy - h / 2) / (h / 2)
        # wider at the back than at the front
        xs = x / (0.86 + 0.14 * y)
        return xs * xs + y * y <= 1.0
    img.shape(inside, line, box=(ox, oy, ox + w, oy + h))

    def inner(px, py):
        x = (px - ox - w / 2) / (w / 2 - 2)
        y = (py - oy - h / 2) / (h / 2 - 2)
        xs = x / (0.86 + 0.14 * y)
        return xs * xs + y * y <= 1.0
    img.shape(inner, body, box=(ox, oy, ox + w, oy + h))
    cx = ox + w / 2
    img.polyline([(cx, oy + 3), (cx, oy + h * 0.38)], 2.0, line)
    img.polyline([(ox + w * 0.1, oy + h * 0.42), (ox + w * 0.9, oy + h * 0.42)], 2.0, line)
    img.rounded(cx - w * 0.05, oy + h * 0.1, cx + w * 0.05, oy + h * 0.27, w * 0.05, line)


def mouse_picture():
    img = Image(200, 300)
    mouse_outline(img, 20, 10, 160, 280, P["raised"], P["border_hover"])
    # side buttons (back, forward) and the DPI button behind the wheel
    img.rounded(14, 120, 24, 150, 3, P["muted"])
    img.rounded(14, 156, 24, 186, 3, P["muted"])
    img.rounded(92, 96, 108, 106, 3, P["accent"])
    save("mouse_picture.png", img)


def key_icons():
    for name, colour in (("key_icon.png", P["border_hover"]), ("key_icon_hot.png", P["accent"])):
        img = Image(18, 18)
        img.rounded(1, 1, 17, 17, 8, colour)
        img.rounded(6, 6, 12, 12, 3, P["panel"])
        save(name, img)


def rate_icons():
    for name, colour in (("rate_icon.png", P["border_hover"]), ("rate_icon_hot.png", P["accent"])):
        img = Image(40, 28)
        for i in range(4):
            top = 22 - 5 * i
            img.rounded(4 + 9 * i, top, 10 + 9 * i, 26, 1.5, colour)
        save(name, img)


def led_gif():
    """The mouse glowing through the colours of its lighting, 12 frames of 100 ms."""
    w, h, frames = 96, 144, 12
    hues = [0xE8364A, 0xF59E0B, 0xFACC15, 0x22C55E, 0x06B6D4, 0x8B5CF6]
    palette = [P["window"], P["raised"], P["border_hover"]] + hues[:5]
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF2, 0, 0))
    for c in palette:
        data += bytes(rgb(c))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for f in range(frames):
        img = [0] * (w * h)
        glow = 3 + f % 5
        for y in range(h):
            for x in range(w):
                nx = (x + 0.5 - w / 2) / (w / 2 - 8)
                ny = (y + 0.5 - h / 2) / (h / 2 - 6)
                xs = nx / (0.86 + 0.14 * ny)
                r = xs * xs + ny * ny
                if r <= 0.80:
                    img[y * w + x] = 1
                elif r <= 1.0:
                    img[y * w + x] = 2
                elif r <= 1.28:
                    # the light ring runs round the body
                    angle = (math.atan2(ny, nx) / (2 * math.pi) + 1.0 + f / frames) % 1.0
                    img[y * w + x] = glow if angle < 0.5 else 0
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data.append(3)
        lzw = gif_lzw(img)
        for i in range(0, len(lzw), 255):
            block = lzw[i:i + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    with open(os.path.join(OUT, "mouse_led.gif"), "wb") as f:
        f.write(data)


def main():
    for make in (tabs, mouse_picture, key_icons, rate_icons, led_gif):
        make()
    print("mouse page images written to", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())

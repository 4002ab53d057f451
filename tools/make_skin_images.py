#!/usr/bin/env python3
"""Draws the shared skin images into res/Skin/Image from the palette in res/SKIN_STYLE.md.

Plain Python (zlib only), so the output is byte-for-byte the same on every machine:
    python3 tools/make_skin_images.py            # writes res/Skin/Image/*.png, busy.gif
Shapes are drawn with 4x4 supersampling for smooth edges; PNGs carry straight alpha.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "res", "Skin", "Image")

# The palette (keep in step with res/SKIN_STYLE.md).
P = {
    "window": 0x0F1115, "panel": 0x171A20, "raised": 0x232730, "hover": 0x2C313C, "pressed": 0x1A1D23,
    "border": 0x343A46, "border_hover": 0x4A5262, "accent": 0xE8364A, "accent_hover": 0xFF4F62,
    "accent_pressed": 0xB8283A, "text": 0xE6E8EB, "muted": 0x9AA3AF, "disabled_text": 0x5B626E,
    "disabled_fill": 0x1B1E24, "disabled_border": 0x262A32, "selection": 0x5C1C26, "white": 0xFFFFFF,
}
SS = 4  # supersampling per axis
# Pixel density: every image is drawn once at 1 (the 100 % skin) and once at 2 (name@2x.png,
# chosen by the program from 175 % up). Shapes are given in 100 % units either way.
DENSITY = 1


def rgb(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w * DENSITY, h * DENSITY
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]  # premultiplied floats 0..1

    def blend(self, x, y, colour, coverage, alpha=1.0):
        if coverage <= 0:
            return
        a = coverage * alpha
        r, g, b = (v / 255.0 for v in rgb(colour))
        p = self.px[y * self.w + x]
        p[0] = r * a + p[0] * (1 - a)
        p[1] = g * a + p[1] * (1 - a)
        p[2] = b * a + p[2] * (1 - a)
        p[3] = a + p[3] * (1 - a)

    def shape(self, inside, colour, alpha=1.0, box=None):
        """Fills every pixel by the share of its subsamples for which inside(x, y) holds."""
        k = DENSITY
        x0, y0, x1, y1 = (v * k for v in box) if box else (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                n = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside((x + (sx + 0.5) / SS) / k, (y + (sy + 0.5) / SS) / k):
                            n += 1
                self.blend(x, y, colour, n / (SS * SS), alpha)

    def rounded(self, x0, y0, x1, y1, r, colour, alpha=1.0):
        def inside(px, py):
            if px < x0 or px > x1 or py < y0 or py > y1:
                return False
            cx = min(max(px, x0 + r), x1 - r)
            cy = min(max(py, y0 + r), y1 - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
        self.shape(inside, colour, alpha, (x0, y0, x1, y1))

    def framed(self, x0, y0, x1, y1, r, fill, border, width=1.0):
        self.rounded(x0, y0, x1, y1, r, border)
        self.rounded(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, r - width), fill)

    def polyline(self, points, width, colour):
        def dist(px, py, a, b):
            ax, ay = a
            bx, by = b
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(px - ax - t * dx, py - ay - t * dy)
        segs = list(zip(points, points[1:]))
        self.shape(lambda px, py: min(dist(px, py, a, b) for a, b in segs) <= width / 2, colour)

    def triangle(self, a, b, c, colour):
        def side(p, q, r):
            return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])

        def inside(px, py):
            p = (px, py)
            d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
            neg = d1 < 0 or d2 < 0 or d3 < 0
            pos = d1 > 0 or d2 > 0 or d3 > 0
            return not (neg and pos)
        self.shape(inside, colour)

    def png(self):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                rows += bytes(min(255, int(round(v * 255))) for v in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def save(name, image):
    if DENSITY != 1:
        stem, ext = os.path.splitext(name)
        name = "%s@%dx%s" % (stem, DENSITY, ext)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(image.png())


def box(fill, border, size=(24, 24), r=4.0):
    img = Image(*size)
    img.framed(0, 0, size[0], size[1], r, P[fill], P[border])
    return img


# ---- buttons: nine-grid, corner='5,5,5,5' ----
def buttons():
    for state, fill, border in [("normal", "raised", "border"), ("hot", "hover", "border_hover"),
                                ("pushed", "pressed", "accent"), ("disabled", "disabled_fill", "disabled_border")]:
        save("btn_%s.png" % state, box(fill, border))
    for state, fill in [("normal", "accent"), ("hot", "accent_hover"), ("pushed", "accent_pressed")]:
        save("btn_accent_%s.png" % state, box(fill, fill))


# ---- options (segmented choices): nine-grid, corner='5,5,5,5' ----
def options():
    save("option_normal.png", box("raised", "border"))
    save("option_hot.png", box("hover", "border_hover"))
    save("option_disabled.png", box("disabled_fill", "disabled_border"))
    save("option_selected.png", box("accent", "accent"))
    save("option_selected_hot.png", box("accent_hover", "accent_hover"))
    img = box("disabled_fill", "accent_pressed")
    save("option_selected_disabled.png", img)


# ---- check boxes: 16 x 16, drawn at the left with dest='0,2,16,18' ----
def tick(img, colour):
    img.polyline([(3.8, 8.2), (6.8, 11.2), (12.3, 4.9)], 2.0, colour)


def checks():
    for name, fill, border, ticked, tick_colour in [
            ("check_off", "raised", "border", False, None), ("check_off_hot", "hover", "accent_hover", False, None),
            ("check_off_disabled", "disabled_fill", "disabled_border", False, None),
            ("check_on", "accent", "accent", True, "white"), ("check_on_hot", "accent_hover", "accent_hover", True, "white"),
            ("check_on_disabled", "disabled_fill", "accent_pressed", True, "disabled_text")]:
        img = box(fill, border, (16, 16), 3.5)
        if ticked:
            tick(img, P[tick_colour])
        save(name + ".png", img)


# ---- combo boxes: 40 x 24, the arrow inside the right corner; corner='5,5,24,5' ----
def combos():
    for state, fill, border, arrow in [("normal", "raised", "border", "muted"), ("hot", "hover", "border_hover", "text"),
                                       ("pushed", "pressed", "accent", "accent"),
                                       ("disabled", "disabled_fill", "disabled_border", "disabled_text")]:
        img = box(fill, border, (40, 24))
        img.polyline([(24.5, 10.0), (28.0, 13.5), (31.5, 10.0)], 1.8, P[arrow])
        save("combo_%s.png" % state, img)


# ---- edits: nine-grid, corner='4,4,4,4' ----
def edits():
    save("edit_normal.png", box("pressed", "border"))
    save("edit_hot.png", box("pressed", "border_hover"))
    save("edit_focused.png", box("pressed", "accent"))
    save("edit_disabled.png", box("disabled_fill", "disabled_border"))


# ---- slider: track 24 x 20 with the bar in the middle (corner='4,0,4,0'), thumb 16 x 16 ----
def sliders():
    for name, colour in [("slider_track", "hover"), ("slider_fill", "accent")]:
        img = Image(24, 20)
        img.rounded(0, 7, 24, 13, 3, P[colour])
        save(name + ".png", img)
    for state, ring, core in [("", "accent", "text"), ("_hot", "accent_hover", "white"), ("_pushed", "accent_pressed", "white")]:
        img = Image(16, 16)
        img.rounded(0, 0, 16, 16, 8, P[ring])
        img.rounded(4, 4, 12, 12, 4, P[core])
        save("slider_thumb%s.png" % state, img)


# ---- progress bar: 24 x 8, corner='4,4,4,4' ----
def progress():
    for name, colour in [("progress_bg", "raised"), ("progress_fg", "accent")]:
        img = Image(24, 8)
        img.rounded(0, 0, 24, 8, 4, P[colour])
        save(name + ".png", img)


# ---- lists and trees ----
def lists():
    img = Image(24, 24)
    img.rounded(0, 0, 24, 24, 3, P["hover"])
    save("list_hot.png", img)
    img = Image(24, 24)
    img.rounded(0, 0, 24, 24, 3, P["selection"])
    img.rounded(0, 3, 3, 21, 1.5, P["accent"])
    save("list_sel.png", img)  # corner='4,4,4,4'
    # 16 x 24: the chevron sits in the middle of a tree row's folder button.
    for name, points in [("tree_collapsed", [(6.5, 8.5), (10.0, 12.0), (6.5, 15.5)]),
                         ("tree_expanded", [(4.5, 10.5), (8.0, 14.0), (11.5, 10.5)])]:
        img = Image(16, 24)
        img.polyline(points, 1.6, P["muted"])
        save(name + ".png", img)


# ---- window frame and caption buttons ----
def window():
    img = Image(16, 16)
    img.rounded(0, 0, 16, 16, 0, P["border"])
    img.rounded(1, 1, 15, 15, 0, P["window"])
    save("window_frame.png", img)  # corner='2,2,2,2'
    for state, bg, fg in [("normal", None, "muted"), ("hot", "accent", "white"), ("pushed", "accent_pressed", "white")]:
        img = Image(28, 24)
        if bg:
            img.rounded(0, 0, 28, 24, 3, P[bg])
        img.polyline([(9.5, 7.5), (18.5, 16.5)], 1.5, P[fg])
        img.polyline([(18.5, 7.5), (9.5, 16.5)], 1.5, P[fg])
        save("caption_close_%s.png" % state, img)
        img = Image(28, 24)
        if bg:
            img.rounded(0, 0, 28, 24, 3, P["hover" if state == "hot" else "pressed"])
        img.polyline([(9.5, 12.5), (18.5, 12.5)], 1.5, P["text" if bg else "muted"])
        save("caption_min_%s.png" % state, img)
    img = Image(6, 24)
    img.rounded(0, 0, 6, 24, 3, P["border_hover"])
    save("scroll_thumb.png", img)  # corner='3,3,3,3'


# ---- macro screens ----
def macro_images():
    # The event icons: 18 cells of 16 x 18 side by side; 0 delay, 1 release, 2 press, 3 move.
    img = Image(16 * 18, 18)
    img.shape(lambda px, py: 4.2 <= math.hypot(px - 8, py - 9) <= 5.8, P["muted"])  # clock
    img.polyline([(8, 9), (8, 5.5)], 1.4, P["muted"])
    img.polyline([(8, 9), (10.5, 10.5)], 1.4, P["muted"])
    ox = 16  # release: an arrow up
    img.polyline([(ox + 8, 14), (ox + 8, 4.5)], 1.6, P["text"])
    img.polyline([(ox + 4.5, 8), (ox + 8, 4.5), (ox + 11.5, 8)], 1.6, P["text"])
    ox = 32  # press: an arrow down in the accent
    img.polyline([(ox + 8, 4), (ox + 8, 13.5)], 1.6, P["accent"])
    img.polyline([(ox + 4.5, 10), (ox + 8, 13.5), (ox + 11.5, 10)], 1.6, P["accent"])
    ox = 48  # move: a cross of arrows
    img.polyline([(ox + 3, 9), (ox + 13, 9)], 1.4, P["muted"])
    img.polyline([(ox + 8, 4), (ox + 8, 14)], 1.4, P["muted"])
    for a, b, c in [((ox + 3, 9), (ox + 5.5, 7), (ox + 5.5, 11)), ((ox + 13, 9), (ox + 10.5, 7), (ox + 10.5, 11)),
                    ((ox + 8, 4), (ox + 6, 6.5), (ox + 10, 6.5)), ((ox + 8, 14), (ox + 6, 11.5), (ox + 10, 11.5))]:
        img.triangle(a, b, c, P["muted"])
    save("macroicons.png", img)
    # The keyboard macro manager's event texts name the strip without its folder.
    save(os.path.join("..", "macroicons.png"), img)
    # Record buttons, 300 x 34, stretched over the button: idle shows a red dot, recording
    # an accent button with a white stop square.
    for idle, recording in [("MacroBtnS_01", "MacroBtnS_03"), ("recbtn_nr", "recbtn_dn")]:
        img = Image(300, 34)
        img.framed(0, 0, 300, 34, 5, P["raised"], P["border"])
        img.shape(lambda px, py: math.hypot(px - 22, py - 17) <= 6, P["accent"])
        save(idle + ".png", img)
        img = Image(300, 34)
        img.framed(0, 0, 300, 34, 5, P["accent"], P["accent_hover"])
        img.rounded(16, 11, 28, 23, 1.5, P["white"])
        save(recording + ".png", img)
    # The menu's background with its shadow: 8 pixels of soft shadow around a raised panel
    # whose left 32 pixels are an icon strip; corner='40,8,8,8'.
    img = Image(64, 64)
    for i in range(8, 0, -1):
        img.rounded(8 - i, 8 - i + 2, 56 + i, 56 + i + 1, 4 + i, 0x000000, 0.05)
    img.framed(8, 8, 56, 56, 3, P["raised"], P["border"])
    img.rounded(9, 9, 40, 55, 2, P["panel"])
    save("menu_bk.png", img)


# ---- busy indicator: 8 frames of 24 x 24, 80 ms each ----
def gif_lzw(indices, min_code=3):
    """Encodes with code width fixed at min_code + 1 by clearing before the table grows."""
    clear, end = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    limit = (1 << width) - 2 - end  # literals before the table would widen the codes
    codes, n = [clear], 0
    for i in indices:
        if n == limit:
            codes.append(clear)
            n = 0
        codes.append(i)
        n += 1
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 255)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 255)
    return out


def busy_gif():
    k = DENSITY
    size, frames, dots = 24 * k, 8, 8
    palette = [P["window"], P["border"], P["accent_pressed"], P["accent"], P["accent_hover"], P["muted"], 0, 0]
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF2, 0, 0))
    for c in palette:
        data += bytes(rgb(c))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for f in range(frames):
        img = [0] * (size * size)
        for d in range(dots):
            age = (f - d) % dots  # 0 = the head of the tail
            colour = 4 if age == 0 else 3 if age == 1 else 2 if age == 2 else 1
            angle = 2 * math.pi * d / dots - math.pi / 2
            cx, cy = k * (12 + 8 * math.cos(angle)), k * (12 + 8 * math.sin(angle))
            for y in range(size):
                for x in range(size):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= (2.6 * k) ** 2:
                        img[y * size + x] = colour
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", 8) + b"\x00\x00"  # 80 ms
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data.append(3)
        lzw = gif_lzw(img)
        for i in range(0, len(lzw), 255):
            block = lzw[i:i + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    with open(os.path.join(OUT, "busy.gif" if k == 1 else "busy@%dx.gif" % k), "wb") as f:
        f.write(data)


def main():
    global DENSITY
    os.makedirs(OUT, exist_ok=True)
    for DENSITY in (1, 2):
        for make in (buttons, options, checks, combos, edits, sliders, progress, lists, window, busy_gif,
                     macro_images):
            make()
    print("skin images written to", os.path.relpath(OUT, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Draws the toolbar images, the control panel's button strip, the tree's
image strip and the application icon, and writes them as PNG files under res/images/.

Run it from anywhere: python3 res/gen_images.py. Plain Python, no packages."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# A small palette shared by all images.
INK = (40, 48, 64, 255)
BLUE = (36, 99, 178, 255)
LBLUE = (150, 190, 235, 255)
RED = (196, 40, 40, 255)
GREEN = (40, 140, 60, 255)
YELLOW = (236, 196, 70, 255)
PAPER = (255, 255, 255, 255)
GREY = (150, 150, 150, 255)
LGREY = (215, 215, 215, 255)
CLEAR = (0, 0, 0, 0)
MASK = (0, 255, 0, 255)


class Canvas:
    def __init__(self, w, h, bg=CLEAR):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, line=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and line:
                    self.set(x, y, line)
                elif fill:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, fill):
        """Fills a polygon (pixel centres inside by the even-odd rule)."""
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.w):
                    if a <= x + 0.5 <= b:
                        self.set(x, y, fill)

    def circle(self, cx, cy, r, fill=None, line=None):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if line and r - 1.0 <= d <= r:
                    self.set(x, y, line)
                elif fill and d < r - 0.5:
                    self.set(x, y, fill)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x][3]:
                    self.set(ox + x, oy + y, other.px[y][x])

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in self.px)
        def chunk(tag, data):
            return (struct.pack(">I", len(data)) + tag + data +
                    struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n" +
               chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
               chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def sheet(c, x0=3, y0=1, x1=12, y1=14):
    """A page with a folded corner."""
    c.rect(x0, y0, x1, y1, PAPER, INK)
    c.line(x1 - 3, y0, x1, y0 + 3, INK)


def lines_on(c, x0, x1, ys, col=GREY):
    for y in ys:
        c.line(x0, y, x1, y, col)


def crack(c, pts, col=INK):
    for (a, b) in zip(pts, pts[1:]):
        c.line(a[0], a[1], b[0], b[1], col)


def open_icon():
    c = Canvas(16, 16)
    c.poly([(1, 4), (6, 4), (7, 6), (14, 6), (14, 14), (1, 14)], YELLOW)
    c.rect(1, 4, 14, 14, None, INK)
    c.poly([(3, 8), (15, 8), (13, 14), (1, 14)], (248, 220, 120, 255))
    c.line(3, 8, 15, 8, INK); c.line(15, 8, 13, 14, INK)
    return c


def save_icon():
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, BLUE, INK)
    c.rect(4, 1, 11, 6, PAPER, INK)
    c.rect(4, 9, 11, 14, LGREY, INK)
    c.rect(9, 2, 10, 5, INK)
    return c


def report_icon():
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, PAPER, GREEN)
    for x in (5, 10):
        c.line(x, 1, x, 14, GREEN)
    for y in (5, 9):
        c.line(1, y, 14, y, GREEN)
    c.rect(1, 1, 14, 4, GREEN)
    return c


def saveimages_icon():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 13, LGREY, INK)
    crack(c, [(3, 4), (6, 7), (8, 6), (12, 11)], INK)
    c.rect(9, 9, 15, 15, BLUE, INK)
    c.rect(11, 9, 13, 11, PAPER)
    return c


def print_icon():
    c = Canvas(16, 16)
    c.rect(4, 1, 11, 6, PAPER, INK)
    c.rect(1, 6, 14, 11, LGREY, INK)
    c.set(12, 8, GREEN)
    c.rect(4, 10, 11, 14, PAPER, INK)
    lines_on(c, 5, 10, [12])
    return c


def preview_icon():
    c = Canvas(16, 16)
    sheet(c, 1, 1, 11, 14)
    lines_on(c, 3, 8, [4, 6, 8])
    c.circle(10.5, 9.5, 3.5, None, BLUE)
    c.line(13, 12, 15, 14, INK); c.line(12, 12, 14, 14, INK)
    return c


def printsetup_icon():
    c = print_icon()
    c.circle(12, 12, 3.6, LGREY, INK)
    c.circle(12, 12, 1.5, INK)
    return c


def arrow_icon(mirror):
    c = Canvas(16, 16)
    pts = [(2, 6), (7, 1), (7, 4), (11, 4), (14, 7), (14, 13), (12, 13), (11, 9), (7, 8), (7, 11)]
    if mirror:
        pts = [(15 - x + 1, y) for x, y in pts]
    c.poly(pts, BLUE)
    return c


def cut_icon():
    c = Canvas(16, 16)
    c.line(4, 1, 10, 10, INK); c.line(11, 1, 5, 10, INK)
    c.circle(4, 12, 2.8, None, RED)
    c.circle(11.5, 12, 2.8, None, RED)
    return c


def copy_icon():
    c = Canvas(16, 16)
    sheet(c, 1, 1, 9, 11)
    lines_on(c, 3, 6, [4, 6, 8])
    sheet(c, 6, 4, 14, 14)
    lines_on(c, 8, 12, [7, 9, 11])
    return c


def paste_icon():
    c = Canvas(16, 16)
    c.rect(1, 2, 11, 14, YELLOW, INK)
    c.rect(4, 1, 8, 3, GREY, INK)
    sheet(c, 7, 6, 14, 15)
    lines_on(c, 9, 12, [9, 11, 13])
    return c


def delete_icon():
    c = Canvas(16, 16)
    for d in (-1, 0, 1):
        c.line(3 + d, 3, 12 + d, 12, RED)
        c.line(12 + d, 3, 3 + d, 12, RED)
    return c


def insert_icon(after):
    c = Canvas(16, 16)
    top, bottom = (1, 9) if after else (7, 1)
    c.rect(5, bottom, 14, bottom + 5, LGREY, INK)
    c.rect(5, top, 14, top + 5, PAPER, BLUE)
    ay = top + 2
    c.poly([(0, ay - 2), (4, ay + 0.5), (0, ay + 3)], GREEN)
    return c


def controlpanel_icon():
    c = Canvas(16, 16)
    c.rect(0, 1, 15, 14, PAPER, INK)
    c.rect(1, 2, 5, 13, LBLUE)
    c.line(6, 2, 6, 13, INK)
    c.rect(0, 1, 15, 3, BLUE)
    for y in (5, 8, 11):
        c.rect(2, y, 3, y + 1, INK)
    return c


def image_icon():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 13, LGREY, INK)
    crack(c, [(3, 4), (6, 7), (8, 6), (12, 11)], INK)
    c.line(4, 10, 11, 10, BLUE)
    c.line(4, 9, 4, 11, BLUE); c.line(11, 9, 11, 11, BLUE)
    return c


def thumbnails_icon():
    c = Canvas(16, 16)
    for (x, y) in ((1, 1), (9, 1), (1, 9), (9, 9)):
        c.rect(x, y, x + 5, y + 5, LGREY, INK)
        c.line(x + 1, y + 1, x + 4, y + 4, INK)
    return c


def table_icon():
    c = Canvas(16, 16)
    c.rect(1, 1, 14, 14, PAPER, INK)
    c.rect(1, 1, 14, 4, LBLUE, INK)
    for y in (7, 10):
        c.line(1, y, 14, y, GREY)
    c.line(5, 1, 5, 14, INK)
    return c


def magnifier(sign):
    c = Canvas(16, 16)
    c.circle(6.5, 6.5, 5.5, PAPER, INK)
    for d in (0, 1):
        c.line(10 + d, 11, 14 + d, 15, INK)
    c.line(4, 6, 9, 6, BLUE); c.line(4, 7, 9, 7, BLUE)
    if sign == "+":
        c.line(6, 4, 6, 9, BLUE); c.line(7, 4, 7, 9, BLUE)
    elif sign == "=":
        c.px = Canvas(16, 16).px
        c.circle(6.5, 6.5, 5.5, PAPER, INK)
        for d in (0, 1):
            c.line(10 + d, 11, 14 + d, 15, INK)
        c.line(4, 5, 9, 5, BLUE); c.line(4, 8, 9, 8, BLUE)
    return c


def about_icon():
    c = Canvas(16, 16)
    c.circle(8, 8, 7.5, BLUE, INK)
    c.rect(7, 3, 8, 4, PAPER)
    c.rect(7, 6, 8, 12, PAPER)
    c.line(6, 6, 6, 6, PAPER); c.line(6, 12, 9, 12, PAPER)
    return c


def bar_buttons():
    """Three 13 x 13 images in a strip on the green mask colour: a cross
    (hide), a triangle pointing up and one pointing left (float)."""
    c = Canvas(39, 13, MASK)
    for d in (0, 1):
        c.line(3 + d, 3, 9 + d, 9, INK)
        c.line(9 + d, 3, 3 + d, 9, INK)
    c.poly([(13 + 2.5, 9), (13 + 6.5, 3.5), (13 + 10.5, 9)], INK)
    c.poly([(26 + 9, 2.5), (26 + 3.5, 6.5), (26 + 9, 10.5)], INK)
    return c


# The 16 colours of the tree's image strip.
VGA_BLACK = (0, 0, 0, 255)
VGA_NAVY = (0, 0, 128, 255)
VGA_MAROON = (128, 0, 0, 255)
VGA_GREY = (128, 128, 128, 255)
VGA_SILVER = (192, 192, 192, 255)
VGA_RED = (255, 0, 0, 255)
VGA_YELLOW = (255, 255, 0, 255)
VGA_BLUE = (0, 0, 255, 255)
VGA_GREEN = (0, 128, 0, 255)
VGA_WHITE = (255, 255, 255, 255)


def tree_images():
    """The tree's strip, 100 x 17 on white (the transparent colour): images
    16 x 17 at x = 16 * index; 1 a measuring point (a crack image), 2 a
    detection member (a beam under a magnifier), 3 a monitoring member (a
    beam with a gauge across its crack). Image 0 and the rest stay empty."""
    c = Canvas(100, 17, VGA_WHITE)
    # 1: a grey crack image in a frame.
    x = 16
    c.rect(x + 1, 2, x + 14, 14, VGA_SILVER, VGA_BLACK)
    crack(c, [(x + 3, 4), (x + 6, 7), (x + 8, 6), (x + 12, 12)], VGA_BLACK)
    c.line(x + 4, 11, x + 9, 11, VGA_BLUE)
    c.line(x + 4, 10, x + 4, 12, VGA_BLUE)
    c.line(x + 9, 10, x + 9, 12, VGA_BLUE)
    # 2: a beam with a crack, a magnifier over it.
    x = 32
    c.rect(x + 0, 9, x + 15, 14, VGA_GREY, VGA_BLACK)
    crack(c, [(x + 4, 10), (x + 5, 12), (x + 4, 13)], VGA_BLACK)
    c.circle(x + 9.5, 5.5, 4.5, VGA_WHITE, VGA_NAVY)
    c.line(x + 6, 8, x + 3, 11, VGA_NAVY)
    c.line(x + 7, 8, x + 4, 11, VGA_NAVY)
    # 3: a beam with a crack and a gauge bridging it.
    x = 48
    c.rect(x + 0, 9, x + 15, 14, VGA_GREY, VGA_BLACK)
    crack(c, [(x + 8, 10), (x + 7, 12), (x + 8, 13)], VGA_BLACK)
    c.rect(x + 3, 4, x + 12, 7, VGA_YELLOW, VGA_MAROON)
    c.line(x + 4, 8, x + 4, 9, VGA_MAROON)
    c.line(x + 11, 8, x + 11, 9, VGA_MAROON)
    c.line(x + 7, 5, x + 8, 5, VGA_RED)
    c.line(x + 7, 6, x + 8, 6, VGA_GREEN)
    return c


def app_icon(size):
    """A measuring-point image with a crack and its width mark."""
    c = Canvas(size, size)
    s = size / 48.0
    def p(v):
        return int(round(v * s))
    c.rect(p(2), p(4), p(45), p(43), (120, 120, 120, 255), INK)
    c.rect(p(4), p(6), p(43), p(41), (175, 170, 160, 255))
    pts = [(6, 8), (14, 16), (19, 15), (25, 23), (31, 26), (35, 33), (42, 39)]
    for d in range(max(1, p(3))):
        crack(c, [(p(x) + d - p(1), p(y)) for x, y in pts], (45, 40, 35, 255))
    blue = (0, 0, 255, 255)
    c.line(p(14), p(30), p(28), p(16), blue)
    c.line(p(12), p(28), p(16), p(32), blue)
    c.line(p(26), p(14), p(30), p(18), blue)
    return c


def main():
    tb = os.path.join(HERE, "images", "toolbar")
    icons = {
        "open": open_icon(), "save": save_icon(), "report": report_icon(),
        "saveimages": saveimages_icon(), "print": print_icon(),
        "preview": preview_icon(), "printsetup": printsetup_icon(),
        "undo": arrow_icon(False), "redo": arrow_icon(True),
        "cut": cut_icon(), "copy": copy_icon(), "paste": paste_icon(),
        "delete": delete_icon(), "insert": insert_icon(False), "add": insert_icon(True),
        "controlpanel": controlpanel_icon(), "image": image_icon(),
        "thumbnails": thumbnails_icon(), "table": table_icon(),
        "zoomin": magnifier("+"), "zoomout": magnifier("-"),
        "zoomdefault": magnifier("="), "about": about_icon(),
    }
    for name, canvas in icons.items():
        canvas.save(os.path.join(tb, name + ".png"))
    bar_buttons().save(os.path.join(HERE, "images", "bar", "bar_buttons.png"))
    tree_images().save(os.path.join(HERE, "images", "tree", "tree_images.png"))
    for size in (16, 32, 48):
        app_icon(size).save(os.path.join(HERE, "images", "app", "crevon%d.png" % size))


if __name__ == "__main__":
    main()

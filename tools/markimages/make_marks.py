#!/usr/bin/env python3
"""Draws the eight 16 x 16 crack-edge mark images of the point view.

Each image is an arrow with a blue outline and cyan stripes on black (black
is transparent when the mark is drawn). The arrow's tip is the pixel that
is placed on the crack's end point:

    file        direction   tip (column, row)
    mark0.png   right       (15, 8)
    mark1.png   left        (0, 8)
    mark2.png   down        (8, 15)
    mark3.png   up          (8, 0)
    mark4.png   down-left   (1, 14)
    mark5.png   down-right  (14, 14)
    mark6.png   up-right    (14, 1)
    mark7.png   up-left     (1, 1)

Usage: make_marks.py OUTPUT_FOLDER   (normally res/images/marks)
"""
import math
import os
import struct
import sys
import zlib

BLUE = (0, 0, 255)
CYAN = (0, 255, 255)
BLACK = (0, 0, 0)

# (tip column, tip row, pointing dx, pointing dy) by direction; y grows downward.
ARROWS = [
    (15, 8, 1, 0),
    (0, 8, -1, 0),
    (8, 15, 0, 1),
    (8, 0, 0, -1),
    (1, 14, -1, 1),
    (14, 14, 1, 1),
    (14, 1, 1, -1),
    (1, 1, -1, -1),
]

HEAD_LENGTH = 7.0
HEAD_SLOPE = 0.7
SHAFT_HALF_WIDTH = 1.5


def inside(col, row, tip_c, tip_r, dx, dy):
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    vx, vy = tip_c - col, tip_r - row
    along = vx * ux + vy * uy          # distance back from the tip
    across = abs(vx * uy - vy * ux)    # distance from the arrow's axis
    if along < -0.01:
        return False
    if along <= HEAD_LENGTH:
        return across <= along * HEAD_SLOPE + 0.5
    return across <= SHAFT_HALF_WIDTH


def draw(direction):
    tip_c, tip_r, dx, dy = ARROWS[direction]
    mask = [[inside(c, r, tip_c, tip_r, dx, dy) for c in range(16)] for r in range(16)]
    pixels = [[BLACK] * 16 for _ in range(16)]
    for r in range(16):
        for c in range(16):
            if not mask[r][c]:
                continue
            edge = any(
                not (0 <= r + nr < 16 and 0 <= c + nc < 16 and mask[r + nr][c + nc])
                for nr, nc in ((-1, 0), (1, 0), (0, -1), (0, 1)))
            if edge:
                pixels[r][c] = BLUE
            else:
                # stripes across the arrow's axis
                k = c * abs(dx) + r * abs(dy) if dx == 0 or dy == 0 else c + r
                pixels[r][c] = CYAN if k % 2 == 0 else BLACK
    pixels[tip_r][tip_c] = BLUE
    return pixels


def png(pixels):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)
    header = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "res/images/marks"
    os.makedirs(folder, exist_ok=True)
    for direction in range(8):
        with open(os.path.join(folder, "mark%d.png" % direction), "wb") as f:
            f.write(png(draw(direction)))


if __name__ == "__main__":
    main()

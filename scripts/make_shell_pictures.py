#!/usr/bin/env python3
"""Draws the title screen's small pictures into content/Resources/My/Textrues/:
the age-rating badges 8, 12, 16 and 18 ("8+" on the rating's colour) and the language
badges lang_zh ("中") and lang_en ("EN"). Plain RGBA PNGs, written with zlib and struct only.

Run from anywhere: python3 scripts/make_shell_pictures.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Resources", "My",
                   "Textrues")

# 5x7 glyphs, one string per row, "#" = ink.
GLYPHS = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "+": ["     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "中": ["  #  ", "#####", "# # #", "# # #", "#####", "  #  ", "  #  "],
}

WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def badge(text, colour, width=96, height=64, scale=4):
    """Text in white on a rounded rectangle of the colour, centred."""
    radius = 12
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            dx = max(radius - x, x - (width - 1 - radius), 0)
            dy = max(radius - y, y - (height - 1 - radius), 0)
            row.append(colour if dx * dx + dy * dy <= radius * radius else CLEAR)
        pixels.append(row)
    glyph_w, gap = 5 * scale, scale
    text_w = len(text) * glyph_w + (len(text) - 1) * gap
    left, top = (width - text_w) // 2, (height - 7 * scale) // 2
    for i, ch in enumerate(text):
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(line):
                if cell != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        pixels[top + gy * scale + sy][left + i * (glyph_w + gap) + gx * scale + sx] = WHITE
    return png(width, height, pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "8": badge("8+", (46, 160, 67, 255)),
        "12": badge("12+", (30, 110, 200, 255), width=112),
        "16": badge("16+", (230, 150, 20, 255), width=112),
        "18": badge("18+", (200, 40, 40, 255), width=112),
        "lang_zh": badge("中", (200, 40, 40, 255), width=64),
        "lang_en": badge("EN", (30, 70, 160, 255), width=80),
    }
    for name, data in pictures.items():
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

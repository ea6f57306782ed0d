#!/usr/bin/env python3
"""Writes the chapter pictures that a Source bundle's install copies:
chapter<N>.vtf (VTF 7.2, one RGBA8888 image showing the number N, no
mipmaps) and chapter<N>.vmt (the material naming it) for N = 1 to 15.

Usage: chapter_pictures.py <output folder>
"""
import os
import struct
import sys

CHAPTERS = range(1, 16)
WIDTH, HEIGHT = 64, 64
SCALE = 6  # pixels per dot of the 3x5 digit font

# 3x5 dot matrix digits, one string of 15 dots per digit, row by row.
DIGITS = [
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
]

BACKGROUND = (32, 40, 56, 255)
INK = (240, 200, 80, 255)

TEXTUREFLAGS = 0x4 | 0x8 | 0x100 | 0x200 | 0x2000  # clamp s and t, no mipmaps, no LOD, 8-bit alpha
IMAGE_FORMAT_RGBA8888 = 0
IMAGE_FORMAT_NONE = 0xFFFFFFFF


def image(number):
    text = str(number)
    text_width = (len(text) * 4 - 1) * SCALE
    left = (WIDTH - text_width) // 2
    top = (HEIGHT - 5 * SCALE) // 2
    pixels = [BACKGROUND] * (WIDTH * HEIGHT)
    for index, digit in enumerate(text):
        dots = DIGITS[int(digit)]
        for row in range(5):
            for column in range(3):
                if dots[row * 3 + column] != "1":
                    continue
                x0 = left + (index * 4 + column) * SCALE
                y0 = top + row * SCALE
                for y in range(y0, y0 + SCALE):
                    for x in range(x0, x0 + SCALE):
                        pixels[y * WIDTH + x] = INK
    return pixels


def vtf(number):
    pixels = image(number)
    reflectivity = [sum(p[c] for p in pixels) / (255.0 * len(pixels)) for c in range(3)]
    header = struct.pack(
        "<4s2I I 2H I 2H 4x 3f 4x f I B I 2B H",
        b"VTF\0", 7, 2,          # signature, version 7.2
        80,                      # header size
        WIDTH, HEIGHT,
        TEXTUREFLAGS,
        1, 0,                    # frames, first frame
        *reflectivity,
        1.0,                     # bumpmap scale
        IMAGE_FORMAT_RGBA8888,
        1,                       # mipmap count: the full image only
        IMAGE_FORMAT_NONE, 0, 0,  # no low-resolution image
        1)                       # depth
    header += b"\0" * (80 - len(header))
    return header + b"".join(bytes(p) for p in pixels)


def vmt(number):
    return ('"UnlitGeneric"\n{\n\t"$basetexture" "vgui/chapters/chapter%d"\n'
            '\t"$vertexalpha" 1\n\t"$vertexcolor" 1\n}\n' % number).encode("ascii")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for number in CHAPTERS:
        for name, content in (("chapter%d.vtf" % number, vtf(number)), ("chapter%d.vmt" % number, vmt(number))):
            with open(os.path.join(folder, name), "wb") as out:
                out.write(content)


if __name__ == "__main__":
    main()

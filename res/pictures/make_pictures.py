#!/usr/bin/env python3
"""Draws quillWend's pictures (bitmaps and the program icon) into a folder.

Usage: make_pictures.py OUTDIR
Writes OUTDIR/NNN.bmp for every bitmap id and OUTDIR/108.ico; the resource script
includes them by these names.
"""
import os
import struct
import sys

# id -> (width, height) in pixels
SIZES = {
    **{n: (25, 25) for n in range(109, 119)},   # hardware buttons 1-5, normal and selected
    **{n: (70, 30) for n in range(119, 125)},   # navigation pad, each direction marked, then none
    128: (25, 15), 132: (25, 15),               # learning on, learning off
    136: (16, 16),                              # help icon
    139: (18, 18), 140: (18, 18),               # save markers: blue and red diskette
    141: (16, 15),                              # delete / unmap icon
    143: (33, 173),                             # About banner
}


def bmp(width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y counted from the top."""
    row_size = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def placeholder(number):
    def pixel(x, y):
        return (0xC0, 0xC0, 0xC0)
    return pixel


def icon(sizes, pixel):
    """An .ico holding one 32-bit image per size."""
    images = []
    for size in sizes:
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(size):
                r, g, b, a = pixel(x, y, size)
                xor += bytes((b, g, r, a))
        and_row = ((size + 31) // 32) * 4
        mask = b"\0" * (and_row * size)
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((size, info + bytes(xor) + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def program_icon(x, y, size):
    return (0x20, 0x40, 0xA0, 0xFF)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for number, (width, height) in SIZES.items():
        with open(os.path.join(outdir, f"{number}.bmp"), "wb") as f:
            f.write(bmp(width, height, placeholder(number)))
    with open(os.path.join(outdir, "108.ico"), "wb") as f:
        f.write(icon((16, 32), program_icon))


if __name__ == "__main__":
    main()

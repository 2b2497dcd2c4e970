#!/usr/bin/env python3
"""Draws quillWend's pictures (bitmaps and the program icon) into a folder.

Usage: make_pictures.py OUTDIR
Writes OUTDIR/NNN.bmp for every bitmap id and OUTDIR/108.ico; the resource script
includes them by these names.

Every picture is drawn from simple shapes with smoothed edges on the white of a
handheld's dialogs; one short function per picture below.
"""
import math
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

WHITE = (255, 255, 255)
INK = (40, 40, 40)            # symbols on the hardware buttons
RED = (210, 24, 24)
DARK_RED = (120, 10, 10)
BLUE = (32, 84, 196)
DARK_BLUE = (16, 40, 110)
GREEN = (40, 168, 64)
DARK_GREEN = (20, 96, 36)
GREY = (150, 150, 150)
DARK_GREY = (90, 90, 90)
METAL = (214, 218, 224)

SAMPLES = 4                   # sub-samples per pixel edge for smooth edges


# ---------------------------------------------------------------- canvas and shapes

class Canvas:
    """RGBA pixels, straight (not premultiplied) alpha; (0, 0) is the top-left corner."""

    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        fill = (*background, 1.0) if background else (0, 0, 0, 0.0)
        self.pixels = [[list(fill) for _ in range(width)] for _ in range(height)]

    def paint(self, shape, colour):
        """Covers shape with colour: an (r, g, b) triple or a function (x, y) -> triple."""
        inside, (x0, y0, x1, y1) = shape
        step = 1.0 / SAMPLES
        for y in range(max(0, math.floor(y0)), min(self.height, math.ceil(y1))):
            for x in range(max(0, math.floor(x0)), min(self.width, math.ceil(x1))):
                hits = sum(inside(x + (i + 0.5) * step, y + (j + 0.5) * step)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits:
                    rgb = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                    self._blend(x, y, rgb, hits / (SAMPLES * SAMPLES))

    def _blend(self, x, y, rgb, cover):
        px = self.pixels[y][x]
        alpha = cover + px[3] * (1 - cover)
        for k in range(3):
            px[k] = (rgb[k] * cover + px[k] * px[3] * (1 - cover)) / alpha
        px[3] = alpha

    def rgba(self, x, y):
        r, g, b, a = self.pixels[y][x]
        return round(r), round(g), round(b), round(a * 255)


def rect(x0, y0, x1, y1):
    return (lambda x, y: x0 <= x < x1 and y0 <= y < y1), (x0, y0, x1, y1)


def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r_in, r_out):
    return ((lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out),
            (cx - r_out, cy - r_out, cx + r_out, cy + r_out))


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x < x1 and y0 <= y < y1 and dx * dx + dy * dy <= r * r
    return inside, (x0, y0, x1, y1)


def line(xa, ya, xb, yb, width):
    """A stroke with round ends."""
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy or 1e-9
    half = width / 2

    def inside(x, y):
        t = min(1, max(0, ((x - xa) * dx + (y - ya) * dy) / length2))
        ex, ey = x - (xa + t * dx), y - (ya + t * dy)
        return ex * ex + ey * ey <= half * half
    return inside, (min(xa, xb) - half, min(ya, yb) - half, max(xa, xb) + half, max(ya, yb) + half)


def polygon(points):
    def inside(x, y):
        result = False
        for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                result = not result
        return result
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def clip(shape, box):
    """The part of shape inside the rectangle box (x0, y0, x1, y1)."""
    inside, (ax0, ay0, ax1, ay1) = shape
    bx0, by0, bx1, by1 = box
    return ((lambda x, y: bx0 <= x < bx1 and by0 <= y < by1 and inside(x, y)),
            (max(ax0, bx0), max(ay0, by0), min(ax1, bx1), min(ay1, by1)))


def minus(shape, holes):
    """shape without the shapes in holes."""
    inside, bounds = shape
    return (lambda x, y: inside(x, y) and not any(h(x, y) for h, _ in holes)), bounds


def vertical_gradient(top, bottom, y0, y1):
    def colour(x, y):
        t = min(1, max(0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


def outlined(canvas, shape_of, outline, fill, width=1):
    """Paints shape_of(0) in the outline colour and shape_of(width) (the shape grown
    inwards by width) in the fill colour on top."""
    canvas.paint(shape_of(0), outline)
    canvas.paint(shape_of(width), fill)


# ---------------------------------------------------------------- tiny font

# Glyph rows top to bottom; rows 0-6 stand on the base line, 7-8 are descenders.
GLYPHS = {
    "q": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "i": ["#", ".", "#", "#", "#", "#", "#"],
    "l": ["#.", "#.", "#.", "#.", "#.", "#.", ".#"],
    "W": ["#.....#", "#.....#", "#.....#", "#..#..#", "#..#..#", "#.#.#.#", ".#...#."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".####"],
    "n": [".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"],
    "d": ["....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"],
    "?": [".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##.."],
}


def text_length(text):
    return sum(len(GLYPHS[c][0]) + 1 for c in text) - 1


def draw_text(canvas, text, x, y, colour, scale=1, upwards=False):
    """Draws text with its top-left corner at (x, y). Upwards text reads from bottom to top;
    then (x, y) is the bottom-left corner of the turned text."""
    pos = 0
    for c in text:
        glyph = GLYPHS[c]
        for row, cells in enumerate(glyph):
            for col, cell in enumerate(cells):
                if cell == "#":
                    u, v = (pos + col) * scale, row * scale
                    if upwards:
                        canvas.paint(rect(x + v, y - u - scale, x + v + scale, y - u), colour)
                    else:
                        canvas.paint(rect(x + u, y + v, x + u + scale, y + v + scale), colour)
        pos += len(glyph[0]) + 1


# ---------------------------------------------------------------- hardware buttons

def button_body(canvas):
    """A round device button: soft shadow, dark rim, light face lit from above."""
    canvas.paint(circle(13.0, 13.4, 11.8), (205, 205, 205))
    outlined(canvas, lambda inset: circle(12.5, 12.5, 11.5 - inset), DARK_GREY,
             vertical_gradient((250, 250, 250), (206, 208, 212), 1, 24))


def calendar(canvas, ink):
    canvas.paint(rect(6, 7, 19, 19), ink)
    canvas.paint(rect(7, 11, 18, 18), (236, 236, 236))
    for x in (9.5, 15.5):                              # binder rings
        canvas.paint(line(x, 5.5, x, 8.5, 1.6), ink)
    for row in (12, 15):
        for col in (8, 11, 14):
            canvas.paint(rect(col, row, col + 2, row + 2), ink)


def person(canvas, ink):
    canvas.paint(circle(12.5, 9.0, 3.6), ink)
    canvas.paint(clip(circle(12.5, 20.5, 6.8), (0, 14, 25, 19)), ink)


def envelope(canvas, ink):
    canvas.paint(rect(6, 8, 19, 18), ink)
    canvas.paint(rect(7, 9, 18, 17), (240, 240, 240))
    canvas.paint(line(7.5, 9.5, 12.5, 13.5, 1.5), ink)
    canvas.paint(line(17.5, 9.5, 12.5, 13.5, 1.5), ink)


def check_mark(canvas, ink):
    canvas.paint(line(7.5, 12.5, 11.0, 16.5, 2.6), ink)
    canvas.paint(line(11.0, 16.5, 17.8, 7.5, 2.6), ink)


def microphone(canvas, ink):
    canvas.paint(rounded_rect(10, 5, 15, 14, 2.5), ink)
    canvas.paint(clip(ring(12.5, 11.0, 3.0, 4.4), (0, 11, 25, 16)), ink)   # the capsule's holder
    canvas.paint(rect(12, 15, 13, 18), ink)
    canvas.paint(rect(9, 18, 16, 19.5), ink)


BUTTON_SYMBOLS = (calendar, person, envelope, check_mark, microphone)


def hardware_button(number, selected):
    canvas = Canvas(25, 25)
    button_body(canvas)
    BUTTON_SYMBOLS[number - 1](canvas, RED if selected else INK)
    return canvas


# ---------------------------------------------------------------- navigation pad

PAD_CENTRE = (35, 15)
# Where each direction's arrow sits; matches the pad's tap areas (up and down in the middle
# third, left and right at the ends, the centre between them).
PAD_ARROWS = {"up": (35, 5.6), "down": (35, 24.4), "left": (11.5, 15), "right": (58.5, 15)}


def arrow(canvas, direction, cx, cy, colour, size=1.0):
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    ahead, back, half = 2.4 * size, 2.4 * size, 3.4 * size   # centred on (cx, cy)
    tip = (cx + dx * ahead, cy + dy * ahead)
    side_a = (cx - dx * back - dy * half, cy - dy * back - dx * half)
    side_b = (cx - dx * back + dy * half, cy - dy * back + dx * half)
    canvas.paint(polygon([tip, side_a, side_b]), colour)


def navigation_pad(marked):
    canvas = Canvas(70, 30)
    outlined(canvas, lambda inset: rounded_rect(inset, inset, 70 - inset, 30 - inset,
                                                15 - inset),
             DARK_GREY, vertical_gradient((250, 250, 250), (206, 208, 212), 1, 29))
    for direction, (cx, cy) in PAD_ARROWS.items():
        if direction == marked:
            canvas.paint(circle(cx, cy, 4.5), RED)
            arrow(canvas, direction, cx, cy, WHITE, 0.8)
        else:
            arrow(canvas, direction, cx, cy, INK)
    cx, cy = PAD_CENTRE
    outlined(canvas, lambda inset: circle(cx, cy, 5.0 - inset), DARK_GREY,
             RED if marked == "centre" else vertical_gradient((236, 236, 236), (190, 192, 198),
                                                              10, 21))
    return canvas


# ---------------------------------------------------------------- small icons

def diskette(body, rim):
    """The save marker: a diskette with a metal shutter and a white label."""
    canvas = Canvas(18, 18)
    canvas.paint(polygon([(1, 1), (14, 1), (17, 4), (17, 17), (1, 17)]), rim)
    canvas.paint(polygon([(2, 2), (13.6, 2), (16, 4.4), (16, 16), (2, 16)]), body)  # corner cut
    canvas.paint(rect(5, 2, 13, 7), METAL)
    canvas.paint(rect(10, 3, 12, 6), rim)             # the shutter's window
    canvas.paint(rect(4, 10, 14, 17), WHITE)
    for y in (12, 14):
        canvas.paint(rect(5, y, 13, y + 1), (170, 180, 200))
    return canvas


def help_icon():
    canvas = Canvas(16, 16)
    outlined(canvas, lambda inset: circle(8, 8, 7.6 - inset), DARK_BLUE, BLUE)
    draw_text(canvas, "?", 5, 4, WHITE)
    return canvas


def delete_icon():
    canvas = Canvas(16, 15)
    for width, colour in ((4.2, DARK_RED), (2.6, RED)):
        canvas.paint(line(3.5, 3.0, 12.5, 12.0, width), colour)
        canvas.paint(line(12.5, 3.0, 3.5, 12.0, width), colour)
    return canvas


def learning_switch(on):
    """A slide switch: green with the knob to the right when on, grey with it to the left
    when off."""
    canvas = Canvas(25, 15)
    track, rim = (GREEN, DARK_GREEN) if on else (GREY, DARK_GREY)
    outlined(canvas, lambda inset: rounded_rect(1 + inset, 2 + inset, 24 - inset, 13 - inset,
                                                5.5 - inset), rim, track)
    knob_x = 18.5 if on else 6.5
    outlined(canvas, lambda inset: circle(knob_x, 7.5, 4.6 - inset), rim,
             vertical_gradient(WHITE, (218, 220, 224), 3, 12))
    if on:
        canvas.paint(rect(6.5, 4.5, 8, 10.5), WHITE)  # "I"
    else:
        canvas.paint(ring(17.5, 7.5, 1.7, 3.0), WHITE)  # "O"
    return canvas


# ---------------------------------------------------------------- quill

def quill(canvas, nib, top, width, vanes, shaft, notches=True, bare=0.22):
    """A feather from its nib to its top: a bare quill near the nib, then two vanes (colours
    left and right of the nib's view) that widen and taper again, the right one broader,
    parted by notches where the barbs split; the shaft is drawn over them."""
    (xa, ya), (xb, yb) = nib, top
    length = math.hypot(xb - xa, yb - ya)
    ux, uy = (xb - xa) / length, (yb - ya) / length   # along the feather
    nx, ny = -uy, ux                                    # across it, to the left of the nib
    bend = 0.06 * length                                # the feather bows gently

    def spine(t):
        b = bend * math.sin(math.pi * t)
        return xa + ux * length * t + nx * b, ya + uy * length * t + ny * b

    def half_width(t, side):
        if t < bare:
            return 0
        s = (t - bare) / (1 - bare)
        return width * (0.55 if side > 0 else 0.8) * math.sin(math.pi * s ** 0.8)

    steps = 24
    middle = [spine(k / steps) for k in range(steps + 1)]
    for side, colour in zip((1, -1), vanes):
        edge = [(x + side * nx * half_width(k / steps, side), y + side * ny * half_width(k / steps, side))
                for k, (x, y) in enumerate(middle)]
        cuts = []
        if notches:
            for t in ((0.5, 0.72) if side < 0 else (0.62,)):
                x, y = spine(t)
                w = half_width(t, side) * 1.2
                cuts.append(line(x + side * nx * w * 0.35, y + side * ny * w * 0.35,
                                 x + side * nx * w - ux * w * 0.7, y + side * ny * w - uy * w * 0.7,
                                 max(0.8, width * 0.09)))
        canvas.paint(minus(polygon(edge + middle[::-1]), cuts), colour)
    for (x0, y0), (x1, y1) in zip(middle, middle[1:]):
        canvas.paint(line(x0, y0, x1, y1, max(1.0, width * 0.14)), shaft)


def banner():
    """The About page's banner: a blue band with a white quill and the name read upwards."""
    canvas = Canvas(33, 173)
    canvas.paint(rounded_rect(0, 0, 33, 173, 4), vertical_gradient((22, 56, 150), (70, 128, 220),
                                                                   0, 173))
    canvas.paint(rect(3, 58, 30, 59), (150, 180, 235))  # a thin rule under the quill
    quill(canvas, nib=(7, 53), top=(27, 5), width=9, vanes=(WHITE, (214, 226, 248)),
          shaft=(150, 180, 235), notches=False)
    name = "quillWend"
    draw_text(canvas, name, 8, 166 - (107 - text_length(name) * 2) // 2, WHITE, scale=2,
              upwards=True)
    return canvas


def program_icon(size):
    """A quill whose nib rests on a round device button; drawn on 32 units, scaled to size."""
    canvas = Canvas(size, size, background=None)
    s = size / 32
    outlined(canvas, lambda inset: circle(9.5 * s, 22.5 * s, 9 * s - inset), DARK_GREY,
             vertical_gradient((250, 250, 250), (190, 192, 200), 13 * s, 31 * s))
    canvas.paint(circle(9.5 * s, 22.5 * s, 3.6 * s), (128, 132, 140))   # the button's dimple
    quill(canvas, nib=(9 * s, 23 * s), top=(30 * s, 2 * s), width=11 * s,
          vanes=(BLUE, (96, 146, 232)), shaft=DARK_BLUE, notches=size >= 32, bare=0.12)
    canvas.paint(line(8.6 * s, 23.4 * s, 12 * s, 20 * s, max(1.3, 2.0 * s)), DARK_BLUE)  # nib
    return canvas


# ---------------------------------------------------------------- files

PICTURES = {
    **{109 + 2 * k: (lambda k=k: hardware_button(k + 1, False)) for k in range(5)},
    **{110 + 2 * k: (lambda k=k: hardware_button(k + 1, True)) for k in range(5)},
    **{119 + k: (lambda d=d: navigation_pad(d))
       for k, d in enumerate(("up", "down", "left", "right", "centre", None))},
    128: lambda: learning_switch(True),
    132: lambda: learning_switch(False),
    136: help_icon,
    139: lambda: diskette(BLUE, DARK_BLUE),
    140: lambda: diskette(RED, DARK_RED),
    141: delete_icon,
    143: banner,
}


def bmp(canvas):
    """A bottom-up BMP of an opaque canvas, exact to the pixel: palettised (4 or 8 bits) when
    it has few colours, as all but the banner do, else 24-bit. A palette entry is the colour
    itself, so the picture shows the same pixels either way."""
    width, height = canvas.width, canvas.height
    pixels = [[canvas.rgba(x, y)[:3] for x in range(width)] for y in range(height - 1, -1, -1)]
    colours = sorted({colour for row in pixels for colour in row})
    depth = 4 if len(colours) <= 16 else 8 if len(colours) <= 256 else 24
    row_size = ((width * depth + 31) // 32) * 4
    rows = []
    palette = b""
    if depth == 24:
        for row in pixels:
            rows.append(b"".join(bytes((b, g, r)) for r, g, b in row).ljust(row_size, b"\0"))
    else:
        index = {colour: i for i, colour in enumerate(colours)}
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        for row in pixels:
            indices = [index[colour] for colour in row]
            if depth == 4:
                indices += [0] * (len(indices) % 2)
                packed = bytes(indices[i] << 4 | indices[i + 1] for i in range(0, len(indices), 2))
            else:
                packed = bytes(indices)
            rows.append(packed.ljust(row_size, b"\0"))
    data = b"".join(rows)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    used = len(colours) if depth < 24 else 0
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, depth, 0, len(data), 2835, 2835, used, used)
    return header + info + palette + data


def icon(canvases):
    """An .ico holding one 32-bit image with alpha per canvas (square, at most 256 pixels);
    the AND mask marks the fully transparent pixels for systems that ignore alpha."""
    images = []
    for canvas in canvases:
        size = canvas.width
        xor = bytearray()
        and_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in range(size - 1, -1, -1):
            bits = bytearray(and_row)
            for x in range(size):
                r, g, b, a = canvas.rgba(x, y)
                xor += bytes((b, g, r, a))
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                           0, 0, 0, 0)
        images.append((size, info + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for number, draw in PICTURES.items():
        canvas = draw()
        assert (canvas.width, canvas.height) == SIZES[number], number
        with open(os.path.join(outdir, f"{number}.bmp"), "wb") as f:
            f.write(bmp(canvas))
    with open(os.path.join(outdir, "108.ico"), "wb") as f:
        f.write(icon([program_icon(16), program_icon(32)]))


if __name__ == "__main__":
    main()

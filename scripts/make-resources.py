#!/usr/bin/env python3
"""Draws Velmora's own pictures and writes them under resources/.

The pointers, the mute-button glyphs and the small loudspeaker are pixel art
kept here as character maps, so that each pixel is chosen by hand. The
application icon and the large loudspeaker are simple vector drawings: the
same list of shapes is written as SVG and rasterised here with 4x4
supersampling, so the PNG sizes and the scalable icon cannot drift apart.

Only Python's standard library is used. The output is byte-for-byte the same
on every run; the generated files are committed, so a build never needs this
script. Run it again after changing a drawing:

    python3 scripts/make-resources.py
"""

from __future__ import annotations

import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "resources"

Color = tuple[int, int, int, int]


def rgb(hex_code: str, alpha: int = 255) -> Color:
    value = int(hex_code.lstrip("#"), 16)
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, alpha)


TRANSPARENT: Color = (0, 0, 0, 0)


# ---------------------------------------------------------------------------
# PNG output


def write_png(path: Path, width: int, height: int, pixels: list[Color]) -> None:
    """Writes 8-bit RGBA with straight alpha and no time stamp, so reruns match."""

    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter type None
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b, a))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


# ---------------------------------------------------------------------------
# Pixel art


def from_map(rows: list[str], palette: dict[str, Color]) -> tuple[int, int, list[Color]]:
    width = len(rows[0])
    assert all(len(r) == width for r in rows), "ragged character map"
    pixels = [palette[ch] for row in rows for ch in row]
    return width, len(rows), pixels


def place(canvas: list[Color], canvas_width: int, glyph: tuple[int, int, list[Color]],
          left: int, top: int) -> None:
    width, height, pixels = glyph
    for y in range(height):
        for x in range(width):
            canvas[(top + y) * canvas_width + left + x] = pixels[y * width + x]


def arrowhead_column_map(pointing_left: bool, centre_row: int) -> list[str]:
    """Two arrowheads side by side on a 32x32 cursor.

    Each arrowhead is a triangle 7 columns long and 13 rows high, and one clear
    column parts the two: the tip is one pixel, and every column away from the
    tip grows by one pixel above and one below. The outline is black, the inside
    white and the rest transparent.
    """
    size = 32
    half = 6
    grid = [["." for _ in range(size)] for _ in range(size)]
    for head in range(2):
        for step in range(half + 1):
            # step 0 is the tip; step `half` is the base column
            if pointing_left:
                column = head * (half + 2) + step
            else:
                column = head * (half + 2) + (half - step)
            top, bottom = centre_row - step, centre_row + step
            for row in range(top, bottom + 1):
                edge = row in (top, bottom) or step == half
                grid[row][column] = "#" if edge else "o"
    return ["".join(r) for r in grid]


CURSOR_PALETTE = {".": TRANSPARENT, "#": rgb("#000000"), "o": rgb("#ffffff")}

# The hot spot of "L" is the tip of the left arrowhead; that of "R" is the middle of
# the left edge. Both lie on the arrows' centre line, so the pointer's row is the
# row of the string under it. resources/Resources.h repeats these numbers.
LEFT_HOT_SPOT = (0, 6)
RIGHT_HOT_SPOT = (0, 8)


# The mute button's four glyphs, each 10x10, in the order the button uses them:
# up (the string sounds), disabled, pressed, down (the string is muted).
GLYPH_UP = [
    "..........",
    ".##....##.",
    "..##..##..",
    "...####...",
    "....##....",
    "....##....",
    "...####...",
    "..##..##..",
    ".##....##.",
    "..........",
]
GLYPH_EMPTY = ["." * 10] * 10
GLYPH_DOWN = [
    "..........",
    "..........",
    "........#.",
    ".......##.",
    ".#....##..",
    ".##..##...",
    "..####....",
    "...##.....",
    "..........",
    "..........",
]
GLYPH_PALETTE = {".": TRANSPARENT, "#": rgb("#808080")}


# The loudspeaker beside the sound button's caption, drawn for 16x16.
LOUDSPEAKER_16 = [
    "................",
    "........#.......",
    ".......##....#..",
    "......#o#.....#.",
    ".....#oo#..#..#.",
    "####.#oo#...#..#",
    "#gg##ooo#...#..#",
    "#gg#oooo#...#..#",
    "#gg#oooo#...#..#",
    "#gg##ooo#...#..#",
    "####.#oo#...#..#",
    ".....#oo#..#..#.",
    "......#o#.....#.",
    ".......##....#..",
    "........#.......",
    "................",
]
LOUDSPEAKER_PALETTE = {
    ".": TRANSPARENT,
    "#": rgb("#202020"),
    "g": rgb("#7a7a7a"),
    "o": rgb("#c8c8c8"),
}


# ---------------------------------------------------------------------------
# Vector drawing: each shape can say whether a point lies inside it and can
# write itself as SVG.


class Shape:
    fill: Color

    def contains(self, x: float, y: float) -> bool:
        raise NotImplementedError

    def bounds(self) -> tuple[float, float, float, float]:
        raise NotImplementedError

    def svg(self) -> str:
        raise NotImplementedError


def svg_color(color: Color) -> str:
    r, g, b, a = color
    text = f'fill="#{r:02x}{g:02x}{b:02x}"'
    if a != 255:
        text += f' fill-opacity="{a / 255:.3f}"'
    return text


def num(value: float) -> str:
    return f"{value:g}"


class RoundRect(Shape):
    def __init__(self, x: float, y: float, w: float, h: float, radius: float, fill: Color):
        self.x, self.y, self.w, self.h, self.r, self.fill = x, y, w, h, radius, fill

    def contains(self, x: float, y: float) -> bool:
        if not (self.x <= x <= self.x + self.w and self.y <= y <= self.y + self.h):
            return False
        if self.r <= 0:
            return True
        cx = min(max(x, self.x + self.r), self.x + self.w - self.r)
        cy = min(max(y, self.y + self.r), self.y + self.h - self.r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= self.r ** 2

    def bounds(self):
        return self.x, self.y, self.x + self.w, self.y + self.h

    def svg(self) -> str:
        radius = f' rx="{num(self.r)}"' if self.r > 0 else ""
        return (f'<rect x="{num(self.x)}" y="{num(self.y)}" width="{num(self.w)}" '
                f'height="{num(self.h)}"{radius} {svg_color(self.fill)}/>')


class Circle(Shape):
    def __init__(self, cx: float, cy: float, radius: float, fill: Color):
        self.cx, self.cy, self.r, self.fill = cx, cy, radius, fill

    def contains(self, x: float, y: float) -> bool:
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r ** 2

    def bounds(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r

    def svg(self) -> str:
        return (f'<circle cx="{num(self.cx)}" cy="{num(self.cy)}" r="{num(self.r)}" '
                f'{svg_color(self.fill)}/>')


class Polygon(Shape):
    def __init__(self, points: list[tuple[float, float]], fill: Color):
        self.points, self.fill = points, fill

    def contains(self, x: float, y: float) -> bool:
        inside = False
        n = len(self.points)
        for i in range(n):
            x1, y1 = self.points[i]
            x2, y2 = self.points[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    inside = not inside
        return inside

    def bounds(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return min(xs), min(ys), max(xs), max(ys)

    def svg(self) -> str:
        pts = " ".join(f"{num(px)},{num(py)}" for px, py in self.points)
        return f'<polygon points="{pts}" {svg_color(self.fill)}/>'


class Arc(Shape):
    """A ring segment: radii inner..outer, angles in degrees, 0 pointing right and
    growing clockwise (downwards), as on the screen."""

    def __init__(self, cx: float, cy: float, inner: float, outer: float,
                 start: float, end: float, fill: Color):
        self.cx, self.cy, self.inner, self.outer = cx, cy, inner, outer
        self.start, self.end, self.fill = start, end, fill

    def contains(self, x: float, y: float) -> bool:
        d = math.hypot(x - self.cx, y - self.cy)
        if not (self.inner <= d <= self.outer):
            return False
        angle = math.degrees(math.atan2(y - self.cy, x - self.cx))
        return self.start <= angle <= self.end

    def bounds(self):
        return (self.cx - self.outer, self.cy - self.outer,
                self.cx + self.outer, self.cy + self.outer)

    def _point(self, radius: float, angle: float) -> str:
        a = math.radians(angle)
        return f"{num(round(self.cx + radius * math.cos(a), 3))}," \
               f"{num(round(self.cy + radius * math.sin(a), 3))}"

    def svg(self) -> str:
        large = 1 if self.end - self.start > 180 else 0
        o, i = num(self.outer), num(self.inner)
        d = (f"M {self._point(self.outer, self.start)} "
             f"A {o} {o} 0 {large} 1 {self._point(self.outer, self.end)} "
             f"L {self._point(self.inner, self.end)} "
             f"A {i} {i} 0 {large} 0 {self._point(self.inner, self.start)} Z")
        return f'<path d="{d}" {svg_color(self.fill)}/>'


def rasterise(shapes: list[Shape], design: float, size: int) -> list[Color]:
    """Draws shapes designed on a design x design canvas at size x size pixels."""
    samples = 4
    scale = design / size
    canvas = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # premultiplied
    offsets = [(i + 0.5) / samples for i in range(samples)]
    for shape in shapes:
        x0, y0, x1, y1 = shape.bounds()
        px0, py0 = max(0, int(x0 / scale)), max(0, int(y0 / scale))
        px1, py1 = min(size - 1, int(x1 / scale)), min(size - 1, int(y1 / scale))
        r, g, b, a = (c / 255 for c in shape.fill)
        for py in range(py0, py1 + 1):
            for px in range(px0, px1 + 1):
                hits = sum(
                    shape.contains((px + ox) * scale, (py + oy) * scale)
                    for oy in offsets for ox in offsets)
                if hits == 0:
                    continue
                cover = a * hits / (samples * samples)
                dst = canvas[py * size + px]
                keep = 1 - cover
                dst[0] = r * cover + dst[0] * keep
                dst[1] = g * cover + dst[1] * keep
                dst[2] = b * cover + dst[2] * keep
                dst[3] = cover + dst[3] * keep
    out: list[Color] = []
    for pr, pg, pb, pa in canvas:
        if pa <= 0:
            out.append(TRANSPARENT)
            continue
        out.append((round(pr / pa * 255), round(pg / pa * 255), round(pb / pa * 255),
                    round(pa * 255)))
    return out


def write_svg(path: Path, shapes: list[Shape], design: int, title: str) -> None:
    body = "\n".join("  " + s.svg() for s in shapes)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{design}" height="{design}" viewBox="0 0 {design} {design}">\n'
        f"  <title>{title}</title>\n{body}\n</svg>\n",
        encoding="utf-8")


# ---------------------------------------------------------------------------
# The application icon: a piece of fretboard with the nut on the right, six
# strings, three frets and the three fingers of До major, drawn as the program
# draws it by default (first fret on the right, string 1 at the bottom).

ICON_DESIGN = 256


def icon_shapes() -> list[Shape]:
    shapes: list[Shape] = [
        RoundRect(8, 8, 240, 240, 44, rgb("#23415a")),    # tile
        RoundRect(20, 52, 216, 152, 10, rgb("#3a2414")),  # shadow of the board
        RoundRect(20, 48, 216, 152, 10, rgb("#7a4a28")),  # rosewood board
        RoundRect(200, 48, 16, 152, 3, rgb("#f1e7cf")),   # nut
    ]
    for x in (152, 104, 56):  # fret wires, first fret nearest the nut
        shapes.append(RoundRect(x - 3, 48, 6, 152, 2, rgb("#d9d9d9")))
    # string 1 (the thinnest) at the bottom; the lower-pitched strings are thicker
    for string in range(1, 7):
        y = 184 - (string - 1) * 25.6
        thickness = 2.5 + (string - 1) * 0.9
        shapes.append(RoundRect(20, y - thickness / 2, 216, thickness, 0, rgb("#efe3c2")))
    # До major: string 2 on fret 1, string 4 on fret 2, string 5 on fret 3; each
    # finger sits midway between the wires (or the nut) that bound its fret
    fret_middle = {1: 178, 2: 128, 3: 80}
    for string, fret in ((2, 1), (4, 2), (5, 3)):
        x = fret_middle[fret]
        y = 184 - (string - 1) * 25.6
        shapes.append(Circle(x, y, 15, rgb("#ffffff")))
        shapes.append(Circle(x, y, 12, rgb("#d7263d")))
    return shapes


def loudspeaker_shapes() -> list[Shape]:
    """The 32x32 loudspeaker, on a 16-unit design grid like its 16x16 pixel art."""
    dark, grey, light = rgb("#202020"), rgb("#7a7a7a"), rgb("#c8c8c8")
    return [
        RoundRect(0.5, 5, 4, 6, 0.6, dark),  # magnet
        RoundRect(1.25, 5.75, 2.5, 4.5, 0.2, grey),
        Polygon([(4, 5.5), (8.75, 1), (8.75, 15), (4, 10.5)], dark),  # cone
        Polygon([(5.1, 6.1), (7.9, 3.3), (7.9, 12.7), (5.1, 9.9)], light),
        Arc(8.5, 8, 2.7, 3.8, -48, 48, dark),  # sound waves
        Arc(8.5, 8, 5.3, 6.4, -52, 52, dark),
    ]


def main() -> None:
    # Pointers over the strings.
    write_png(ROOT / "cursors" / "L.png", 32, 32,
              from_map(arrowhead_column_map(True, LEFT_HOT_SPOT[1]), CURSOR_PALETTE)[2])
    write_png(ROOT / "cursors" / "R.png", 32, 32,
              from_map(arrowhead_column_map(False, RIGHT_HOT_SPOT[1]), CURSOR_PALETTE)[2])

    # The mute button's strip of glyphs; transparent where the button shows through.
    strip = [TRANSPARENT] * (40 * 10)
    for index, rows in enumerate((GLYPH_UP, GLYPH_EMPTY, GLYPH_EMPTY, GLYPH_DOWN)):
        place(strip, 40, from_map(rows, GLYPH_PALETTE), index * 10, 0)
    write_png(ROOT / "images" / "OffImage.png", 40, 10, strip)

    # The sound button's loudspeaker: pixel art at 16, the vector drawing at 32.
    write_png(ROOT / "images" / "loudspeaker.png", 16, 16,
              from_map(LOUDSPEAKER_16, LOUDSPEAKER_PALETTE)[2])
    write_png(ROOT / "images" / "loudspeaker@2x.png", 32, 32,
              rasterise(loudspeaker_shapes(), 16, 32))

    # The application icon.
    shapes = icon_shapes()
    write_svg(ROOT / "icons" / "velmora.svg", shapes, ICON_DESIGN, "Velmora")
    for size in (16, 24, 32, 48, 64, 128, 256):
        write_png(ROOT / "icons" / f"velmora-{size}.png", size, size,
                  rasterise(shapes, ICON_DESIGN, size))


if __name__ == "__main__":
    main()

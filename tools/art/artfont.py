"""The generator's own stroke font: the letters of "Zelbar" and "TORV GAMING" and the digits.

Each glyph is a list of polylines on a grid where capitals and digits stand 10
units tall on the baseline y = 0 and lower-case bowls are 7 tall. Text is drawn
as round-ended strokes of a chosen width; coverage comes from the distance to
the nearest stroke, which gives smooth edges without supersampling.
"""

from artmath import PI, sin, cos, seg_dist


def arc(cx, cy, rx, ry, a0, a1, steps=None):
    """Points on an elliptic arc from angle a0 to a1 (degrees, counter-clockwise when a1 > a0)."""
    if steps is None:
        steps = max(4, int(abs(a1 - a0) / 10.0 + 0.5))
    pts = []
    for i in range(steps + 1):
        a = (a0 + (a1 - a0) * i / steps) * PI / 180.0
        pts.append((cx + rx * cos(a), cy + ry * sin(a)))
    return pts


def _flip(strokes, w, h):
    return [[(w - x, h - y) for (x, y) in s] for s in strokes]


def _six():
    return [arc(3.0, 3.0, 3.0, 3.0, 0, 360), arc(6.2, 3.2, 6.2, 6.6, 100, 180)]


GLYPHS = {
    "Z": (7.0, [[(0.3, 10), (7, 10), (0, 0), (7.2, 0)]]),
    "e": (7.0, [[(0.1, 3.6), (7, 3.6)] + arc(3.5, 3.5, 3.5, 3.5, 0, 318)]),
    "l": (0.0, [[(0, 0), (0, 10.5)]]),
    "b": (7.0, [[(0, 10.5), (0, 0)], arc(3.5, 3.5, 3.5, 3.5, 0, 360)]),
    "a": (7.0, [arc(3.5, 3.5, 3.5, 3.5, 0, 360), [(7, 7), (7, 0)]]),
    "r": (5.0, [[(0, 0), (0, 7)], arc(3.6, 3.4, 3.6, 3.6, 180, 75)]),
    "T": (8.0, [[(0, 10), (8, 10)], [(4, 10), (4, 0)]]),
    "O": (9.0, [arc(4.5, 5, 4.5, 5, 0, 360, 40)]),
    "R": (7.0, [[(0, 0), (0, 10), (4.3, 10)] + arc(4.3, 7.5, 2.6, 2.5, 90, -90) + [(0, 5)],
                [(3.6, 5), (7, 0)]]),
    "V": (8.0, [[(0, 10), (4, 0), (8, 10)]]),
    "G": (9.0, [arc(4.5, 5, 4.5, 5, 45, 360, 34) + [(5.2, 5)]]),
    "A": (8.4, [[(0, 0), (4.2, 10), (8.4, 0)], [(1.6, 3.6), (6.8, 3.6)]]),
    "M": (9.0, [[(0, 0), (0, 10), (4.5, 2.8), (9, 10), (9, 0)]]),
    "I": (0.0, [[(0, 0), (0, 10)]]),
    "N": (7.5, [[(0, 0), (0, 10), (7.5, 0), (7.5, 10)]]),
    " ": (3.0, []),
    "0": (6.0, [arc(3, 5, 3, 5, 0, 360, 36)]),
    "1": (4.0, [[(0.4, 7.6), (3.0, 10), (3.0, 0)]]),
    "2": (6.0, [arc(3, 7, 3, 3, 160, -38) + [(0, 0), (6.2, 0)]]),
    "3": (6.0, [arc(3, 7.6, 2.7, 2.4, 155, -90) + arc(3, 2.6, 3.1, 2.6, 90, -155)]),
    "4": (6.4, [[(4.6, 0), (4.6, 10), (0, 3.2), (6.4, 3.2)]]),
    "5": (6.0, [[(5.6, 10), (0.9, 10), (0.5, 5.7)] + arc(3, 3.2, 3.0, 3.2, 128, -150)]),
    "6": (6.0, _six()),
    "7": (6.0, [[(0, 10), (6.2, 10), (2.2, 0)]]),
    "8": (6.0, [arc(3, 7.5, 2.6, 2.5, -90, 270), arc(3, 2.7, 3.0, 2.7, 90, 450)]),
    "9": (6.0, _flip(_six(), 6.0, 10.0)),
}


def layout(text, spacing=2.4):
    """Segments (ax, ay, bx, by) of a text line starting at x = 0, and its advance width."""
    segs = []
    x = 0.0
    first = True
    for ch in text:
        w, strokes = GLYPHS[ch]
        if not first:
            x += spacing
        first = False
        for s in strokes:
            for i in range(len(s) - 1):
                segs.append((x + s[i][0], s[i][1], x + s[i + 1][0], s[i + 1][1]))
        x += w
    return segs, x


class StrokeText:
    """A text line ready for coverage queries in its own font units."""

    def __init__(self, text, spacing=2.4):
        self.segs, self.width = layout(text, spacing)
        self.boxes = [(min(a, c), min(b, d), max(a, c), max(b, d)) for (a, b, c, d) in self.segs]

    def distance(self, x, y, reach):
        """Distance from (x, y) to the nearest stroke, or reach when none is closer."""
        best = reach
        for (x0, y0, x1, y1), (ax, ay, bx, by) in zip(self.boxes, self.segs):
            if x < x0 - best or x > x1 + best or y < y0 - best or y > y1 + best:
                continue
            d = seg_dist(x, y, ax, ay, bx, by)
            if d < best:
                best = d
        return best

    def coverage(self, x, y, half_width, pixel):
        """Ink coverage 0..1 of a pixel of size `pixel` font units centred at (x, y)."""
        d = self.distance(x, y, half_width + pixel)
        v = (half_width - d) / pixel + 0.5
        return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v

"""The desktop icon: the black eight ball in front of the cue ball on a rounded square of
felt in a wooden frame, with a pocket in the top right corner.

Everything is computed per sample from the shapes themselves (no model, no raster), a
few samples a pixel, so each size is drawn sharp rather than scaled from another.
The corners outside the rounded square are transparent.
"""

import math

from artfont import StrokeText
from artmath import clamp, mix3, sin, smooth
from artpng import encode_png_rgba

SIZES = (48, 128, 256)
SAMPLES = {48: 4, 128: 3, 256: 2}   # samples per pixel along each side

CORNER = 0.2        # corner radius of the square, in icon widths
RIM = 0.075         # width of the wooden frame
LIGHT = (-0.45, -0.55, 0.70)   # towards the light: up and to the left, x right, y down, z out


def _unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


L = _unit(LIGHT)
H = _unit((L[0], L[1], L[2] + 1.0))   # half-way between the light and the eye

EIGHT = StrokeText("8")
# The ball's number disc faces the viewer a little up and to the left.
DISC_AXIS = _unit((-0.20, -0.28, 1.0))
DISC_COS = 0.86     # cosine of the disc's angular radius

# Balls: centre x, y and radius in icon widths.
CUE = (0.36, 0.38, 0.17)
EIGHT_BALL = (0.56, 0.60, 0.25)
POCKET = (0.80, 0.20, 0.085)


def _power(v, n):
    """v to the whole power n by multiplication: the same bits on every machine, which
    the maths library's pow does not promise."""
    out = 1.0
    for _ in range(n):
        out *= v
    return out


def _rounded_square_distance(x, y):
    """Signed distance to the edge of the icon's rounded square (negative inside)."""
    qx = abs(x - 0.5) - (0.5 - CORNER)
    qy = abs(y - 0.5) - (0.5 - CORNER)
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    outside = math.sqrt(ox * ox + oy * oy)
    return outside + min(max(qx, qy), 0.0) - CORNER


def _felt(x, y):
    """Green cloth, brightest under the lamp above the middle, with the balls' shadows."""
    d = math.sqrt((x - 0.48) * (x - 0.48) + (y - 0.45) * (y - 0.45))
    c = mix3((0.10, 0.46, 0.22), (0.03, 0.22, 0.10), smooth(0.05, 0.62, d))
    shade = 1.0
    for bx, by, r in (CUE, EIGHT_BALL):
        # A soft shadow below and to the right of each ball.
        sx, sy = bx + r * 0.35, by + r * 0.45
        ex, ey = (x - sx) / 1.1, y - sy
        ds = math.sqrt(ex * ex + ey * ey) / r
        shade *= 1.0 - 0.55 * smooth(1.15, 0.55, ds)
    px, py, pr = POCKET
    dp = math.sqrt((x - px) * (x - px) + (y - py) * (y - py)) / pr
    if dp < 1.0:
        # The pocket: black, with a lit brass edge on its lower rim.
        edge = smooth(0.78, 1.0, dp) * clamp(0.5 + (y - py) / pr)
        return mix3((0.01, 0.01, 0.01), (0.80, 0.62, 0.25), edge)
    return (c[0] * shade, c[1] * shade, c[2] * shade)


def _wood(x, y, depth):
    """The frame: dark polished wood with a lighter bevel towards the felt."""
    grain = 0.5 + 0.5 * sin((x * 3.0 + y * 41.0) + 2.0 * sin(x * 9.0))
    base = mix3((0.26, 0.12, 0.04), (0.36, 0.18, 0.06), grain)
    bevel = smooth(RIM * 0.55, RIM, depth)
    return mix3(base, (0.55, 0.32, 0.12), bevel * 0.8)


def _ball(x, y, ball, body, numbered):
    """The colour of a lit ball at (x, y), or None outside it."""
    bx, by, r = ball
    dx, dy = (x - bx) / r, (y - by) / r
    rr = dx * dx + dy * dy
    if rr >= 1.0:
        return None
    n = (dx, dy, math.sqrt(1.0 - rr))
    colour = body
    if numbered:
        facing = n[0] * DISC_AXIS[0] + n[1] * DISC_AXIS[1] + n[2] * DISC_AXIS[2]
        if facing > DISC_COS:
            colour = (0.96, 0.95, 0.90)
            # The digit on the disc, in font units: 10 units tall across most of the disc.
            u = (n[0] - DISC_AXIS[0] * facing) / math.sqrt(1.0 - DISC_COS * DISC_COS)
            v = (n[1] - DISC_AXIS[1] * facing) / math.sqrt(1.0 - DISC_COS * DISC_COS)
            fx = 3.0 + u * 7.0
            fy = 5.0 - v * 7.0
            if EIGHT.distance(fx, fy, 1.0) < 0.75:
                colour = (0.02, 0.02, 0.02)
    diffuse = max(0.0, n[0] * L[0] + n[1] * L[1] + n[2] * L[2])
    shine = _power(max(0.0, n[0] * H[0] + n[1] * H[1] + n[2] * H[2]), 60)
    k = 0.22 + 0.78 * diffuse
    return (clamp(colour[0] * k + shine * 0.9), clamp(colour[1] * k + shine * 0.9),
            clamp(colour[2] * k + shine * 0.9))


def _sample(x, y):
    """(colour, alpha) at a point of the icon, x and y in 0..1 from the top left."""
    d = _rounded_square_distance(x, y)
    if d > 0.0:
        return (0.0, 0.0, 0.0), 0.0
    depth = -d
    if depth < RIM:
        return _wood(x, y, depth), 1.0
    for ball, body, numbered in ((EIGHT_BALL, (0.04, 0.04, 0.05), True),
                                 (CUE, (0.95, 0.93, 0.86), False)):
        c = _ball(x, y, ball, body, numbered)
        if c is not None:
            return c, 1.0
    return _felt(x, y), 1.0


def make_icon(size):
    """PNG bytes of the icon at size by size pixels, with alpha."""
    n = SAMPLES[size]
    out = bytearray(size * size * 4)
    i = 0
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0.0
            for j in range(n):
                for k in range(n):
                    c, a = _sample((px + (k + 0.5) / n) / size, (py + (j + 0.5) / n) / size)
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    cover += a
            alpha = cover / (n * n)
            for v in acc:
                out[i] = int(clamp(v / cover if cover > 0.0 else 0.0) * 255.0 + 0.5)
                i += 1
            out[i] = int(alpha * 255.0 + 0.5)
            i += 1
    return encode_png_rgba(size, size, bytes(out))

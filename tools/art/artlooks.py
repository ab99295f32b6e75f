"""Surface pictures for the real table's look: the cloth's nap, the rails' wood grain
and the room the balls reflect.

cloth.png  128 x 128, tiles both ways: the cloth's own green at full lamp light, with
           a fine fibre noise stretched along the table (the nap's direction).
wood.png   64 x 256, tiles both ways: a detail picture around mid grey, multiplied
           twice into the rails' lit colour, so grey 0.5 leaves a colour as it was;
           the grain runs along the 256 side.
room.png   384 x 64: the six faces of a cube map, 64 pixels each, in OpenGL's face
           order (+x, -x, +y, -y, +z, -z), in the felt's frame (z up, y along the
           table): a dim room with the two lamps bright overhead. Added to the
           balls' colour, its lamps give the sharp highlights and the rest a faint
           reflection.

Everything is computed from the deterministic helpers of artmath, so the files come
out the same at every run.
"""

import math

from artmath import Lcg, PI, clamp, cos, exp, smooth
from artpng import Image

CLOTH_SIZE = 128
WOOD_WIDTH, WOOD_HEIGHT = 64, 256
FACE = 64

# The cloth's green where the lamps light it fully.
CLOTH_GREEN = (0.16, 0.62, 0.30)
# Where the lamps hang over the felt's centre, inches: along the table and up.
LAMP_ALONG = 20.0
LAMP_HEIGHT = 40.0


class PeriodicNoise:
    """Smooth value noise on a lattice that wraps after `cells` in each direction, so a
    picture made of it tiles without a seam."""

    def __init__(self, seed, cells_x, cells_y):
        rng = Lcg(seed)
        self.cx, self.cy = cells_x, cells_y
        self.values = [rng.uniform() for _ in range(cells_x * cells_y)]

    def at(self, u, v):
        """Noise in [0, 1) at (u, v), each in [0, 1) across one period."""
        x = u * self.cx
        y = v * self.cy
        x0 = int(math.floor(x))
        y0 = int(math.floor(y))
        fx = x - x0
        fy = y - y0
        fx = fx * fx * (3.0 - 2.0 * fx)
        fy = fy * fy * (3.0 - 2.0 * fy)
        x0 %= self.cx
        y0 %= self.cy
        x1 = (x0 + 1) % self.cx
        y1 = (y0 + 1) % self.cy
        val = self.values
        a = val[y0 * self.cx + x0]
        b = val[y0 * self.cx + x1]
        c = val[y1 * self.cx + x0]
        d = val[y1 * self.cx + x1]
        top = a + (b - a) * fx
        bottom = c + (d - c) * fx
        return top + (bottom - top) * fy


def make_cloth():
    """The cloth: mostly even green; fibres a few texels long run along the table (the
    picture's rows go down the table), with a faint mottling over larger patches."""
    size = CLOTH_SIZE
    fibres = PeriodicNoise(31, 64, 16)
    fine = PeriodicNoise(37, 128, 128)
    mottle = PeriodicNoise(41, 4, 4)
    img = Image(size, size)
    for y in range(size):
        v = y / size
        for x in range(size):
            u = x / size
            shade = (0.045 * (fibres.at(u, v) - 0.5) + 0.03 * (fine.at(u, v) - 0.5)
                     + 0.03 * (mottle.at(u, v) - 0.5))
            k = 1.0 + shade
            img.set(x, y, (CLOTH_GREEN[0] * k, CLOTH_GREEN[1] * k, CLOTH_GREEN[2] * (1.0 + 0.8 * shade)))
    return img


def make_wood():
    """Wood grain around mid grey: long growth lines bent by a slow wobble, darker late
    wood in thin bands, and a little fibre noise along the grain (down the picture)."""
    w, h = WOOD_WIDTH, WOOD_HEIGHT
    wobble = PeriodicNoise(53, 2, 4)
    rings = PeriodicNoise(59, 1, 2)
    fibre = PeriodicNoise(61, 64, 8)
    img = Image(w, h)
    for y in range(h):
        v = y / h
        for x in range(w):
            u = x / w
            # Growth lines across the width, with a period that tiles: 7 lines a picture.
            phase = 7.0 * (u + 0.1 * (wobble.at(u, v) - 0.5)) + 0.4 * rings.at(u, v)
            line = 0.5 + 0.5 * cos(2.0 * PI * phase)
            late = smooth(0.55, 0.95, line)
            grain = 0.52 - 0.09 * late + 0.05 * (fibre.at(u, v) - 0.5)
            img.set(x, y, (grain * 1.04, grain, grain * 0.94))
    return img


def _lamp_glow(d, lamp):
    """A lamp's light in direction d (unit): a bright disc of about 5 degrees with a soft rim."""
    lx, ly, lz = lamp
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    c = (d[0] * lx + d[1] * ly + d[2] * lz) / n
    # 1 - cos of 5 degrees is 0.0038.
    q = (1.0 - c) / 0.0019
    return exp(-q * q) if c > 0.98 else 0.0


def environment(d):
    """The room seen from a ball near the felt's centre in direction d (unit, z up)."""
    x, y, z = d
    lamp = 0.0
    for along in (-LAMP_ALONG, LAMP_ALONG):
        lamp += _lamp_glow(d, (0.0, along, LAMP_HEIGHT))
    lamp = clamp(lamp)
    if z < -0.25:
        # The cloth below and round the ball, green in the lamps' light.
        base = (0.015, 0.07, 0.03)
    elif z < -0.05:
        # The rails' wood at the horizon.
        base = (0.07, 0.035, 0.015)
    elif z < 0.45:
        # Walls in dim light, a touch warmer toward the lamps' side.
        k = 0.06 + 0.03 * smooth(-0.05, 0.45, z)
        base = (k * 1.1, k * 0.95, k * 0.8)
    else:
        # The dark ceiling, a little light round the lamps.
        base = (0.03, 0.03, 0.035)
    glow = 0.0
    for along in (-LAMP_ALONG, LAMP_ALONG):
        ly = along
        n = math.sqrt(ly * ly + LAMP_HEIGHT * LAMP_HEIGHT)
        c = (d[1] * ly + d[2] * LAMP_HEIGHT) / n
        glow += 0.05 * smooth(0.85, 1.0, c)
    warm = (1.0, 0.96, 0.86)
    return (clamp(base[0] + glow + lamp * warm[0]), clamp(base[1] + glow + lamp * warm[1]),
            clamp(base[2] + glow * 0.9 + lamp * warm[2]))


def face_direction(face, s, t):
    """The direction OpenGL looks up at (s, t) of a cube map face (s and t in 0..1)."""
    sc = 2.0 * s - 1.0
    tc = 2.0 * t - 1.0
    if face == 0:
        d = (1.0, -tc, -sc)
    elif face == 1:
        d = (-1.0, -tc, sc)
    elif face == 2:
        d = (sc, 1.0, tc)
    elif face == 3:
        d = (sc, -1.0, -tc)
    elif face == 4:
        d = (sc, -tc, 1.0)
    else:
        d = (-sc, -tc, -1.0)
    n = math.sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])
    return (d[0] / n, d[1] / n, d[2] / n)


def make_room():
    """The six faces side by side; each face's row j is its texture row t = j."""
    img = Image(6 * FACE, FACE)
    for face in range(6):
        for j in range(FACE):
            t = (j + 0.5) / FACE
            for i in range(FACE):
                s = (i + 0.5) / FACE
                img.set(face * FACE + i, j, environment(face_direction(face, s, t)))
    return img


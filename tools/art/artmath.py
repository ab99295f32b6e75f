"""Deterministic numbers for the art generator.

The generator must remake every file byte for byte on any machine, so the few
transcendental functions it needs are computed here from plain IEEE arithmetic
instead of the platform's maths library, whose last bits may differ between
systems. math.sqrt is exact (correctly rounded) everywhere and is used as is.
"""

import math

PI = 3.141592653589793
TWO_PI = 2.0 * PI


def sin(x):
    """Sine of x radians, from a reduced Taylor series (error well below 1e-15)."""
    k = math.floor(x / TWO_PI + 0.5)
    x = x - k * TWO_PI                      # now in [-pi, pi]
    if x > PI / 2:
        x = PI - x
    elif x < -PI / 2:
        x = -PI - x                         # now in [-pi/2, pi/2]
    x2 = x * x
    term = x
    total = x
    n = 1
    while n < 27:
        term = -term * x2 / ((n + 1) * (n + 2))
        total += term
        n += 2
    return total


def cos(x):
    """Cosine of x radians."""
    return sin(x + PI / 2)


def exp(x):
    """e to the power x, by halving the argument and squaring back."""
    halvings = 0
    while abs(x) > 0.5:
        x *= 0.5
        halvings += 1
    term = 1.0
    total = 1.0
    for n in range(1, 20):
        term = term * x / n
        total += term
    for _ in range(halvings):
        total *= total
    return total


def acos(v):
    """Arc cosine of v in radians, by Newton's method on the cosine above (v within -1..1)."""
    if v >= 1.0:
        return 0.0
    if v <= -1.0:
        return PI
    t = PI / 2 - v - v * v * v / 6.0        # close enough to start from
    for _ in range(40):
        s = sin(t)
        step = (cos(t) - v) / s
        t += step
        if abs(step) < 1e-16:
            break
    return t


def tan(x):
    return sin(x) / cos(x)


def radians(deg):
    return deg * (PI / 180.0)


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smooth(e0, e1, x):
    """Smoothstep from e0 to e1."""
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return a + (b - a) * t


def mix3(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx = bx - ax
    dy = by - ay
    qx = px - ax
    qy = py - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0.0 else (qx * dx + qy * dy) / ll
    if t < 0.0:
        t = 0.0
    elif t > 1.0:
        t = 1.0
    ex = qx - t * dx
    ey = qy - t * dy
    return math.sqrt(ex * ex + ey * ey)


class Lcg:
    """A small 32-bit linear congruential generator: the same sequence everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next_u32(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state

    def uniform(self):
        """A float in [0, 1) from the top 24 bits."""
        return (self.next_u32() >> 8) / 16777216.0

    def signed(self):
        """A float in [-1, 1)."""
        return self.uniform() * 2.0 - 1.0

"""Pictures of the object balls 1 to 15, laid out for a GLU sphere.

GLU gives a sphere's texture coordinate s around the ball's z axis (s = 0.5
faces -y, s grows to the right seen from outside) and t from the -z pole
(t = 0, the picture's first row) to the +z pole. Each texel is mapped back to
its point on the ball; the number discs and the band are drawn there, on the
ball itself, so they come out round and the numbers read upright on the table
(upside down in the picture file). The discs face -y and +y: the table view's
camera looks along +y, so at rest one number faces the player.
"""

import math

from artmath import PI, sin, cos, clamp, mix3
from artfont import StrokeText
from artpng import Image
from artmeasures import BALL_COLOURS

WIDTH = 256
HEIGHT = 128

# The ball rack's colours by ball number, as the game has them.
RACK_COLOURS = BALL_COLOURS

IVORY = (0.97, 0.96, 0.91)
DISC = (0.99, 0.99, 0.96)
INK = (0.07, 0.07, 0.09)
DISC_RADIUS_DEG = 27.0       # angular radius of a number disc on the ball
BAND_HALF_DEG = 34.0         # half height of a stripe ball's band, in latitude
DISC_S = (0.5, 0.0)          # texture s of the disc centres: facing -y and +y
TEXT_HEIGHT = 0.50           # digit height on the unit ball's tangent plane
STROKE_HALF = 1.1           # half stroke width in font units (digits are 10 tall)


def band_colour(n):
    """Colour of ball n's body (1-8) or band (9-15).

    The rack gives balls 9 to 15 pale tints of their partners 1 to 7, which is
    how a white ball with a coloured band looks from afar; the band itself takes
    the partner's full colour so that it reads clearly on the table.
    """
    return RACK_COLOURS[n if n <= 8 else n - 8]


def texel_point(c, r):
    """Unit-ball point of texel column c, row r (row 0 = t 0 = the -z pole)."""
    s = (c + 0.5) / WIDTH
    t = (r + 0.5) / HEIGHT
    th = 2.0 * PI * (1.0 - s)
    ring = sin(PI * t)
    return (sin(th) * ring, cos(th) * ring, -cos(PI * t))


def disc_frame(s):
    """Centre, right and up vectors of a disc whose centre has texture coordinate s on the equator."""
    th = 2.0 * PI * (1.0 - s)
    d = (sin(th), cos(th), 0.0)
    up = (0.0, 0.0, 1.0)
    right = (up[1] * d[2] - up[2] * d[1], up[2] * d[0] - up[0] * d[2], up[0] * d[1] - up[1] * d[0])
    return d, right, up


def make_ball(n):
    """The picture of ball n as an Image."""
    img = Image(WIDTH, HEIGHT)
    colour = band_colour(n)
    text = StrokeText(str(n), spacing=1.2)
    k = TEXT_HEIGHT / 10.0                      # tangent units per font unit
    texel = PI / HEIGHT                         # angular size of a texel, radians
    disc_r = sin(DISC_RADIUS_DEG * PI / 180.0)
    cos_reach = cos((DISC_RADIUS_DEG + 3.0) * PI / 180.0)
    band_z = sin(BAND_HALF_DEG * PI / 180.0)
    frames = [disc_frame(s) for s in DISC_S]
    for r in range(HEIGHT):
        for c in range(WIDTH):
            p = texel_point(c, r)
            if n <= 8:
                col = colour
            else:
                # Coverage of the band from the latitude distance in texels.
                lat_edge = (band_z - abs(p[2])) / (texel * math.sqrt(max(1e-9, 1.0 - p[2] * p[2])))
                a = clamp(lat_edge + 0.5)
                col = mix3(IVORY, colour, a)
            for d, right, up in frames:
                cd = p[0] * d[0] + p[1] * d[1] + p[2] * d[2]
                if cd < cos_reach:
                    continue
                gx = p[0] * right[0] + p[1] * right[1] + p[2] * right[2]
                gy = p[0] * up[0] + p[1] * up[1] + p[2] * up[2]
                q = math.sqrt(gx * gx + gy * gy)
                a = clamp((disc_r - q) / (texel * 0.9) + 0.5)
                if a <= 0.0:
                    continue
                col = mix3(col, DISC, a)
                fx = gx / k + text.width / 2.0
                fy = gy / k + 5.0
                ink = text.coverage(fx, fy, STROKE_HALF, texel / k)
                if ink > 0.0:
                    col = mix3(col, INK, ink * a)
            img.set(c, r, col)
    return img

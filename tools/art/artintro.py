"""The intro picture: the title "Zelbar", "TORV GAMING", and the table with a broken rack.

The table is the game's own model, rendered by artraster at twice the size and
averaged down; the balls carry their own pictures. The titles are drawn over it
with the stroke font.
"""

import math
import os

from artmath import clamp, mix3, smooth, Lcg
from artmeasures import BALL_RADIUS, FELT_CORNER, TABLE_LENGTH, TABLE_WIDTH
from artfont import StrokeText
from artpng import Image, decode_png
import artraster as R

WIDTH, HEIGHT = 512, 360
SS = 2   # supersampling of the table render

# Ball positions in the rack's frame (origin at the felt's corner, 44.16 by 88.32):
# the rack just broken, the cue ball rolling back down the table.
BALLS = {
    0: (24.0, 30.5), 1: (19.2, 66.8), 2: (27.5, 69.0), 3: (14.0, 73.5), 4: (22.5, 75.2),
    5: (31.5, 76.0), 6: (9.5, 62.0), 7: (36.5, 70.5), 8: (21.0, 71.0), 9: (25.2, 63.5),
    10: (16.8, 79.2), 11: (33.8, 82.6), 12: (12.0, 55.5), 13: (29.0, 84.5), 14: (6.2, 81.0),
    15: (38.6, 57.5),
}


def background(x, y):
    """Deep blue-black with a warm pool of light where the table stands (x, y in 0..1, y up)."""
    top = (0.05, 0.07, 0.13)
    bottom = (0.01, 0.01, 0.02)
    c = mix3(bottom, top, y)
    dx = (x - 0.5) * 1.3
    dy = (y - 0.42) * 1.9
    glow = clamp(1.0 - math.sqrt(dx * dx + dy * dy))
    glow = glow * glow * 0.22
    return (c[0] + glow * 0.9, c[1] + glow * 0.75, c[2] + glow * 0.45)


def render_table(datadir):
    w, h = WIDTH * SS, HEIGHT * SS
    r = R.Renderer(w, h, lambda x, y: background((x + 0.5) / w, (y + 0.5) / h))
    proj = R.perspective(21.0, w / h, 50.0, 1000.0)
    view = R.translate(0.0, -5.0, -288.0)
    view = R.mat_mul(view, R.rotate(38.0, "x"))
    view = R.mat_mul(view, R.rotate(-90.0, "x"))
    view = R.mat_mul(view, R.rotate(-62.0, "z"))
    R.draw_model(r, proj, view, os.path.join(datadir, "pooltable.obj"))
    mats = R.read_mtl(os.path.join(datadir, "pooltable.mtl"))
    base = R.mat_mul(view, R.translate(-FELT_CORNER * TABLE_WIDTH, -FELT_CORNER * TABLE_LENGTH, BALL_RADIUS))
    rng = Lcg(1996)
    for n, (x, y) in sorted(BALLS.items()):
        m = R.mat_mul(base, R.translate(x, y, 0.0))
        m = R.mat_mul(m, R.rotate(rng.signed() * 25.0, "z"))
        m = R.mat_mul(m, R.rotate(rng.signed() * 20.0, "x"))
        if n == 0:
            R.draw_ball(r, proj, m, None, mats["ivory"], slices=32, stacks=24)
        else:
            with open(os.path.join(datadir, "%d.png" % n), "rb") as f:
                tex = decode_png(f.read())
            R.draw_ball(r, proj, m, tex, slices=32, stacks=24, shaded=True)
    img = Image(WIDTH, HEIGHT)
    rows = r.rgb_rows()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            acc = [0.0, 0.0, 0.0]
            for j in range(SS):
                row = rows[y * SS + j]
                for i in range(SS):
                    c = row[x * SS + i]
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            k = 1.0 / (SS * SS)
            img.set(x, y, (acc[0] * k, acc[1] * k, acc[2] * k))
    return img


def draw_text(img, text, left, baseline, cap_px, half_w, fill, outline=None, outline_w=0.0,
              shadow=None, spacing=2.4):
    """Draws a text line with its capitals cap_px pixels tall; fill(t) gives the colour at
    height t (0 at the baseline, 1 at cap height)."""
    st = StrokeText(text, spacing)
    k = cap_px / 10.0            # pixels per font unit
    px = 1.0 / k                 # font units per pixel
    reach = half_w + outline_w
    pad = int(math.ceil((reach + 2.0) * k)) + 6
    x0 = max(0, int(left) - pad)
    x1 = min(img.width - 1, int(left + st.width * k) + pad)
    y0 = max(0, int(baseline - 10.5 * k) - pad)
    y1 = min(img.height - 1, int(baseline) + pad)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            fx = (x + 0.5 - left) * px
            fy = (baseline - (y + 0.5)) * px
            if shadow:
                sdx, sdy, soft, strength = shadow
                ds = st.distance(fx - sdx * px, fy + sdy * px, reach + soft)
                a = clamp((reach + soft - ds) / soft) * strength
                if a > 0.0:
                    img.blend(x, y, (0.0, 0.0, 0.0), a * a * (3.0 - 2.0 * a) if a < 1.0 else a)
            d = st.distance(fx, fy, reach + px)
            if outline:
                a = clamp((reach - d) / px + 0.5)
                img.blend(x, y, outline, a)
            a = clamp((half_w - d) / px + 0.5)
            if a > 0.0:
                img.blend(x, y, fill(clamp(fy / 10.0)), a)
    return st.width * k


def make_intro(datadir):
    img = render_table(datadir)

    def gold(t):
        # Light from above: pale at the top of the letters, deeper gold below, a bright rim at mid height.
        base = mix3((0.80, 0.50, 0.12), (1.0, 0.93, 0.62), smooth(0.0, 1.0, t))
        shine = 0.25 * clamp(1.0 - abs(t - 0.62) * 6.0)
        return (clamp(base[0] + shine), clamp(base[1] + shine), clamp(base[2] + shine * 0.8))

    title = "Zelbar"
    cap = 66.0
    width = StrokeText(title).width * cap / 10.0
    draw_text(img, title, (WIDTH - width) / 2.0, 84.0, cap, 1.05, gold,
              outline=(0.16, 0.07, 0.01), outline_w=0.55, shadow=(4.0, 5.0, 1.6, 0.75))

    def silver(t):
        return mix3((0.62, 0.66, 0.72), (0.95, 0.96, 0.98), t)

    sub = "TORV GAMING"
    cap2 = 17.0
    width2 = StrokeText(sub, 4.2).width * cap2 / 10.0
    left2 = (WIDTH - width2) / 2.0
    draw_text(img, sub, left2, 347.0, cap2, 0.85, silver, outline=(0.02, 0.02, 0.04), outline_w=0.6,
              shadow=(2.0, 2.0, 1.2, 0.6), spacing=4.2)
    # Thin rules either side of the studio name.
    for x in range(WIDTH):
        for side in (-1, 1):
            edge = left2 - 14.0 if side < 0 else left2 + width2 + 14.0
            dist = (edge - x) if side < 0 else (x - edge)
            if 0.0 <= dist <= 90.0:
                a = 0.75 * smooth(90.0, 20.0, dist)
                for y, w in ((338, 0.55), (339, 1.0), (340, 0.55)):
                    img.blend(x, y, (0.85, 0.70, 0.35), a * w)
    return img

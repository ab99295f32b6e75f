#!/usr/bin/env python3
"""Renders the table model and the balls to PNG pictures, as the game would show them.

usage: python3 tools/art/preview.py [DATADIR] [OUTDIR]

DATADIR defaults to data/ and OUTDIR to build/art-preview/ (both under the current
directory). Writes table_default.png (the camera the game starts with),
table_top.png, table_low.png, table_turned.png and balls.png.
Pure Python: expect a minute or so.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artraster as R          # noqa: E402
from artpng import decode_png, encode_png  # noqa: E402
from artmeasures import BALL_RADIUS, FELT_CORNER, TABLE_LENGTH, TABLE_WIDTH  # noqa: E402

WIDTH, HEIGHT = 600, 486


def background(x, y):
    return (0.0, 0.0, 0.0)


def to_png(r):
    out = bytearray()
    for row in r.rgb_rows():
        for c in row:
            for v in c:
                out.append(max(0, min(255, int(v * 255.0 + 0.5))))
    return encode_png(r.w, r.h, bytes(out))


def render_view(datadir, tilt, turn, with_balls=True):
    r = R.Renderer(WIDTH, HEIGHT, background)
    fovy = 2.0 * 180.0 / R.PI * __import__("math").atan(50.0 / 400.0)
    proj = R.perspective(fovy, WIDTH / HEIGHT, 50.0, 1000.0)
    view = R.game_modelview(tilt, turn)
    R.draw_model(r, proj, view, os.path.join(datadir, "pooltable.obj"))
    if with_balls:
        mats = R.read_mtl(os.path.join(datadir, "pooltable.mtl"))
        ivory = mats["ivory"]
        base = R.mat_mul(view, R.translate(-FELT_CORNER * TABLE_WIDTH, -FELT_CORNER * TABLE_LENGTH, BALL_RADIUS))
        for n, (x, y) in R.rack_positions().items():
            m = R.mat_mul(base, R.translate(x, y, 0.0))
            if n == 0:
                R.draw_ball(r, proj, m, None, ivory)
            else:
                with open(os.path.join(datadir, "%d.png" % n), "rb") as f:
                    tex = decode_png(f.read())
                R.draw_ball(r, proj, m, tex)
    return r


def balls_sheet(datadir, size=120):
    """All fifteen balls, big, seen from the camera's side and from above."""
    cols, rows = 8, 4
    r = R.Renderer(cols * size, rows * size, lambda x, y: (0.12, 0.3, 0.16))
    proj = R.perspective(20.0, cols / rows, 5.0, 100.0)
    for n in range(1, 16):
        with open(os.path.join(datadir, "%d.png" % n), "rb") as f:
            tex = decode_png(f.read())
        for view_row, tilt in ((0, 15), (1, 60)):
            k = n - 1
            cx = (k % 8) - 3.5
            cy = 1.5 - (k // 8) * 2 - view_row
            m = R.translate(cx * 2.8, cy * 2.8, -33.0)
            m = R.mat_mul(m, R.rotate(tilt - 90.0, "x"))
            R.draw_ball(r, proj, m, tex, slices=40, stacks=32)
    return r


def arguments():
    """The command line of the usage above: --help prints this file's description; an
    option it does not know, or a folder name that starts with '-' (most likely a
    mistyped option), is refused with the usage and exit status 2 before any folder is
    made."""
    summary, usage, details = __doc__.split("\n\n", 2)
    parser = argparse.ArgumentParser(usage=usage[len("usage: "):], description=summary + "\n\n" + details,
                                     formatter_class=argparse.RawDescriptionHelpFormatter, allow_abbrev=False)
    parser.add_argument("datadir", nargs="?", default="data", metavar="DATADIR", help="the art to render (data)")
    parser.add_argument("outdir", nargs="?", default=os.path.join("build", "art-preview"), metavar="OUTDIR",
                        help="the folder to write into (build/art-preview)")
    args = parser.parse_args()
    for folder in (args.datadir, args.outdir):
        if folder.startswith("-"):
            parser.error("unknown option %s" % folder)
    return args


def main():
    args = arguments()
    datadir, outdir = args.datadir, args.outdir
    os.makedirs(outdir, exist_ok=True)
    views = {"table_default": (15, 0), "table_top": (90, 0), "table_low": (-10, 30), "table_turned": (35, 60)}
    only = os.environ.get("PREVIEW_ONLY")
    for name, (tilt, turn) in views.items():
        if only and only not in name:
            continue
        with open(os.path.join(outdir, name + ".png"), "wb") as f:
            f.write(to_png(render_view(datadir, tilt, turn)))
        print("wrote", os.path.join(outdir, name + ".png"))
    if not only or only in "balls":
        with open(os.path.join(outdir, "balls.png"), "wb") as f:
            f.write(to_png(balls_sheet(datadir)))
        print("wrote", os.path.join(outdir, "balls.png"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Zelbar's art generator: makes every file of the game's data directory.

usage: python3 tools/art/make_art.py [OUTDIR]      (OUTDIR defaults to data/)

Writes the table model (pooltable.obj and pooltable.mtl), the fifteen ball
pictures (1.png to 15.png), the intro picture (intro.png) and the four sound
effects (bumper.wav, sunk_ball.wav, ball_hit.wav, hit_cue.wav), the real table's
surfaces (cloth.png, wood.png and the room's cube map room.png), and in icons/
the desktop icon at three sizes (zelbar-48.png, zelbar-128.png, zelbar-256.png),
which the install puts with the desktop entry, not with the game's art. Everything is
computed here from the Python standard library, with no clock and no outside
randomness, so running it again remakes every file byte for byte.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artballs    # noqa: E402
import articon     # noqa: E402
import artintro    # noqa: E402
import artlooks    # noqa: E402
import artsounds   # noqa: E402
import arttable    # noqa: E402
from artpng import write_wav  # noqa: E402


def arguments(argv):
    """The command line of the usage above: --help prints this file's description; an
    option it does not know, or a folder name that starts with '-' (most likely a
    mistyped option), is refused with the usage and exit status 2 before anything is
    written."""
    summary, usage, details = __doc__.split("\n\n", 2)
    parser = argparse.ArgumentParser(usage=usage[len("usage: "):], description=summary + "\n\n" + details,
                                     formatter_class=argparse.RawDescriptionHelpFormatter, allow_abbrev=False)
    parser.add_argument("outdir", nargs="?", default=os.path.join(os.path.dirname(os.path.dirname(HERE)), "data"),
                        metavar="OUTDIR", help="the folder to write into (data/ of the project)")
    args = parser.parse_args(argv[1:])
    if args.outdir.startswith("-"):
        parser.error("unknown option %s" % args.outdir)
    return args


def main(argv):
    outdir = arguments(argv).outdir
    os.makedirs(outdir, exist_ok=True)

    mesh = arttable.build_table()
    obj, mtl = arttable.write_files(mesh)
    with open(os.path.join(outdir, "pooltable.obj"), "w", newline="\n") as f:
        f.write(obj)
    with open(os.path.join(outdir, "pooltable.mtl"), "w", newline="\n") as f:
        f.write(mtl)
    print("pooltable.obj: %d positions, %d triangles" % (len(mesh.verts), mesh.triangle_count()))

    for n in range(1, 16):
        with open(os.path.join(outdir, "%d.png" % n), "wb") as f:
            f.write(artballs.make_ball(n).png())
    print("1.png .. 15.png: %d x %d" % (artballs.WIDTH, artballs.HEIGHT))

    for name, make in sorted(artsounds.SOUNDS.items()):
        samples = make()
        # The wave module writes a plain header; nothing in it depends on time or place.
        write_wav(os.path.join(outdir, name), artsounds.RATE, samples)
        print("%s: %d samples at %d Hz" % (name, len(samples), artsounds.RATE))

    # The intro shows the table and balls just written.
    with open(os.path.join(outdir, "intro.png"), "wb") as f:
        f.write(artintro.make_intro(outdir).png())
    print("intro.png: %d x %d" % (artintro.WIDTH, artintro.HEIGHT))

    for name, make in (("cloth.png", artlooks.make_cloth), ("wood.png", artlooks.make_wood),
                       ("room.png", artlooks.make_room)):
        img = make()
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(img.png())
        print("%s: %d x %d" % (name, img.width, img.height))

    icons = os.path.join(outdir, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in articon.SIZES:
        with open(os.path.join(icons, "zelbar-%d.png" % size), "wb") as f:
            f.write(articon.make_icon(size))
    print("icons/zelbar-N.png: %s pixels square" % ", ".join(str(s) for s in articon.SIZES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Runs the art generator into a fresh folder and compares every file with the committed data/
(the game's art and the desktop icons in data/icons/)."""

import filecmp
import os
import subprocess
import sys
import tempfile

EXPECTED = (["pooltable.obj", "pooltable.mtl", "intro.png"] + ["%d.png" % n for n in range(1, 16)]
            + ["bumper.wav", "sunk_ball.wav", "ball_hit.wav", "hit_cue.wav"]
            + ["cloth.png", "wood.png", "room.png"]
            + ["icons/zelbar-%d.png" % size for size in (48, 128, 256)])


def files_below(folder):
    """Paths of every file below folder, relative to it, with "/" between folder names."""
    found = []
    for top, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/"))
    return sorted(found)


def main():
    tools, data = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        subprocess.run([sys.executable, os.path.join(tools, "make_art.py"), out], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        made = files_below(out)
        if made != sorted(EXPECTED):
            failures.append("generator made %s, expected %s" % (made, sorted(EXPECTED)))
        for name in EXPECTED:
            committed = os.path.join(data, name)
            fresh = os.path.join(out, name)
            if not os.path.exists(committed):
                failures.append("%s is missing from data/" % name)
            elif not os.path.exists(fresh):
                failures.append("%s was not generated" % name)
            elif not filecmp.cmp(committed, fresh, shallow=False):
                failures.append("%s differs from what the generator makes now (run tools/art/make_art.py)" % name)
    for f in failures:
        print("FAIL:", f)
    print("%d of %d files match" % (len(EXPECTED) - len(failures), len(EXPECTED)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

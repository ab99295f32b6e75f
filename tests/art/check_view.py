#!/usr/bin/env python3
"""Renders the table through the model library and OpenGL (art_view) and looks at known places.

From the start-up camera the middle of the picture is felt; from straight above
the felt, the wooden rails and the black pocket holes lie where the game's
table puts them. Needs an X display (the tests run under scripts/with-xvfb).
"""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL, TOOLS, DATA = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, TOOLS)
from artpng import decode_png  # noqa: E402

W, H = 600, 486


def top_view_pixel(x, y, z):
    """Window pixel (column, row from the top) of table point (x, y, z) seen from straight above."""
    distance = 400.0 - (85 - 90) * 3.5 - z
    per_unit = (H / 2.0) / (distance * 0.125)
    return int(W / 2.0 + x * per_unit), int(H / 2.0 - y * per_unit)


class View(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        run = subprocess.run([TOOL, DATA, cls.tmp.name], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True)
        cls.log = run.stdout
        cls.rc = run.returncode
        cls.pictures = {}
        for name in ("table_start", "table_top", "table_corner", "table_below", "balls"):
            path = os.path.join(cls.tmp.name, name + ".png")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    cls.pictures[name] = decode_png(f.read())

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def pixel(self, name, col, row):
        w, h, px = self.pictures[name]
        o = (row * w + col) * 3
        return px[o], px[o + 1], px[o + 2]

    def test_runs_cleanly_and_writes_every_view(self):
        self.assertEqual(self.rc, 0, self.log)
        self.assertNotIn("warning", self.log.lower())
        self.assertEqual(len(self.pictures), 5)
        for name, (w, h, _) in self.pictures.items():
            self.assertEqual((w, h), (W, H), name)

    def test_places_in_the_views(self):
        cases = [
            # picture, table point (x, y, z) or window pixel, expected look
            ("table_start", (300, 330), "felt"),
            ("table_top", (0.0, -10.0, 0.0), "felt"),
            ("table_top", (28.0, 10.0, 1.61), "wood"),
            ("table_top", (-28.0, -30.0, 1.61), "wood"),
            ("table_top", (23.38, 0.0, -3.5), "hole"),
            ("table_top", (-23.38, 0.0, -3.5), "hole"),
            ("table_top", (23.3, 45.4, -3.5), "hole"),
            ("table_top", (-23.3, -45.4, -3.5), "hole"),
        ]
        for name, where, look in cases:
            with self.subTest(picture=name, at=where):
                col, row = top_view_pixel(*where) if len(where) == 3 else where
                r, g, b = self.pixel(name, col, row)
                if look == "felt":
                    self.assertTrue(g > 1.5 * r and g > 1.5 * b and g > 60, (r, g, b))
                elif look == "wood":
                    self.assertTrue(r > g > b and r > 80, (r, g, b))
                else:
                    self.assertLess(max(r, g, b), 40)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

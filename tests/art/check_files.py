#!/usr/bin/env python3
"""Decodes every picture and sound in data/ and checks the formats the game relies on."""

import os
import struct
import sys
import unittest
import wave

TOOLS, DATA = sys.argv[1], sys.argv[2]
sys.path.insert(0, TOOLS)
from artpng import decode_png, decode_png_rgba  # noqa: E402


def power_of_two(n):
    return n > 0 and n & (n - 1) == 0


def read(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


class Pictures(unittest.TestCase):
    def test_balls_are_power_of_two_rgb(self):
        for n in range(1, 16):
            with self.subTest(ball=n):
                w, h, px = decode_png(read("%d.png" % n))
                self.assertEqual((w, h), (256, 128))
                self.assertTrue(power_of_two(w) and power_of_two(h))
                self.assertEqual(len(px), w * h * 3)

    def test_intro_size_and_proportion(self):
        w, h, px = decode_png(read("intro.png"))
        self.assertEqual((w, h), (512, 360))
        self.assertAlmostEqual(h / w, 0.7, delta=0.01)

    def test_solid_and_striped_balls(self):
        # A solid ball's poles carry its colour; a striped ball's poles are white.
        for n in range(1, 16):
            with self.subTest(ball=n):
                w, h, px = decode_png(read("%d.png" % n))
                top = px[0:3]
                bottom = px[(h - 1) * w * 3:(h - 1) * w * 3 + 3]
                if n <= 8:
                    self.assertEqual(top, bottom)
                    self.assertLess(min(top), 200, "solid ball %d has a white pole" % n)
                else:
                    self.assertGreater(min(top), 220)
                    self.assertGreater(min(bottom), 220)

    def test_number_disc_faces_the_camera_on_the_equator(self):
        # s = 0.5 (column 128) on the equator lies inside a white disc with dark digits nearby.
        for n in range(1, 16):
            with self.subTest(ball=n):
                w, h, px = decode_png(read("%d.png" % n))
                row = h // 2
                disc = [px[(row * w + c) * 3:(row * w + c) * 3 + 3] for c in range(110, 147)]
                self.assertTrue(any(min(p) > 235 for p in disc), "no white disc at s = 0.5")
                self.assertTrue(any(max(p) < 60 for p in disc), "no digit ink at s = 0.5")

    def test_corrupted_png_is_rejected(self):
        blob = bytearray(read("1.png"))
        blob[40] ^= 0xFF
        with self.assertRaises(ValueError):
            decode_png(bytes(blob))


class Icons(unittest.TestCase):
    """The desktop icon: square RGBA at the sizes the install names, see-through outside
    its rounded corners, opaque inside, the dark eight ball right of and below the middle."""

    def test_sizes_corners_and_ball(self):
        for size in (48, 128, 256):
            with self.subTest(size=size):
                w, h, px = decode_png_rgba(read("icons/zelbar-%d.png" % size))
                self.assertEqual((w, h), (size, size))

                def at(x, y):
                    i = (y * w + x) * 4
                    return px[i:i + 4]
                for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                    self.assertEqual(at(x, y)[3], 0, "corner %d,%d is not transparent" % (x, y))
                for x, y in ((w // 2, 1), (1, h // 2), (w // 2, h // 2), (w // 4, h // 4)):
                    self.assertEqual(at(x, y)[3], 255, "%d,%d is not opaque" % (x, y))
                # Left of the eight ball's disc, on its black body.
                self.assertLess(max(at(int(w * 0.40), int(h * 0.72))[:3]), 60)
                # The felt at the bottom left is green.
                r, g, b, _ = at(int(w * 0.2), int(h * 0.8))
                self.assertGreater(g, r + 20)
                self.assertGreater(g, b + 20)

    def test_an_rgb_picture_is_not_taken_for_rgba(self):
        with self.assertRaises(ValueError):
            decode_png_rgba(read("1.png"))
        with self.assertRaises(ValueError):
            decode_png(read("icons/zelbar-48.png"))


class Sounds(unittest.TestCase):
    NAMES = ["bumper.wav", "sunk_ball.wav", "ball_hit.wav", "hit_cue.wav"]

    def samples(self, name):
        with wave.open(os.path.join(DATA, name), "rb") as w:
            params = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
            frames = w.readframes(w.getnframes())
            n = w.getnframes()
        return params, list(struct.unpack("<%dh" % n, frames))

    def test_format_length_and_levels(self):
        for name in self.NAMES:
            with self.subTest(sound=name):
                (ch, width, rate, comp), s = self.samples(name)
                self.assertEqual((ch, width, comp), (1, 2, "NONE"))
                self.assertIn(rate, (22050, 44100))
                self.assertLess(len(s) / rate, 0.5)
                self.assertGreater(len(s) / rate, 0.05)
                peak = max(abs(v) for v in s)
                self.assertLess(peak, 32000, "clipped or at full scale")
                self.assertGreater(peak, 8000, "too quiet")
                self.assertEqual(s[0], 0)
                self.assertLess(max(abs(v) for v in s[-16:]), 200, "loud last samples would pop")
                self.assertLess(max(abs(v) for v in s[:4]), peak // 2, "starts at full level")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

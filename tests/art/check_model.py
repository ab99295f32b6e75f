#!/usr/bin/env python3
"""Checks the table model against what the game's model library and pool table need.

The reader dispatches on the first letter of each keyword, so only the plain
forms are allowed; the model must come out of fitting and scaling by 55.1
unchanged, its felt must lie 1.65 below its top, the cushion noses where the
balls rebound, the pockets where they drop, and every face must face outward.
"""

import json
import os
import struct
import sys
import unittest

DATA = sys.argv[1]
OBJ = os.path.join(DATA, "pooltable.obj")
MTL = os.path.join(DATA, "pooltable.mtl")
# The game's stretch across the table, from the measures the game's code uses.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "game",
                       "table_measures.json"), encoding="utf-8") as _measures:
    _MEASURES = json.load(_measures)
STRETCH = _MEASURES["model_stretch"]
BALL_RADIUS = _MEASURES["ball_radius"]


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def parse_obj(text):
    """(positions as text triples, groups {name: (material, [tri])}, problems)."""
    verts = []
    groups = {}
    order = []
    problems = []
    current = None
    mtllib = None
    for n, line in enumerate(text.split("\n"), 1):
        p = line.split()
        if not p or p[0].startswith("#"):
            continue
        key = p[0]
        if key == "v" and len(p) == 4:
            verts.append(tuple(p[1:4]))
        elif key == "mtllib" and len(p) == 2:
            mtllib = p[1]
        elif key == "usemtl" and len(p) == 2:
            if current is not None:
                if groups[current][0] is not None:
                    problems.append("line %d: second material for group %s" % (n, current))
                groups[current][0] = p[1]
        elif key == "g" and len(p) == 2:
            if p[1] in groups:
                problems.append("line %d: group %s named twice" % (n, p[1]))
            current = p[1]
            groups[current] = [None, []]
            order.append(current)
        elif key == "f" and len(p) == 4 and current is not None:
            try:
                groups[current][1].append(tuple(int(t) for t in p[1:]))
            except ValueError:
                problems.append("line %d: face with other than plain position indices" % n)
        else:
            problems.append("line %d: unexpected line %r" % (n, line))
    return verts, groups, mtllib, problems


def parse_mtl(text):
    mats = {}
    problems = []
    cur = None
    for n, line in enumerate(text.split("\n"), 1):
        p = line.split()
        if not p or p[0].startswith("#"):
            continue
        if p[0] == "newmtl" and len(p) == 2:
            cur = p[1]
            mats[cur] = {}
        elif p[0] in ("Ka", "Kd", "Ks") and len(p) == 4 and cur:
            vals = [float(t) for t in p[1:]]
            if not all(0.0 <= v <= 1.0 for v in vals):
                problems.append("line %d: colour outside 0..1" % n)
            mats[cur][p[0]] = vals
        elif p[0] == "Ns" and len(p) == 2 and cur:
            v = float(p[1])
            if not 0.0 <= v <= 1000.0:
                problems.append("line %d: Ns outside 0..1000" % n)
            mats[cur]["Ns"] = v
        else:
            problems.append("line %d: the reader would misread %r" % (n, line))
    return mats, problems


def facet(vs, tri):
    a, b, c = (vs[i - 1] for i in tri)
    u = (b[0] - a[0], b[1] - a[1], b[2] - a[2])
    w = (c[0] - a[0], c[1] - a[1], c[2] - a[2])
    return (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])


def geometry_problems(verts, groups):
    problems = []
    vs = [tuple(float(t) for t in v) for v in verts]
    used = set()
    for name, (mat, tris) in groups.items():
        for tri in tris:
            if not all(1 <= i <= len(vs) for i in tri):
                problems.append("group %s: index out of range in %s" % (name, tri))
                continue
            if len(set(tri)) != 3:
                problems.append("group %s: a corner repeated in %s" % (name, tri))
            n = facet(vs, tri)
            if (n[0] ** 2 + n[1] ** 2 + n[2] ** 2) ** 0.5 < 1e-6:
                problems.append("group %s: degenerate triangle %s" % (name, tri))
            used.update(tri)
    unused = len(vs) - len(used)
    if unused:
        problems.append("%d positions used by no triangle" % unused)
    return problems


def in_triangle(p, a, b, c):
    def cr(o, q, r):
        return (q[0] - o[0]) * (r[1] - o[1]) - (q[1] - o[1]) * (r[0] - o[0])
    d1, d2, d3 = cr(a, b, p), cr(b, c, p), cr(c, a, p)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


class TableModel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(OBJ) as f:
            cls.text = f.read()
        with open(MTL) as f:
            cls.mtl_text = f.read()
        cls.verts, cls.groups, cls.mtllib, cls.obj_problems = parse_obj(cls.text)
        cls.mats, cls.mtl_problems = parse_mtl(cls.mtl_text)
        cls.vs = [tuple(float(t) for t in v) for v in cls.verts]
        cls.top = max(v[2] for v in cls.vs)

    def group_verts(self, name):
        idx = {i for tri in self.groups[name][1] for i in tri}
        return [self.vs[i - 1] for i in sorted(idx)]

    def test_only_forms_the_reader_takes(self):
        self.assertEqual(self.obj_problems, [])
        self.assertEqual(self.mtl_problems, [])
        self.assertEqual(self.mtllib, "pooltable.mtl")

    def test_every_group_has_a_known_material(self):
        expected = {"felt", "cushions", "rails", "apron", "legs", "pockets", "pocket_plates", "sights"}
        self.assertEqual(set(self.groups), expected)
        for name, (mat, tris) in self.groups.items():
            with self.subTest(group=name):
                self.assertIn(mat, self.mats)
                self.assertTrue(tris)
                for key in ("Ka", "Kd", "Ks", "Ns"):
                    self.assertIn(key, self.mats[mat])

    def test_geometry_is_sound(self):
        self.assertEqual(geometry_problems(self.verts, self.groups), [])
        count = sum(len(t) for _, t in self.groups.values())
        self.assertGreater(count, 2000)
        self.assertLess(count, 20000)

    def test_box_is_centred_with_length_110_2(self):
        for axis in range(3):
            texts = [v[axis] for v in self.verts]
            hi = max(texts, key=float)
            lo = min(texts, key=float)
            with self.subTest(axis=axis):
                self.assertEqual(lo, "-" + hi)
        self.assertEqual(max(v[1] for v in self.vs), 55.1)
        self.assertEqual(min(v[1] for v in self.vs), -55.1)
        self.assertGreater(55.1, max(v[0] for v in self.vs))
        self.assertGreater(55.1, max(v[2] for v in self.vs))

    def test_fit_and_scale_leave_it_unchanged(self):
        # The library's fit in single precision: centre per axis, 2 / largest size, then * 55.1.
        vs = [tuple(f32(c) for c in v) for v in self.vs]
        hi = [max(v[i] for v in vs) for i in range(3)]
        lo = [min(v[i] for v in vs) for i in range(3)]
        size = [f32(abs(hi[i]) + abs(lo[i])) for i in range(3)]
        centre = [f32((hi[i] + lo[i]) / 2.0) for i in range(3)]
        scale = f32(2.0 / max(size))
        worst = 0.0
        for v in vs:
            for i in range(3):
                moved = f32(f32(f32(v[i] - centre[i]) * scale) * f32(55.1))
                worst = max(worst, abs(moved - v[i]))
        self.assertLess(worst, 1e-4)

    def test_felt_lies_1_65_below_the_top(self):
        zs = {v[2] for v in self.group_verts("felt")}
        self.assertEqual(len(zs), 1)
        self.assertAlmostEqual(self.top - zs.pop(), 1.65, places=4)

    def test_cushion_noses(self):
        cushion = self.group_verts("cushions")
        side = min(abs(v[0]) for v in cushion if abs(v[1]) < 38.0)
        end = min(abs(v[1]) for v in cushion if abs(v[0]) < 15.0)
        self.assertAlmostEqual(side * STRETCH, 22.08, places=3)
        self.assertAlmostEqual(round(side, 2), 20.64)
        self.assertAlmostEqual(end, 44.16, places=4)
        # The noses stand above the balls' centres (one radius up) and below the rails.
        felt = self.top - 1.65
        nose = [v for v in cushion if abs(abs(v[0]) - side) < 1e-4]
        self.assertTrue(all(BALL_RADIUS < v[2] - felt < 1.65 for v in nose))

    def test_pockets_are_holes_where_balls_drop(self):
        felt = self.groups["felt"][1]
        tris = [tuple(self.vs[i - 1][:2] for i in t) for t in felt]

        def covered(x, y):
            return any(in_triangle((x / STRETCH, y), *t) for t in tris)

        for sx in (-1, 1):
            for sy in (-1, 1):
                with self.subTest(corner=(sx, sy)):
                    self.assertFalse(covered(sx * 22.6, sy * 44.7))
            with self.subTest(middle=sx):
                self.assertFalse(covered(sx * 22.9, 0.0))
                self.assertTrue(covered(sx * 21.0, 10.0))
        self.assertTrue(covered(0.0, 0.0))

    def test_faces_point_outward(self):
        for t in self.groups["felt"][1]:
            self.assertGreater(facet(self.vs, t)[2], 0.0)
        # The sights' tops and the pocket bottoms look up; the legs' feet look down.
        for name, z, sign in (("sights", self.top, 1.0), ("pockets", None, 1.0), ("legs", None, -1.0)):
            tris = self.groups[name][1]
            zs = [self.vs[i - 1][2] for t in tris for i in t]
            level = z if z is not None else min(zs)
            flat = [t for t in tris if all(abs(self.vs[i - 1][2] - level) < 1e-6 for i in t)]
            with self.subTest(group=name):
                self.assertTrue(flat)
                for t in flat:
                    self.assertGreater(facet(self.vs, t)[2] * sign, 0.0)


class CheckerCatchesFaults(unittest.TestCase):
    """The checks above are only worth something if they see a broken file."""

    CASES = [
        ("a keyword the reader stops at", "v 0 0 0\nvp 1 2\n", "unexpected"),
        ("a face with normals", "g a\nusemtl m\nv 0 0 0\nf 1//1 1//1 1//1\n", "plain position"),
        ("a group named twice", "g a\ng a\n", "named twice"),
    ]

    def test_reader_form_problems_are_reported(self):
        for label, text, words in self.CASES:
            with self.subTest(case=label):
                problems = parse_obj(text)[3]
                self.assertTrue(any(words in p for p in problems), problems)

    def test_mtl_keywords_the_reader_misreads(self):
        problems = parse_mtl("newmtl a\nNi 1.5\nKe 1 1 1\n")[1]
        self.assertEqual(len(problems), 2)

    def test_degenerate_and_unused(self):
        verts = [("0", "0", "0"), ("1", "0", "0"), ("2", "0", "0"), ("5", "5", "5")]
        problems = geometry_problems(verts, {"g": ["m", [(1, 2, 3)]]})
        self.assertTrue(any("degenerate" in p for p in problems))
        self.assertTrue(any("no triangle" in p for p in problems))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

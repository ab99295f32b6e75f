"""A small software renderer for looking at the art without the game.

It reads the table model the way the game's model library does (fit into the
unit box, scale by 55.1, smooth normals with a 90 degree crease angle, lowered
by the same drop), lights it like the game (one headlight along the line of
sight, OpenGL's default light colours, the materials' Ka, Kd, Ks and Ns) and
places the balls with their pictures as the rack does. Used by preview.py and
for the table in the intro picture.
"""

import math

from artmath import PI, sin, cos, tan, clamp
from artmeasures import (BALL_RADIUS, FELT_SHARE, MODEL_SCALE, MODEL_STRETCH, RACK_HALF_STEP,
                         RACK_PLACES, TABLE_LENGTH, TABLE_WIDTH)

TABLE_SCALE = MODEL_SCALE
CREASE_DEG = 90.0


# ---------------------------------------------------------------- model reading

def read_obj(path):
    """(positions, [(material, [tri])], materials) of an OBJ file and the MTL it names."""
    verts = []
    groups = []
    current_mat = "default"
    current = None
    mtl = None
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts or parts[0].startswith("#"):
                continue
            if parts[0] == "v":
                verts.append(tuple(float(t) for t in parts[1:4]))
            elif parts[0] == "mtllib":
                mtl = parts[-1]
            elif parts[0] == "usemtl":
                current_mat = parts[-1]
                if current is not None:
                    current[0] = current_mat
            elif parts[0] == "g":
                current = [current_mat, []]
                groups.append(current)
            elif parts[0] == "f":
                idx = [int(t.split("/")[0]) - 1 for t in parts[1:]]
                for i in range(1, len(idx) - 1):
                    current[1].append((idx[0], idx[i], idx[i + 1]))
    materials = {}
    if mtl:
        base = path.rsplit("/", 1)[0] + "/" if "/" in path else ""
        materials = read_mtl(base + mtl)
    return verts, groups, materials


def read_mtl(path):
    mats = {}
    cur = None
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p or p[0].startswith("#"):
                continue
            if p[0] == "newmtl":
                cur = {"Ka": (0.2, 0.2, 0.2), "Kd": (0.8, 0.8, 0.8), "Ks": (0.0, 0.0, 0.0), "shin": 65.0}
                mats[p[1]] = cur
            elif p[0] in ("Ka", "Kd", "Ks"):
                cur[p[0]] = tuple(float(t) for t in p[1:4])
            elif p[0] == "Ns":
                cur["shin"] = float(p[1]) / 1000.0 * 128.0
    return mats


def fit_like_game(verts):
    """The game's preparation: fit into the unit box, scale by 55.1; returns (positions, drop)."""
    lo = [min(v[i] for v in verts) for i in range(3)]
    hi = [max(v[i] for v in verts) for i in range(3)]
    size = [abs(hi[i]) + abs(lo[i]) for i in range(3)]
    centre = [(hi[i] + lo[i]) / 2.0 for i in range(3)]
    scale = 2.0 / max(size)
    out = [tuple((v[i] - centre[i]) * scale * TABLE_SCALE for i in range(3)) for v in verts]
    lo = [min(v[i] for v in out) for i in range(3)]
    hi = [max(v[i] for v in out) for i in range(3)]
    depth = abs(hi[2]) + abs(lo[2])
    return out, depth / 2.0 - 2.25 + 0.6


def _norm(v):
    l = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / l, v[1] / l, v[2] / l)


def smooth_normals(verts, tris):
    """Per-corner normals by the game's rule: average the facets sharing a position
    that lie within 90 degrees of the position's reference facet (its last triangle)."""
    facet = []
    for a, b, c in tris:
        pa, pb, pc = verts[a], verts[b], verts[c]
        u = (pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2])
        w = (pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2])
        facet.append(_norm((u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])))
    users = {}
    for t, tri in enumerate(tris):
        for k in range(3):
            users.setdefault(tri[k], []).append(t)
    thr = cos(CREASE_DEG * 3.14159265 / 180.0)
    corner = [[None, None, None] for _ in tris]
    for v, lst in users.items():
        ref = facet[lst[-1]]
        total = [0.0, 0.0, 0.0]
        members = []
        for t in lst:
            f = facet[t]
            if f[0] * ref[0] + f[1] * ref[1] + f[2] * ref[2] > thr:
                members.append(t)
                total[0] += f[0]
                total[1] += f[1]
                total[2] += f[2]
        avg = _norm(total)
        for t in lst:
            k = tris[t].index(v)
            corner[t][k] = avg if t in members else facet[t]
    return corner


# ---------------------------------------------------------------- matrices

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def translate(x, y, z):
    m = identity()
    m[0][3], m[1][3], m[2][3] = x, y, z
    return m


def scale(x, y, z):
    m = identity()
    m[0][0], m[1][1], m[2][2] = x, y, z
    return m


def rotate(deg, axis):
    a = deg * PI / 180.0
    c, s = cos(a), sin(a)
    m = identity()
    if axis == "x":
        m[1][1], m[1][2], m[2][1], m[2][2] = c, -s, s, c
    elif axis == "y":
        m[0][0], m[0][2], m[2][0], m[2][2] = c, s, -s, c
    else:
        m[0][0], m[0][1], m[1][0], m[1][1] = c, -s, s, c
    return m


def perspective(fovy, aspect, near, far):
    f = 1.0 / tan(fovy * PI / 360.0)
    m = [[0.0] * 4 for _ in range(4)]
    m[0][0] = f / aspect
    m[1][1] = f
    m[2][2] = (far + near) / (near - far)
    m[2][3] = 2.0 * far * near / (near - far)
    m[3][2] = -1.0
    return m


def apply(m, p, w=1.0):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] * w for i in range(4))


# ---------------------------------------------------------------- rendering

class Renderer:
    """Z-buffered triangles into a float RGB frame; y of the window runs up, as in OpenGL."""

    def __init__(self, width, height, background):
        self.w = width
        self.h = height
        self.color = [list(background(x, y)) for y in range(height) for x in range(width)]
        self.depth = [1.0] * (width * height)

    def project(self, proj, p_eye):
        c = apply(proj, p_eye)
        w = c[3]
        return ((c[0] / w * 0.5 + 0.5) * self.w, (c[1] / w * 0.5 + 0.5) * self.h, c[2] / w * 0.5 + 0.5, w)

    def triangle(self, s0, s1, s2, a0, a1, a2, shade=None, persp=False):
        """Fills a front-facing (counter-clockwise) triangle; attributes are tuples interpolated
        per pixel and passed to shade (or used as RGB)."""
        area = (s1[0] - s0[0]) * (s2[1] - s0[1]) - (s1[1] - s0[1]) * (s2[0] - s0[0])
        if area <= 0.0:
            return
        xmin = max(0, int(math.floor(min(s0[0], s1[0], s2[0]))))
        xmax = min(self.w - 1, int(math.ceil(max(s0[0], s1[0], s2[0]))))
        ymin = max(0, int(math.floor(min(s0[1], s1[1], s2[1]))))
        ymax = min(self.h - 1, int(math.ceil(max(s0[1], s1[1], s2[1]))))
        if xmin > xmax or ymin > ymax:
            return
        inv = 1.0 / area
        n = len(a0)
        if persp:
            q0, q1, q2 = 1.0 / s0[3], 1.0 / s1[3], 1.0 / s2[3]
            a0 = tuple(v * q0 for v in a0) + (q0,)
            a1 = tuple(v * q1 for v in a1) + (q1,)
            a2 = tuple(v * q2 for v in a2) + (q2,)
        depth = self.depth
        color = self.color
        W = self.w
        for py in range(ymin, ymax + 1):
            fy = py + 0.5
            for px in range(xmin, xmax + 1):
                fx = px + 0.5
                w0 = ((s1[0] - fx) * (s2[1] - fy) - (s1[1] - fy) * (s2[0] - fx)) * inv
                if w0 < 0.0:
                    continue
                w1 = ((s2[0] - fx) * (s0[1] - fy) - (s2[1] - fy) * (s0[0] - fx)) * inv
                if w1 < 0.0:
                    continue
                w2 = 1.0 - w0 - w1
                if w2 < 0.0:
                    continue
                z = w0 * s0[2] + w1 * s1[2] + w2 * s2[2]
                i = py * W + px
                if z >= depth[i]:
                    continue
                depth[i] = z
                attr = [w0 * a0[k] + w1 * a1[k] + w2 * a2[k] for k in range(len(a0))]
                if persp:
                    q = attr[-1]
                    attr = [v / q for v in attr[:n]]
                color[i] = list(shade(attr) if shade else attr)

    def rgb_rows(self):
        """Rows top to bottom as (r, g, b) float triples."""
        return [[self.color[y * self.w + x] for x in range(self.w)] for y in range(self.h - 1, -1, -1)]


def light(mat, n):
    """OpenGL fixed-function colour for eye-space normal n with the game's headlight."""
    ndl = n[2]
    out = []
    for k in range(3):
        c = mat["Ka"][k] * 0.2
        if ndl > 0.0:
            c += mat["Kd"][k] * ndl
            if mat["shin"] > 0.0 or True:
                c += mat["Ks"][k] * (ndl ** mat["shin"] if mat["shin"] > 0.0 else 1.0)
        out.append(clamp(c))
    return out


def game_modelview(tilt, turn):
    """The table view's camera as the game sets it up, without the table's own placing."""
    m = translate(0.0, 0.0, -400.0)
    m = mat_mul(m, translate(0.0, 0.0, (85 - abs(tilt)) * 3.5))
    m = mat_mul(m, rotate(tilt, "x"))
    m = mat_mul(m, rotate(turn, "y"))
    m = mat_mul(m, rotate(-90.0, "x"))
    return m


def draw_model(r, proj, view, obj_path):
    """Draws the table model the way the game's pool table does."""
    verts, groups, mats = read_obj(obj_path)
    verts, drop = fit_like_game(verts)
    m = mat_mul(view, mat_mul(translate(0.0, 0.0, -drop), scale(MODEL_STRETCH, 1.0, 1.0)))
    # Normals go through the inverse transpose of the modelview, not renormalised (as in GL).
    nm = mat_mul(view, scale(1.0 / MODEL_STRETCH, 1.0, 1.0))
    eye = [apply(m, v) for v in verts]
    scr = [r.project(proj, e) for e in eye]
    for matname, tris in groups:
        mat = mats.get(matname) or {"Ka": (0.2,) * 3, "Kd": (0.8,) * 3, "Ks": (0.0,) * 3, "shin": 65.0}
        normals = smooth_normals(verts, tris)
        for t, (a, b, c) in enumerate(tris):
            cols = []
            for k in range(3):
                n = normals[t][k]
                ne = apply(nm, n, 0.0)
                cols.append(tuple(light(mat, ne)))
            r.triangle(scr[a], scr[b], scr[c], cols[0], cols[1], cols[2])
    return drop


def sphere_mesh(radius, slices, stacks):
    """gluSphere's vertices: (position, normal, (s, t)) rows from the +z pole down."""
    rows = []
    for j in range(stacks + 1):
        phi = PI * j / stacks
        row = []
        for i in range(slices + 1):
            th = 2.0 * PI * i / slices
            n = (sin(th) * sin(phi), cos(th) * sin(phi), cos(phi))
            row.append(((n[0] * radius, n[1] * radius, n[2] * radius), n, (1.0 - i / slices, 1.0 - j / stacks)))
        rows.append(row)
    return rows


def draw_ball(r, proj, m, texture, lit_material=None, slices=20, stacks=16, shaded=False):
    """A ball of the game's radius at the origin of m: textured (decal, unlit, as in the
    game; or shaded by the headlight when shaded is set) or lit with a material."""
    rows = sphere_mesh(BALL_RADIUS, slices, stacks)
    tw, th, pix = texture if texture else (0, 0, None)

    def shade(attr):
        u, v = attr[0], attr[1]
        x = int(math.floor(u * tw)) % tw
        y = min(th - 1, max(0, int(math.floor(v * th))))
        o = (y * tw + x) * 3
        c = (pix[o] / 255.0, pix[o + 1] / 255.0, pix[o + 2] / 255.0)
        if not shaded:
            return c
        nz = attr[4] / math.sqrt(attr[2] ** 2 + attr[3] ** 2 + attr[4] ** 2)
        d = 0.28 + 0.72 * max(0.0, nz)
        sp = 0.55 * max(0.0, nz) ** 40
        return (clamp(c[0] * d + sp), clamp(c[1] * d + sp), clamp(c[2] * d + sp))

    for j in range(len(rows) - 1):
        for i in range(len(rows[j]) - 1):
            quad = [rows[j][i], rows[j + 1][i], rows[j + 1][i + 1], rows[j][i + 1]]
            pts = []
            for (p, n, st) in quad:
                e = apply(m, p)
                s = r.project(proj, e)
                if texture:
                    ne = apply(m, n, 0.0)
                    pts.append((s, (st[0], st[1], ne[0], ne[1], ne[2])))
                else:
                    ne = apply(m, n, 0.0)
                    pts.append((s, tuple(light(lit_material, ne))))
            for a, b, c in ((0, 2, 1), (0, 3, 2)):
                if texture:
                    r.triangle(pts[a][0], pts[b][0], pts[c][0], pts[a][1], pts[b][1], pts[c][1], shade, True)
                else:
                    r.triangle(pts[a][0], pts[b][0], pts[c][0], pts[a][1], pts[b][1], pts[c][1])


# The rack's spacing of rows and columns, table units.
RACK_STEP = RACK_HALF_STEP * 2.0


def rack_positions():
    """Ball centres on the standard table, in the rack's frame (origin at the felt's corner)."""
    maxx = TABLE_WIDTH * FELT_SHARE - BALL_RADIUS
    maxy = TABLE_LENGTH * FELT_SHARE - BALL_RADIUS
    quarter = maxx / 4.0
    eighth = maxy / 8.0
    pos = {0: (2.0 * quarter, 2.0 * eighth)}
    for n, (row, col) in RACK_PLACES.items():
        pos[n] = (2.0 * quarter + col * RACK_STEP, maxy - 2.0 * eighth + row * RACK_STEP)
    return pos

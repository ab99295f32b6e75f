"""The pool table model: felt, cushions, wooden rails, six pockets, legs.

Built in the game's final units: z is up, y runs along the table, the felt (the
plane the balls rest on) is designed at z = 0 and the highest point (the pocket
plates and the sights on the rails) 1.65 above it. The game stretches the model
by 1.07 across the table when drawing, so the shapes are designed as they will
be seen, and x is divided by 1.07 when the file is written: round pockets stay
round on screen. On writing, z is shifted so that the box is centred on the
origin, and the outer ends of the rails lie exactly at y = -55.1 and 55.1; so
fitting the model into the unit box and scaling it by 55.1 changes nothing.

Every face is wound counter-clockwise seen from outside: each is given a
direction that points out of the solid, and its corners are ordered to match.
Positions are shared between faces that should look smooth and kept apart at
creases, because the game averages normals per position.
"""

import math

from artmath import PI, sin, cos, acos
from artmeasures import MODEL_SCALE, MODEL_STRETCH

STRETCH = MODEL_STRETCH  # the game's stretch across the table
XN, YN = 22.08, 44.16  # cushion noses, as seen (before dividing x by the stretch)
CUSHION = 1.9         # cushion depth from nose to rail
XC, YC = XN + CUSHION, YN + CUSHION
YO = MODEL_SCALE      # outer end of the rails: the game's scale, so fitting keeps it
RAIL = YO - YC        # rail width, equal on sides and ends
XO = XC + RAIL
TOP = 1.65            # highest point: plates and sights
RAIL_TOP = 1.61       # wooden rail top
ROUND = 1.4           # radius of the rail's rounded outer edge
PLAN_R = 3.0          # corner radius of the table's outline seen from above
XB, YB, RB = XO - ROUND, YO - ROUND, PLAN_R - ROUND  # outline of the rail's flat top
ARC_STEPS = 8         # segments per quarter circle of the outline

CORNER_C = (XN + 1.0, YN + 1.0)   # corner pocket centre
CORNER_R = 2.5
CORNER_JAW = 3.6                  # cushion noses end this far from the corner
MIDDLE_C = (XN + 1.3, 0.0)        # middle pocket centre
MIDDLE_R = 2.6
MIDDLE_JAW_NOSE = 3.0             # half mouth at the cushion noses
MIDDLE_JAW_BACK = 2.75            # half mouth at the rail
POCKET_DEPTH = -3.5
PLATE_W = 0.8                     # width of the metal pocket plates
FLOOR = -29.5                     # bottom of the legs
UNDERSIDE = -8.1

# Cushion cross-section, (distance out from the nose, height), from the felt up.
CUSHION_PROFILE = [(0.85, 0.0), (0.18, 1.0), (0.0, 1.30), (0.07, 1.46), (0.35, 1.54), (CUSHION, RAIL_TOP)]


class Mesh:
    """Positions and named groups of triangles, each group with one material."""

    def __init__(self):
        self.verts = []
        self.groups = []      # (name, material, [triangles])
        self.current = None

    def group(self, name, material):
        for g in self.groups:
            if g[0] == name:
                self.current = g
                return
        self.current = (name, material, [])
        self.groups.append(self.current)

    def v(self, p):
        self.verts.append((float(p[0]), float(p[1]), float(p[2])))
        return len(self.verts) - 1

    def tri(self, a, b, c, out):
        """Adds triangle a b c, turned so that its normal points along out."""
        pa, pb, pc = self.verts[a], self.verts[b], self.verts[c]
        u = (pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2])
        w = (pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2])
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        if n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0.0:
            b, c = c, b
        self.current[2].append((a, b, c))

    def quad(self, a, b, c, d, out):
        """Adds the quad a b c d (corners in order around it) as two triangles."""
        self.tri(a, b, c, out)
        self.tri(a, c, d, out)

    def triangle_count(self):
        return sum(len(g[2]) for g in self.groups)


# ---------------------------------------------------------------- plan shapes

def ear_clip(poly):
    """Triangles (index triples into poly) of a simple polygon given counter-clockwise."""
    idx = list(range(len(poly)))
    tris = []

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    def inside(p, a, b, c):
        return cross(a, b, p) >= 0 and cross(b, c, p) >= 0 and cross(c, a, p) >= 0

    guard = 0
    while len(idx) > 3:
        guard += 1
        if guard > 100000:
            raise RuntimeError("ear clipping failed")
        n = len(idx)
        best = None
        for k in range(n):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % n]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if cross(a, b, c) <= 1e-12:
                continue
            if any(inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            # Prefer the ear with the largest smallest angle: fewer slivers.
            q = _min_angle_cos(a, b, c)
            if best is None or q < best[0]:
                best = (q, k)
        if best is None:
            raise RuntimeError("no ear found")
        k = best[1]
        n = len(idx)
        tris.append((idx[k - 1], idx[k], idx[(k + 1) % n]))
        del idx[k]
    tris.append(tuple(idx))
    return tris


def _min_angle_cos(a, b, c):
    worst = -1.0
    for p, q, r in ((a, b, c), (b, c, a), (c, a, b)):
        ux, uy = q[0] - p[0], q[1] - p[1]
        wx, wy = r[0] - p[0], r[1] - p[1]
        cosv = (ux * wx + uy * wy) / math.sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy))
        worst = max(worst, cosv)
    return worst


def signed_area(poly):
    s = 0.0
    for i in range(len(poly)):
        x0, y0 = poly[i - 1]
        x1, y1 = poly[i]
        s += x0 * y1 - x1 * y0
    return s / 2.0


def circle_arc(c, r, a0, a1, step_deg=7.5):
    """Points on a circle from angle a0 to a1 (degrees), both ends included."""
    n = max(2, int(math.ceil(abs(a1 - a0) / step_deg)))
    return [(c[0] + r * cos((a0 + (a1 - a0) * i / n) * PI / 180.0),
             c[1] + r * sin((a0 + (a1 - a0) * i / n) * PI / 180.0)) for i in range(n + 1)]


def deg_acos(v):
    return acos(v) * 180.0 / PI


# Angles where the pocket circles cross the rail's inner edges.
CORNER_A = deg_acos((XC - CORNER_C[0]) / CORNER_R)     # on x = XC: angle -CORNER_A
MIDDLE_A = deg_acos((XC - MIDDLE_C[0]) / MIDDLE_R)     # on x = XC: angles +-MIDDLE_A


def outline(o):
    """The rounded-rectangle outline offset o outward from the rail's flat top, counter-clockwise.

    Starts at (x, 0) on the +x side and includes the points on the axes, where
    the quarter pieces of the rail top meet.
    """
    pts = []
    x, y, r = XB + o, YB + o, RB + o
    corners = [((XB - RB, YB - RB), 0), ((-(XB - RB), YB - RB), 90),
               ((-(XB - RB), -(YB - RB)), 180), ((XB - RB, -(YB - RB)), 270)]
    axis = [(x, 0.0), (0.0, y), (-x, 0.0), (0.0, -y)]
    for q in range(4):
        pts.append(axis[q])
        (cx, cy), a0 = corners[q]
        for i in range(ARC_STEPS + 1):
            a = (a0 + 90.0 * i / ARC_STEPS) * PI / 180.0
            pts.append((cx + r * cos(a), cy + r * sin(a)))
    return pts


def felt_quarter():
    """The felt of the quadrant x >= 0, y >= 0, counter-clockwise, with the pocket notches."""
    poly = [(0.0, 0.0)]
    poly += circle_arc(MIDDLE_C, MIDDLE_R, 180.0, MIDDLE_A)
    poly += circle_arc(CORNER_C, CORNER_R, 360.0 - CORNER_A, 90.0 + CORNER_A)
    poly += [(0.0, YC)]
    return poly


def side_rail_quarter():
    """The flat rail top beside the quadrant's long cushion, counter-clockwise."""
    ring = outline(0.0)
    poly = ring[0:1 + ARC_STEPS // 2 + 1]          # (XB, 0) up to the corner arc's middle
    poly += circle_arc(CORNER_C, CORNER_R, 45.0, -CORNER_A)
    poly += circle_arc(MIDDLE_C, MIDDLE_R, MIDDLE_A, 0.0)
    return poly


def end_rail_half():
    """The flat rail top of the quadrant's half of the end rail, counter-clockwise."""
    ring = outline(0.0)
    poly = ring[1 + ARC_STEPS // 2:ARC_STEPS + 3]  # corner arc middle on to (0, YB)
    poly += [(0.0, YC)]
    poly += circle_arc(CORNER_C, CORNER_R, 90.0 + CORNER_A, 45.0)
    return poly


# ---------------------------------------------------------------- builders

def add_plan(mesh, poly, z, up, sx, sy):
    """A flat polygon at height z facing up (or down), mirrored by sx, sy."""
    if signed_area(poly) < 0:
        poly = poly[::-1]
    idx = [mesh.v((sx * x, sy * y, z)) for (x, y) in poly]
    for a, b, c in ear_clip(poly):
        mesh.tri(idx[a], idx[b], idx[c], (0.0, 0.0, 1.0 if up else -1.0))


def add_wall(mesh, pts, z0, z1, out_dir, sx, sy):
    """Vertical wall along a plan polyline from height z0 to z1, facing out_dir (plan vector)."""
    lo = [mesh.v((sx * x, sy * y, z0)) for (x, y) in pts]
    hi = [mesh.v((sx * x, sy * y, z1)) for (x, y) in pts]
    for i in range(len(pts) - 1):
        mesh.quad(lo[i], lo[i + 1], hi[i + 1], hi[i], (sx * out_dir[0], sy * out_dir[1], 0.0))


def add_cushion(mesh, along_start, along_end, side, sx, sy, cap_start=True):
    """One cushion: its profile swept along a rail, cut at the jaws.

    side 'x': the nose runs along x = XN, the cushion runs in y; side 'y': along
    y = YN, running in x. along_start(d) and along_end(d) give where the cushion
    ends at distance d behind the nose; cap_start False leaves the start open
    (the seam where the two halves of an end cushion meet).
    """
    def place(d, z, a):
        if side == "x":
            return (sx * (XN + d), sy * a, z)
        return (sx * a, sy * (YN + d), z)

    def outward(dd, dz):
        # Left normal of the profile direction, in the plan/height frame.
        nd, nz = -dz, dd
        if side == "x":
            return (sx * nd, 0.0, nz)
        return (0.0, sy * nd, nz)

    prof = CUSHION_PROFILE
    a_idx = [mesh.v(place(d, z, along_start(d))) for (d, z) in prof]
    b_idx = [mesh.v(place(d, z, along_end(d))) for (d, z) in prof]
    for i in range(len(prof) - 1):
        dd = prof[i + 1][0] - prof[i][0]
        dz = prof[i + 1][1] - prof[i][1]
        mesh.quad(a_idx[i], b_idx[i], b_idx[i + 1], a_idx[i + 1], outward(dd, dz))
    # Jaw faces: the cross-section closed down the rail to the felt.
    for along, sign, capped in ((along_start, -1.0, cap_start), (along_end, 1.0, True)):
        if not capped:
            continue
        pts = [place(d, z, along(d)) for (d, z) in prof] + [place(CUSHION, 0.0, along(CUSHION))]
        idx = [mesh.v(p) for p in pts]
        base = idx[-1]
        if side == "x":
            out = (0.0, sy * sign, 0.0)
        else:
            out = (sx * sign, 0.0, 0.0)
        for i in range(len(idx) - 2):
            mesh.tri(base, idx[i], idx[i + 1], out)


def build_quadrant(mesh, sx, sy):
    """Felt, cushions, rail tops, rail inner faces, pockets and plates of one quadrant."""
    mesh.group("felt", "felt")
    add_plan(mesh, felt_quarter(), 0.0, True, sx, sy)

    mesh.group("rails", "wood")
    add_plan(mesh, side_rail_quarter(), RAIL_TOP, True, sx, sy)
    add_plan(mesh, end_rail_half(), RAIL_TOP, True, sx, sy)

    mesh.group("cushions", "cushion")
    # Side cushion from the middle pocket's jaw to the corner pocket's jaw.
    add_cushion(mesh,
                lambda d: MIDDLE_JAW_NOSE + (MIDDLE_JAW_BACK - MIDDLE_JAW_NOSE) * d / CUSHION,
                lambda d: YN - CORNER_JAW + d,
                "x", sx, sy)
    # Half of the end cushion, from the table's middle line to the corner's jaw.
    add_cushion(mesh, lambda d: 0.0, lambda d: XN - CORNER_JAW + d, "y", sx, sy, cap_start=False)
    # Rail faces in the pocket throats (behind the cushions elsewhere), felt-covered.
    add_wall(mesh, [(XC, MIDDLE_C[1] + MIDDLE_R * sin(MIDDLE_A * PI / 180.0)),
                    (XC, CORNER_C[1] - CORNER_R * sin(CORNER_A * PI / 180.0))],
             0.0, RAIL_TOP, (-1.0, 0.0), sx, sy)
    add_wall(mesh, [(0.0, YC), (CORNER_C[0] - CORNER_R * sin(CORNER_A * PI / 180.0), YC)],
             0.0, RAIL_TOP, (0.0, -1.0), sx, sy)

    mesh.group("pockets", "pocket")
    add_pocket(mesh, CORNER_C, CORNER_R, -CORNER_A, 90.0 + CORNER_A, 90.0 + CORNER_A, 360.0 - CORNER_A,
               0.0, 360.0, sx, sy)
    add_pocket(mesh, MIDDLE_C, MIDDLE_R, 0.0, MIDDLE_A, MIDDLE_A, 180.0, 0.0, 180.0, sx, sy)

    mesh.group("pocket_plates", "brass")
    add_plate(mesh, CORNER_C, CORNER_R, -CORNER_A, 90.0 + CORNER_A, sx, sy)
    add_plate(mesh, MIDDLE_C, MIDDLE_R, 0.0, MIDDLE_A, sx, sy, open_start=True)

    mesh.group("sights", "pearl")
    for k in (1, 2, 3):
        add_sight(mesh, (XC + XB) / 2.0, YN * k / 4.0, "x", sx, sy)
    add_sight(mesh, XN * 2.0 / 4.0, (YC + YB) / 2.0, "y", sx, sy)
    if sx > 0:
        add_sight(mesh, 0.0, (YC + YB) / 2.0, "y", 1.0, sy)


def add_pocket(mesh, c, r, rail_a0, rail_a1, felt_a0, felt_a1, bot_a0, bot_a1, sx, sy):
    """A pocket's hole: wall down from the plate (rail side) or the felt, and its bottom."""
    def ring(a0, a1, z0, z1):
        pts = circle_arc(c, r, a0, a1, 7.5)
        lo = [mesh.v((sx * x, sy * y, z0)) for (x, y) in pts]
        hi = [mesh.v((sx * x, sy * y, z1)) for (x, y) in pts]
        for i in range(len(pts) - 1):
            mx = (pts[i][0] + pts[i + 1][0]) / 2.0
            my = (pts[i][1] + pts[i + 1][1]) / 2.0
            mesh.quad(lo[i], lo[i + 1], hi[i + 1], hi[i], (sx * (c[0] - mx), sy * (c[1] - my), 0.0))

    ring(rail_a0, rail_a1, POCKET_DEPTH, TOP)
    ring(felt_a0, felt_a1, POCKET_DEPTH, 0.0)
    # The part of a corner pocket's full circle beyond felt and rail is inside the rail: covered above.
    pts = circle_arc(c, r * 0.999, bot_a0, bot_a1, 7.5)
    centre = mesh.v((sx * c[0], sy * c[1], POCKET_DEPTH))
    idx = [mesh.v((sx * x, sy * y, POCKET_DEPTH)) for (x, y) in pts]
    for i in range(len(idx) - 1):
        mesh.tri(centre, idx[i], idx[i + 1], (0.0, 0.0, 1.0))


def add_plate(mesh, c, r, a0, a1, sx, sy, open_start=False):
    """A metal plate around a pocket's rail side: a flat ring sector standing 0.04 proud of the wood."""
    r2 = r + PLATE_W
    inner = circle_arc(c, r, a0, a1, 5.0)
    outer = circle_arc(c, r2, a0, a1, 5.0)
    ti = [mesh.v((sx * x, sy * y, TOP)) for (x, y) in inner]
    to = [mesh.v((sx * x, sy * y, TOP)) for (x, y) in outer]
    for i in range(len(inner) - 1):
        mesh.quad(ti[i], ti[i + 1], to[i + 1], to[i], (0.0, 0.0, 1.0))
    # Outer rim, rounded by sharing positions with a bevel row slightly lower and outside.
    bo = [mesh.v((sx * (c[0] + (x - c[0]) * (r2 + 0.03) / r2), sy * (c[1] + (y - c[1]) * (r2 + 0.03) / r2),
                  RAIL_TOP)) for (x, y) in outer]
    for i in range(len(outer) - 1):
        mx = (outer[i][0] + outer[i + 1][0]) / 2.0 - c[0]
        my = (outer[i][1] + outer[i + 1][1]) / 2.0 - c[1]
        mesh.quad(to[i], to[i + 1], bo[i + 1], bo[i], (sx * mx, sy * my, 0.5))
    # Ends of the sector.
    ends = [(len(inner) - 1, 1.0)] if open_start else [(0, -1.0), (len(inner) - 1, 1.0)]
    for k, sign in ends:
        a = (a0 if k == 0 else a1) * PI / 180.0
        tangent = (-sin(a) * sign, cos(a) * sign)
        p = [inner[k], outer[k]]
        lo = [mesh.v((sx * x, sy * y, RAIL_TOP)) for (x, y) in p]
        hi = [mesh.v((sx * x, sy * y, TOP)) for (x, y) in p]
        mesh.quad(lo[0], lo[1], hi[1], hi[0], (sx * tangent[0], sy * tangent[1], 0.0))


def add_sight(mesh, x, y, side, sx, sy):
    """A pearl diamond inlaid in the rail top, its long axis across the rail."""
    long_half, short_half = 0.75, 0.36
    if side == "x":
        pts = [(x - long_half, y), (x, y - short_half), (x + long_half, y), (x, y + short_half)]
    else:
        pts = [(x, y - long_half), (x + short_half, y), (x, y + long_half), (x - short_half, y)]
    top = [mesh.v((sx * px, sy * py, TOP)) for (px, py) in pts]
    mesh.quad(top[0], top[1], top[2], top[3], (0.0, 0.0, 1.0))
    low = [mesh.v((sx * px, sy * py, RAIL_TOP)) for (px, py) in pts]
    for i in range(4):
        j = (i + 1) % 4
        mx = (pts[i][0] + pts[j][0]) / 2.0 - x
        my = (pts[i][1] + pts[j][1]) / 2.0 - y
        mesh.quad(low[i], low[j], top[j], top[i], (sx * mx, sy * my, 0.0))


# Outer body: profile (offset out from the flat top's outline, height), in smooth runs.
def _rounding():
    pts = []
    for i in range(ARC_STEPS + 1):
        a = 90.0 * i / ARC_STEPS * PI / 180.0
        pts.append((ROUND * sin(a), RAIL_TOP - ROUND + ROUND * cos(a)))
    return pts


BODY_RUNS = [
    ("rails", "wood", _rounding() + [(ROUND, -1.3)]),
    ("apron", "wood_dark", [(ROUND, -1.3), (1.05, -1.65)]),
    ("apron", "wood_dark", [(1.05, -1.65), (1.05, -6.9)]),
    ("apron", "wood_dark", [(1.05, -6.9), (1.4, -7.25)]),
    ("apron", "wood_dark", [(1.4, -7.25), (1.4, -7.8)]),
    ("apron", "wood_dark", [(1.4, -7.8), (1.1, UNDERSIDE)]),
]


def build_body(mesh):
    """The rails' rounded outer edge, the apron and the underside, swept around the outline."""
    ring0 = outline(0.0)
    n = len(ring0)
    # Unit outward plan normals of the outline at each point.
    normals = []
    for (x, y) in ring0:
        if abs(y) <= YB - RB and abs(x) >= XB - 1e-9:
            normals.append((1.0 if x > 0 else -1.0, 0.0))
        elif abs(x) <= XB - RB and abs(y) >= YB - 1e-9:
            normals.append((0.0, 1.0 if y > 0 else -1.0))
        else:
            cx = (XB - RB) * (1.0 if x > 0 else -1.0)
            cy = (YB - RB) * (1.0 if y > 0 else -1.0)
            l = math.sqrt((x - cx) ** 2 + (y - cy) ** 2)
            normals.append(((x - cx) / l, (y - cy) / l))
    for name, material, run in BODY_RUNS:
        mesh.group(name, material)
        rows = []
        for (o, z) in run:
            ring = outline(o)
            rows.append([mesh.v((p[0], p[1], z)) for p in ring])
        for k in range(len(run) - 1):
            do = run[k + 1][0] - run[k][0]
            dz = run[k + 1][1] - run[k][1]
            no, nz = -dz, do   # left normal of the profile direction
            for i in range(n):
                j = (i + 1) % n
                nx = (normals[i][0] + normals[j][0]) * 0.5 * no
                ny = (normals[i][1] + normals[j][1]) * 0.5 * no
                mesh.quad(rows[k][i], rows[k][j], rows[k + 1][j], rows[k + 1][i], (nx, ny, nz))
    # Underside, facing the floor.
    mesh.group("apron", "wood_dark")
    last_o = BODY_RUNS[-1][2][-1][0]
    ring = outline(last_o)
    centre = mesh.v((0.0, 0.0, UNDERSIDE))
    idx = [mesh.v((p[0], p[1], UNDERSIDE)) for p in ring]
    for i in range(n):
        mesh.tri(centre, idx[i], idx[(i + 1) % n], (0.0, 0.0, -1.0))


# Turned legs: runs of (radius, height) from the top down; positions shared within a run.
LEG_RUNS = [
    [(2.3, UNDERSIDE), (2.3, -9.6)],
    [(2.3, -9.6), (1.75, -10.15)],
    [(1.75, -10.15), (1.55, -10.9), (1.58, -11.9), (1.9, -13.3), (2.35, -14.9), (2.5, -16.2),
     (2.4, -17.5), (2.05, -19.3), (1.7, -21.3), (1.45, -23.4), (1.33, -25.2), (1.3, -26.3)],
    [(1.3, -26.3), (1.75, -26.8), (1.95, -27.5), (1.9, -28.3), (1.7, -28.9), (1.55, FLOOR)],
]
LEG_SEGMENTS = 16
LEG_SPOTS = [(XO - 4.2, YO - 5.0), (XO - 4.2, 0.0)]


def build_legs(mesh):
    mesh.group("legs", "wood_dark")
    angles = [2.0 * PI * i / LEG_SEGMENTS for i in range(LEG_SEGMENTS)]
    for (lx, ly) in LEG_SPOTS:
        for sx in (1.0, -1.0):
            for sy in ((1.0, -1.0) if ly != 0.0 else (1.0,)):
                cx, cy = sx * lx, sy * ly
                for run in LEG_RUNS:
                    rows = [[mesh.v((cx + r * cos(a), cy + r * sin(a), z)) for a in angles] for (r, z) in run]
                    for k in range(len(run) - 1):
                        dr = run[k + 1][0] - run[k][0]
                        dz = run[k + 1][1] - run[k][1]
                        nr, nz = -dz, dr
                        for i in range(LEG_SEGMENTS):
                            j = (i + 1) % LEG_SEGMENTS
                            am = (angles[i] + (angles[j] if j else 2.0 * PI)) / 2.0
                            mesh.quad(rows[k][i], rows[k][j], rows[k + 1][j], rows[k + 1][i],
                                      (cos(am) * nr, sin(am) * nr, nz))
                r, z = LEG_RUNS[-1][-1]
                centre = mesh.v((cx, cy, z))
                ring = [mesh.v((cx + r * cos(a), cy + r * sin(a), z)) for a in angles]
                for i in range(LEG_SEGMENTS):
                    mesh.tri(centre, ring[i], ring[(i + 1) % LEG_SEGMENTS], (0.0, 0.0, -1.0))


def build_table():
    """The whole table as a Mesh, in design units (felt at z = 0, x as seen)."""
    mesh = Mesh()
    for sx, sy in ((1.0, 1.0), (-1.0, 1.0), (-1.0, -1.0), (1.0, -1.0)):
        build_quadrant(mesh, sx, sy)
    build_body(mesh)
    build_legs(mesh)
    return mesh


# ---------------------------------------------------------------- files

MATERIALS = [
    # name, Ka, Kd, Ks, Ns (0..1000)
    ("ivory", (1.0, 1.0, 0.97), (0.86, 0.85, 0.80), (0.75, 0.75, 0.72), 700),
    ("felt", (0.30, 0.95, 0.42), (0.10, 0.60, 0.22), (0.0, 0.0, 0.0), 0),
    ("cushion", (0.26, 0.85, 0.37), (0.08, 0.50, 0.18), (0.06, 0.10, 0.06), 40),
    ("wood", (0.85, 0.42, 0.18), (0.44, 0.20, 0.08), (0.24, 0.20, 0.15), 300),
    ("wood_dark", (0.60, 0.28, 0.12), (0.33, 0.14, 0.05), (0.24, 0.19, 0.15), 220),
    ("pocket", (0.04, 0.04, 0.04), (0.03, 0.03, 0.03), (0.10, 0.10, 0.10), 60),
    ("brass", (0.55, 0.45, 0.20), (0.62, 0.50, 0.22), (0.95, 0.88, 0.60), 650),
    ("pearl", (1.0, 1.0, 1.0), (0.92, 0.91, 0.86), (0.85, 0.85, 0.85), 550),
]


def _num(v):
    s = "%.4f" % v
    s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def write_files(mesh, obj_name="pooltable.obj", mtl_name="pooltable.mtl"):
    """(obj text, mtl text) of the mesh in file units."""
    zs = [p[2] for p in mesh.verts]
    shift = -(max(zs) + min(zs)) / 2.0
    lines = []
    lines.append("# Zelbar pool table, made by tools/art/make_art.py; edit the generator, not this file.")
    lines.append("# z up, y along the table; the game stretches x by %s when drawing." % STRETCH)
    lines.append("mtllib " + mtl_name)
    lines.append("# The material in force after the table is drawn lights the cue ball.")
    lines.append("usemtl ivory")
    for (x, y, z) in mesh.verts:
        lines.append("v %s %s %s" % (_num(x / STRETCH), _num(y), _num(z + shift)))
    for name, material, tris in mesh.groups:
        lines.append("g " + name)
        lines.append("usemtl " + material)
        for a, b, c in tris:
            lines.append("f %d %d %d" % (a + 1, b + 1, c + 1))
    obj = "\n".join(lines) + "\n"
    m = ["# Zelbar pool table materials, made by tools/art/make_art.py."]
    for name, ka, kd, ks, ns in MATERIALS:
        m.append("")
        m.append("newmtl " + name)
        m.append("Ka %s %s %s" % tuple(_num(v) for v in ka))
        m.append("Kd %s %s %s" % tuple(_num(v) for v in kd))
        m.append("Ks %s %s %s" % tuple(_num(v) for v in ks))
        m.append("Ns %d" % ns)
    mtl = "\n".join(m) + "\n"
    return obj, mtl

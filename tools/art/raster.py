"""A small drawing surface for the program's pictures.

Shapes are signed distance functions (negative inside) with a bounding box,
so they can be joined, cut, widened into outlines and turned. A canvas
paints a shape in a colour either crisply (one sample at the pixel centre)
or smoothed (4 x 4 samples on edge pixels; the coverage is rounded to
sixteenths so the number of colours stays small). Pixel art is drawn from
rows of characters through a colour key.
"""

import math

INF = float("inf")


class Shape:
    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box  # (x0, y0, x1, y1), may be larger than the shape

    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        return diff(self, other)

    def __and__(self, other):
        return intersect(self, other)

    def grow(self, d):
        """The shape widened by d on every side (shrunk when d < 0)."""
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(x, y) - d, (x0 - d, y0 - d, x1 + d, y1 + d))

    def outline(self, w):
        """A band of width w along the edge, inside and outside."""
        f = self.sdf
        x0, y0, x1, y1 = self.box
        h = w / 2.0
        return Shape(lambda x, y: abs(f(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def moved(self, dx, dy):
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))

    def scaled(self, k, cx=0.0, cy=0.0):
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(cx + (x - cx) / k, cy + (y - cy) / k) * k,
                     (cx + (x0 - cx) * k, cy + (y0 - cy) * k, cx + (x1 - cx) * k, cy + (y1 - cy) * k))

    def rotated(self, degrees, cx, cy):
        """Turned clockwise on the screen (y down) by degrees about (cx, cy)."""
        a = math.radians(degrees)
        c, s = math.cos(a), math.sin(a)
        f = self.sdf
        x0, y0, x1, y1 = self.box
        corners = [(x0, y0), (x1, y0), (x0, y1), (x1, y1)]
        pts = [(cx + (px - cx) * c - (py - cy) * s, cy + (px - cx) * s + (py - cy) * c) for px, py in corners]
        box = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
        return Shape(lambda x, y: f(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c), box)

    def mirrored_x(self, axis):
        f = self.sdf
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(2 * axis - x, y), (2 * axis - x1, y0, 2 * axis - x0, y1))


def union(*shapes):
    fs = [s.sdf for s in shapes]
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
           max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return Shape(lambda x, y: min(f(x, y) for f in fs), box)


def diff(a, b):
    fa, fb = a.sdf, b.sdf
    return Shape(lambda x, y: max(fa(x, y), -fb(x, y)), a.box)


def intersect(a, b):
    fa, fb = a.sdf, b.sdf
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(fa(x, y), fb(x, y)), box)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r_out, r_in):
    """The band between two circles about (cx, cy)."""
    return circle(cx, cy, r_out) - circle(cx, cy, r_in)


def ellipse(cx, cy, rx, ry):
    # Distance scaled by the smaller radius: exact enough for drawing.
    k = min(rx, ry)

    def f(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(u, v) - 1.0) * k
    return Shape(f, (cx - rx, cy - ry, cx + rx, cy + ry))


def rect(x0, y0, x1, y1, r=0.0):
    """The rectangle from (x0, y0) to (x1, y1) with corners rounded by r."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = abs(x1 - x0) / 2.0 - r, abs(y1 - y0) / 2.0 - r

    def f(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        out = math.hypot(max(dx, 0.0), max(dy, 0.0))
        return out + min(max(dx, dy), 0.0) - r
    return Shape(f, (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1)))


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def polygon(points):
    """A closed polygon, inside by the even-odd rule."""
    pts = list(points)
    n = len(pts)
    edges = [(pts[i][0], pts[i][1], pts[(i + 1) % n][0], pts[(i + 1) % n][1]) for i in range(n)]

    def f(x, y):
        d = INF
        inside = False
        for ax, ay, bx, by in edges:
            d = min(d, _seg_dist(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return Shape(f, (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)))


def stroke(points, width, cap="round"):
    """A polyline of the given width with round joins; caps round or butt."""
    pts = list(points)
    h = width / 2.0
    segs = [(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]) for i in range(len(pts) - 1)]
    last = len(segs) - 1

    def f(x, y):
        d = INF
        for i, (ax, ay, bx, by) in enumerate(segs):
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else ((x - ax) * dx + (y - ay) * dy) / ll
            if cap == "butt" and ((i == 0 and t < 0.0) or (i == last and t > 1.0)):
                # Beyond a flat end: only the distance across the end line counts.
                ex, ey = (ax, ay) if t < 0.0 else (bx, by)
                length = math.sqrt(ll)
                along = abs(t) * length if t < 0.0 else (t - 1.0) * length
                across = abs((x - ex) * dy - (y - ey) * dx) / length if length else 0.0
                d = min(d, max(along, across - h) + h)
                continue
            t = max(0.0, min(1.0, t))
            d = min(d, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return d - h
    box = (min(p[0] for p in pts) - h, min(p[1] for p in pts) - h, max(p[0] for p in pts) + h, max(p[1] for p in pts) + h)
    return Shape(f, box)


def arc_points(cx, cy, r, a0, a1, steps=24):
    """Points of a circular arc from angle a0 to a1 (degrees, clockwise on screen from +x)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def regular(cx, cy, r, n, start=-90.0):
    return [(cx + r * math.cos(math.radians(start + 360.0 * i / n)),
             cy + r * math.sin(math.radians(start + 360.0 * i / n))) for i in range(n)]


def star(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90.0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def _blend(dst, colour, k):
    """Paints colour with coverage k (0..1) over dst (r, g, b, a with a 0..1)."""
    r, g, b = colour[:3]
    if dst is None or dst[3] == 0.0:
        return (r, g, b, k)
    dr, dg, db, da = dst
    a = k + da * (1.0 - k)
    return ((r * k + dr * da * (1.0 - k)) / a, (g * k + dg * da * (1.0 - k)) / a,
            (b * k + db * da * (1.0 - k)) / a, a)


class Canvas:
    SUB = 4

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        bg = None if background is None else tuple(background[:3]) + (1.0,)
        self.px = [[bg for _ in range(width)] for _ in range(height)]

    def paint(self, shape, colour, smooth=True):
        x0, y0, x1, y1 = shape.box
        xa, xb = max(0, int(math.floor(x0)) - 1), min(self.width, int(math.ceil(x1)) + 1)
        ya, yb = max(0, int(math.floor(y0)) - 1), min(self.height, int(math.ceil(y1)) + 1)
        f = shape.sdf
        n = self.SUB
        for y in range(ya, yb):
            row = self.px[y]
            for x in range(xa, xb):
                d = f(x + 0.5, y + 0.5)
                if not smooth:
                    if d <= 0.0:
                        row[x] = _blend(row[x], colour, 1.0)
                    continue
                if d >= 0.75:
                    continue
                if d <= -0.75:
                    k = 1.0
                else:
                    hits = 0
                    for sy in range(n):
                        for sx in range(n):
                            if f(x + (sx + 0.5) / n, y + (sy + 0.5) / n) <= 0.0:
                                hits += 1
                    k = hits / float(n * n)
                if k > 0.0:
                    row[x] = _blend(row[x], colour, k)

    def fill(self, colour):
        self.paint(rect(0, 0, self.width, self.height), colour, smooth=False)

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = tuple(colour[:3]) + (1.0,)

    def box(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1, y0..y1 (inclusive)."""
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.px[y][x] = tuple(colour[:3]) + (1.0,)

    def frame(self, x0, y0, x1, y1, colour):
        self.box(x0, y0, x1, y0, colour)
        self.box(x0, y1, x1, y1, colour)
        self.box(x0, y0, x0, y1, colour)
        self.box(x1, y0, x1, y1, colour)

    def art(self, x, y, rows, key):
        """Pixel art: each character of rows is looked up in key (missing or
        None: left as it is)."""
        for j, line in enumerate(rows):
            for i, ch in enumerate(line):
                c = key.get(ch)
                if c is not None:
                    self.set(x + i, y + j, c)

    def rows(self, alpha_threshold=None):
        """The pixels as (r, g, b, a) tuples. With a threshold, alpha becomes
        0 or 255 (a one-bit mask); transparent pixels become (0, 0, 0, 0)."""
        out = []
        for row in self.px:
            line = []
            for p in row:
                if p is None or p[3] == 0.0:
                    line.append((0, 0, 0, 0))
                    continue
                r, g, b, a = (int(round(p[0])), int(round(p[1])), int(round(p[2])), p[3])
                if alpha_threshold is not None:
                    line.append((r, g, b, 255) if a >= alpha_threshold else (0, 0, 0, 0))
                else:
                    line.append((r, g, b, int(round(a * 255))))
            out.append(line)
        return out

    def opaque_rows(self):
        for row in self.px:
            for p in row:
                if p is None or p[3] < 0.999:
                    raise ValueError("an opaque picture has a transparent pixel")
        return self.rows()

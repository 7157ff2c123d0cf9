"""The action icons (32 x 32 and 16 x 16) and the car marker (32 x 32).

Each icon is drawn once on a 32-unit grid and rendered at both sizes:
bright fills, a dark outline around every part, smoothed inside, with a
one-bit mask at the edge. Strokes keep at least a pixel at the small size.
"""

from raster import Canvas, arc_points, circle, polygon, rect, ring, stroke, union

OUTLINE = (36, 36, 36)
WHITE = (255, 255, 255)
BLACK = (20, 20, 20)
RED = (222, 40, 40)
DARK_RED = (150, 20, 20)
GREEN = (44, 168, 64)
DARK_GREEN = (20, 110, 40)
BLUE = (40, 100, 212)
SKY = (168, 212, 250)
YELLOW = (250, 212, 48)
ORANGE = (240, 140, 30)
BROWN = (150, 92, 44)
GREY = (140, 140, 150)
LIGHT = (222, 222, 226)
MAP = (214, 236, 186)
MAP_DARK = (178, 212, 150)
ROAD = (250, 246, 230)
TITLE = (40, 80, 180)


class Pen:
    """Draws on an n x n icon with coordinates of the 32 grid."""

    def __init__(self, n):
        self.n = n
        self.k = n / 32.0
        self.c = Canvas(n, n)
        self.ow = 1.0 if n >= 32 else 0.8

    def sized(self, shape):
        return shape if self.k == 1.0 else shape.scaled(self.k)

    def fill(self, shape, colour, outline=OUTLINE):
        s = self.sized(shape)
        if outline is not None:
            self.c.paint(s.grow(self.ow), outline)
        self.c.paint(s, colour)

    def line(self, points, width, colour, outline=OUTLINE, cap="round"):
        self.fill(stroke(points, self.w(width), cap), colour, outline)

    def w(self, width, least=1.2):
        """A stroke width of the 32 grid, at least `least` pixels."""
        return max(width, least / self.k)

    @property
    def small(self):
        return self.n < 32


# Parts.

def flag(p, x, y, h, chequered):
    """A flag on a pole: pole foot at (x, y + h), cloth to the right."""
    p.line([(x, y + h), (x, y)], 2.2, BROWN, cap="butt")
    fw, fh = h * 0.75, h * 0.48
    cloth = polygon([(x + 1, y), (x + 1 + fw, y + fh * 0.15), (x + 1 + fw, y + fh * 1.05), (x + 1, y + fh)])
    if not chequered:
        p.fill(cloth, GREEN)
        return
    p.fill(cloth, WHITE)
    cells = 4 if not p.small else 2
    for j in range(cells):
        for i in range(cells):
            if (i + j) % 2 == 0:
                continue
            x0, x1 = x + 1 + fw * i / cells, x + 1 + fw * (i + 1) / cells
            # The cloth is slanted a little; cells follow it.
            sl0, sl1 = fh * 0.15 * i / cells, fh * 0.15 * (i + 1) / cells
            y0 = y + fh * j / cells * 0.95
            y1 = y + fh * (j + 1) / cells * 0.95
            p.fill(polygon([(x0, y0 + sl0), (x1, y0 + sl1), (x1, y1 + sl1), (x0, y1 + sl0)]), BLACK, None)


def ribbon(p, x, y, w, h, colour=RED):
    """A bookmark ribbon with a notch at its foot."""
    p.fill(polygon([(x, y), (x + w, y), (x + w, y + h), (x + w / 2.0, y + h - w * 0.45), (x, y + h)]), colour)


def question(p, cx, cy, r):
    p.fill(circle(cx, cy, r), BLUE)
    k = r / 10.0
    hook = arc_points(cx, cy - 3.0 * k, 3.6 * k, 200, 420, 12) + [(cx, cy + 1.8 * k)]
    p.line(hook, 3.0 * k, WHITE, outline=None)
    p.fill(circle(cx, cy + 6.2 * k, p.w(1.8 * k, 0.9)), WHITE, None)


def map_sheet(p, x0, y0, x1, y1):
    """A folded map: three panels and a road across them."""
    w = (x1 - x0) / 3.0
    d = (y1 - y0) * 0.1
    panels = [
        polygon([(x0, y0 + d), (x0 + w, y0), (x0 + w, y1 - d), (x0, y1)]),
        polygon([(x0 + w, y0), (x0 + 2 * w, y0 + d), (x0 + 2 * w, y1), (x0 + w, y1 - d)]),
        polygon([(x0 + 2 * w, y0 + d), (x1, y0), (x1, y1 - d), (x0 + 2 * w, y1)]),
    ]
    p.fill(union(*panels), MAP)
    p.fill(panels[1], MAP_DARK, None)
    p.line([(x0 + 2, y1 - 5), (x0 + w, y1 - 7), (x0 + 2 * w, y0 + 6), (x1 - 2, y0 + 5)], 2.4, ORANGE, outline=None)


def map_frame(p):
    """A square of map with two roads, as the view shows it."""
    p.fill(rect(3, 3, 29, 29, 2), MAP)
    p.line([(3, 20), (29, 12)], 3.0, ROAD, outline=None, cap="butt")
    p.line([(12, 3), (17, 29)], 3.0, ROAD, outline=None, cap="butt")


def gps_arrow(p, cx, cy, size):
    """The position arrow, pointing up."""
    s = size / 10.0
    p.fill(polygon([(cx, cy - 6 * s), (cx + 5 * s, cy + 5 * s), (cx, cy + 2.5 * s), (cx - 5 * s, cy + 5 * s)]), RED)


def magnifier(p, plus):
    p.line([(20, 20), (28.5, 28.5)], 5.0, BROWN)
    p.fill(circle(13, 13, 10), GREY)
    p.fill(circle(13, 13, 7.4), SKY)
    bar = p.w(3.0, 1.6)
    p.line([(8.5, 13), (17.5, 13)], bar, BLACK, outline=None, cap="butt")
    if plus:
        p.line([(13, 8.5), (13, 17.5)], bar, BLACK, outline=None, cap="butt")


def gear(p, cx, cy, r):
    teeth = [rect(cx - r * 0.22, cy - r, cx + r * 0.22, cy + r).rotated(45.0 * i, cx, cy) for i in range(4)]
    body = union(circle(cx, cy, r * 0.72), *teeth)
    p.fill(body - circle(cx, cy, r * 0.3), GREY)


def turn_arrow(p, x0, y0, x1, y1, colour=WHITE):
    """A right-turn arrow inside the box."""
    w = x1 - x0
    h = y1 - y0
    p.line([(x0 + w * 0.35, y1 - h * 0.08), (x0 + w * 0.35, y0 + h * 0.45), (x0 + w * 0.62, y0 + h * 0.45)],
           w * 0.16, colour, outline=None)
    p.fill(polygon([(x0 + w * 0.92, y0 + h * 0.45), (x0 + w * 0.6, y0 + h * 0.2), (x0 + w * 0.6, y0 + h * 0.7)]),
           colour, None)


def window(p, x0, y0, x1, y1):
    p.fill(rect(x0, y0, x1, y1), WHITE)
    p.fill(rect(x0, y0, x1, y0 + (y1 - y0) * 0.22), TITLE, None)


# Icons.

def icon_zoom_in(p):
    magnifier(p, True)


def icon_zoom_out(p):
    magnifier(p, False)


def icon_follow_centre(p):
    map_frame(p)
    p.line([(16, 5), (16, 10)], 1.5, BLACK, outline=None, cap="butt")
    p.line([(16, 22), (16, 27)], 1.5, BLACK, outline=None, cap="butt")
    p.line([(5, 16), (10, 16)], 1.5, BLACK, outline=None, cap="butt")
    p.line([(22, 16), (27, 16)], 1.5, BLACK, outline=None, cap="butt")
    gps_arrow(p, 16, 16, 11)


def icon_follow_low(p):
    map_frame(p)
    p.line([(16, 5), (16, 11)], 1.5, BLACK, outline=None, cap="butt")
    gps_arrow(p, 16, 22, 11)


def icon_general_search(p):
    # Binoculars.
    p.fill(rect(10, 6, 22, 14, 2), GREY)
    p.fill(rect(4, 9, 14, 24, 3), BLACK)
    p.fill(rect(18, 9, 28, 24, 3), BLACK)
    p.fill(circle(9, 24, 6), BLACK)
    p.fill(circle(23, 24, 6), BLACK)
    p.fill(circle(9, 24, 3.6), SKY, None)
    p.fill(circle(23, 24, 3.6), SKY, None)


def icon_finish_at_bookmark(p):
    flag(p, 8, 3, 24, True)
    ribbon(p, 19, 16, 9, 13)


def icon_start_at_bookmark(p):
    flag(p, 8, 3, 24, False)
    ribbon(p, 19, 16, 9, 13)


def icon_guidance_setup(p):
    p.fill(rect(2, 2, 24, 24, 3), BLUE)
    turn_arrow(p, 3, 3, 23, 23)
    gear(p, 23, 23, 8)


def icon_cancel_route(p):
    route = [(5, 26), (10, 14), (18, 17), (25, 6)]
    p.line(route, 3.5, BLUE)
    for x, y in (route[0], route[-1]):
        p.fill(circle(x, y, 3), WHITE)
    p.line([(14, 14), (28, 28)], 4.5, RED)
    p.line([(28, 14), (14, 28)], 4.5, RED)


def icon_turn_panel(p):
    p.fill(rect(2, 4, 30, 28, 4), (60, 60, 70))
    turn_arrow(p, 5, 6, 27, 26, YELLOW)


def icon_scale_bar_panel(p):
    p.fill(rect(2, 8, 30, 24, 2), LIGHT)
    p.fill(rect(5, 15, 27, 20), WHITE)
    for i in range(0, 4, 2):
        p.fill(rect(5 + i * 5.5, 15, 5 + (i + 1) * 5.5, 20), BLACK, None)
    for x in (5, 16, 27):
        p.line([(x, 11), (x, 15)], 1.4, BLACK, outline=None, cap="butt")


def icon_main_menu(p):
    p.fill(rect(5, 3, 27, 29, 2), WHITE)
    for y in (9, 15, 21):
        p.line([(9, y), (23, y)], 2.6, BLUE, outline=None)
    p.fill(rect(5, 3, 27, 7, 2), TITLE, None)


def icon_choose_finish(p):
    flag(p, 5, 3, 24, True)
    question(p, 23, 22, 8)


def icon_choose_start(p):
    flag(p, 5, 3, 24, False)
    question(p, 23, 22, 8)


def icon_exit(p):
    p.fill(rect(4, 3, 18, 29), BROWN)
    p.fill(polygon([(4, 3), (14, 7), (14, 31), (4, 29)]), (110, 64, 28))
    p.fill(circle(11.5, 17, 1.2), YELLOW, None)
    p.line([(17, 16), (25, 16)], 4.0, GREEN)
    p.fill(polygon([(30, 16), (23, 9), (23, 23)]), GREEN)


def icon_help(p):
    question(p, 16, 16, 14)


def icon_set_bookmark(p):
    ribbon(p, 6, 3, 14, 25)
    p.line([(24, 6), (24, 18)], 4.0, GREEN)
    p.line([(18, 12), (30, 12)], 4.0, GREEN)


def icon_start_on_map(p):
    map_sheet(p, 2, 10, 30, 30)
    flag(p, 12, 2, 20, False)


def icon_finish_on_map(p):
    map_sheet(p, 2, 10, 30, 30)
    flag(p, 12, 2, 20, True)


def icon_minimize(p):
    window(p, 3, 3, 29, 25)
    p.fill(rect(8, 25, 24, 29), BLACK)
    p.line([(16, 11), (16, 19)], 3.0, GREEN, outline=None)
    p.fill(polygon([(16, 23), (11, 17), (21, 17)]), GREEN, None)


def icon_interface_view(p):
    window(p, 2, 3, 30, 29)
    p.fill(rect(5, 11, 14, 17), SKY)
    p.fill(rect(5, 20, 14, 26), SKY)
    p.fill(rect(17, 11, 27, 26), MAP)


def icon_edit_road_graph(p):
    nodes = [(5, 8), (16, 5), (8, 22), (22, 16), (26, 27)]
    for a, b in ((0, 1), (0, 2), (1, 3), (2, 3), (3, 4), (2, 4)):
        p.line([nodes[a], nodes[b]], 2.0, BLUE, outline=None)
    for x, y in nodes:
        p.fill(circle(x, y, 2.6), RED)
    # Pencil.
    p.line([(29, 3), (18, 14)], 4.5, YELLOW, cap="butt")
    p.fill(polygon([(15.4, 16.6), (18.3, 11.6), (20.4, 13.7)]), BROWN)


def icon_cut_map(p):
    p.fill(rect(3, 3, 29, 22), MAP)
    for i in range(4):
        x = 5 + i * 6
        p.line([(x, 6), (x + 3, 6)], 1.4, BLACK, outline=None, cap="butt")
        p.line([(x, 19), (x + 3, 19)], 1.4, BLACK, outline=None, cap="butt")
    # Scissors.
    p.line([(10, 8), (20, 22)], 2.4, GREY)
    p.line([(22, 8), (12, 22)], 2.4, GREY)
    p.fill(ring(10, 26, 3.8, 1.8), RED)
    p.fill(ring(22, 26, 3.8, 1.8), RED)


def icon_my_routes(p):
    p.fill(polygon([(2, 22), (22, 2), (30, 10), (10, 30)]), YELLOW)
    for i in range(1, 7):
        t = i / 7.0
        x, y = 2 + 20 * t, 22 - 20 * t
        ln = 4.5 if i % 2 == 0 else 2.8
        p.line([(x, y), (x + ln * 0.707, y + ln * 0.707)], 1.3, BLACK, outline=None, cap="butt")
    p.line([(8, 26), (15, 19), (19, 22), (26, 13)], 2.4, RED, outline=None)


def icon_reopen_gps(p):
    # Satellite: body between two panels, turned a little.
    c = (13.0, 11.0)
    panels = union(rect(2, 8, 9.5, 14), rect(16.5, 8, 24, 14)).rotated(-20.0, *c)
    p.fill(panels, BLUE)
    if not p.small:
        for x in (4.5, 7.0, 19.0, 21.5):
            p.fill(rect(x, 8, x + 0.8, 14).rotated(-20.0, *c), SKY, None)
    p.fill(rect(10, 6.5, 16, 15.5, 1).rotated(-20.0, *c), LIGHT)
    # A turning arrow under it.
    pts = arc_points(20, 22, 7.0, 200, 470, 18)
    p.line(pts, 3.2, GREEN)
    ex, ey = pts[-1]
    p.fill(polygon([(ex - 4.5, ey - 4.5), (ex + 4.5, ey - 4.0), (ex + 0.3, ey + 3.5)]), GREEN)


def icon_marker(p):
    """The car seen from above, nose up."""
    p.fill(rect(8, 2, 24, 30, 6), RED)
    p.fill(polygon([(10, 10), (22, 10), (20.5, 14), (11.5, 14)]), (40, 50, 70), None)
    p.fill(polygon([(11.5, 23), (20.5, 23), (22, 26), (10, 26)]), (40, 50, 70), None)
    p.fill(rect(11.5, 14.5, 20.5, 22.5, 1), (236, 72, 64), None)
    for x, y in ((10, 3.2), (22, 3.2)):
        p.fill(circle(x, y + 0.6, 1.3), YELLOW, None)


# Action icons: (large id, small id, words, drawing).
ACTION_ICONS = [
    (404, 417, "zoom-in", icon_zoom_in),
    (403, 416, "zoom-out", icon_zoom_out),
    (392, 420, "follow-centre", icon_follow_centre),
    (393, 418, "general-search", icon_general_search),
    (399, 415, "finish-at-bookmark", icon_finish_at_bookmark),
    (398, 414, "start-at-bookmark", icon_start_at_bookmark),
    (394, 419, "guidance-setup", icon_guidance_setup),
    (388, 407, "cancel-route", icon_cancel_route),
    (386, 409, "turn-panel", icon_turn_panel),
    (387, 408, "scale-bar-panel", icon_scale_bar_panel),
    (391, 411, "main-menu", icon_main_menu),
    (390, 406, "choose-finish", icon_choose_finish),
    (389, 410, "follow-low", icon_follow_low),
    (412, 413, "choose-start", icon_choose_start),
    (400, 423, "exit", icon_exit),
    (401, 424, "help", icon_help),
    (395, 425, "set-bookmark", icon_set_bookmark),
    (396, 422, "start-on-map", icon_start_on_map),
    (397, 421, "finish-on-map", icon_finish_on_map),
    (402, 426, "minimize", icon_minimize),
    (433, 434, "interface-view", icon_interface_view),
    (429, 428, "edit-road-graph", icon_edit_road_graph),
    (430, 431, "cut-map", icon_cut_map),
    (518, 519, "my-routes", icon_my_routes),
    (537, 538, "reopen-gps", icon_reopen_gps),
]

MARKER_ICON = 365


def render(draw, n):
    p = Pen(n)
    draw(p)
    return p.c


def ICONS():
    out = [(MARKER_ICON, "marker-car", render(icon_marker, 32))]
    for large, small, words, draw in ACTION_ICONS:
        out.append((large, "action-" + words + "-32", render(draw, 32)))
        out.append((small, "action-" + words + "-16", render(draw, 16)))
    return out

"""The manoeuvre pictures of the guidance box: a white arrow on the box's
blue, 82 x 82, by picture index 0 straight on, 1 slight right, 2 slight
left, 3 right, 4 left, 5 sharp right, 6 sharp left. Turns show the road
straight ahead faintly."""

import math

from palette import MANOEUVRE_BLUE, WHITE
from raster import Canvas, polygon, stroke, union

SIZE = 82
OUTLINE = (8, 28, 88)
GHOST = (104, 140, 216)
WIDTH = 11.0
HEAD_LENGTH = 17.0
HEAD_HALF = 13.0

# Picture index -> (turn in degrees clockwise from straight up, pivot height,
# arm length, words).
TURNS = [
    (0, None, None, "straight"),
    (45, 46.0, 24.0, "slight-right"),
    (-45, 46.0, 24.0, "slight-left"),
    (90, 42.0, 18.0, "right"),
    (-90, 42.0, 18.0, "left"),
    (135, 24.0, 28.0, "sharp-right"),
    (-135, 24.0, 28.0, "sharp-left"),
]


def arrow(turn, pivot_y, arm):
    cx, bottom = 41.0, 77.0
    if pivot_y is None:
        path = [(cx, bottom), (cx, 5.0 + HEAD_LENGTH)]
        direction = (0.0, -1.0)
    else:
        a = math.radians(turn)
        direction = (math.sin(a), -math.cos(a))
        end = (cx + arm * direction[0], pivot_y + arm * direction[1])
        path = [(cx, bottom), (cx, pivot_y), end]
    ex, ey = path[-1]
    dx, dy = direction
    head = polygon([(ex + dx * HEAD_LENGTH, ey + dy * HEAD_LENGTH),
                    (ex - dy * HEAD_HALF, ey + dx * HEAD_HALF),
                    (ex + dy * HEAD_HALF, ey - dx * HEAD_HALF)])
    body = stroke(path, WIDTH, cap="butt")
    return union(body, head), path


def picture(turn, pivot_y, arm):
    shape, path = arrow(turn, pivot_y, arm)
    # Centre the arrow across the picture.
    x0, _, x1, _ = shape.box
    shift = round(41.0 - (x0 + x1) / 2.0) if pivot_y is not None else 0
    shape = shape.moved(shift, 0)
    c = Canvas(SIZE, SIZE, MANOEUVRE_BLUE)
    if pivot_y is not None:
        ghost = stroke([(41.0 + shift, path[1][1] + 1.0), (41.0 + shift, 6.0)], WIDTH * 0.8, cap="butt")
        c.paint(ghost, GHOST)
    c.paint(shape.grow(2.0), OUTLINE)
    c.paint(shape, WHITE)
    return c


def MANOEUVRES():
    return [(530 + i, "manoeuvre-" + words, picture(turn, pivot, arm))
            for i, (turn, pivot, arm, words) in enumerate(TURNS)]

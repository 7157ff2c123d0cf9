"""The 8 x 8 fill patterns of layer areas (repeated as brushes, so each tile
joins itself seamlessly on every side)."""

from raster import Canvas

WATER_FIELD = (176, 212, 244)
WATER_WAVE = (72, 132, 208)
BRICK = (184, 84, 52)
BRICK_DARK = (140, 56, 36)
MORTAR = (224, 212, 196)
LEAF_FIELD = (188, 228, 164)
CROWN = (56, 140, 60)
CROWN_DARK = (32, 96, 40)
STEM = (120, 88, 48)
SAND_FIELD = (244, 226, 164)
GRAIN = (196, 156, 84)
GRAIN_LIGHT = (252, 242, 204)


def tile(rows, key):
    c = Canvas(8, 8)
    c.art(0, 0, rows, key)
    return c


def water():
    return tile([
        "........",
        ".##.....",
        "#..#...#",
        "....###.",
        "........",
        ".....##.",
        "#...#..#",
        ".###....",
    ], {".": WATER_FIELD, "#": WATER_WAVE})


def bricks():
    return tile([
        "ddddddd#",
        ".......#",
        ".......#",
        "mmmmmmmm",
        "ddd#dddd",
        "...#....",
        "...#....",
        "mmmmmmmm",
    ], {".": BRICK, "d": BRICK_DARK, "#": MORTAR, "m": MORTAR})


def trees():
    return tile([
        ".###....",
        "##+##...",
        "#####...",
        ".###....",
        "..|...#.",
        "....###.",
        ".....|..",
        "........",
    ], {".": LEAF_FIELD, "#": CROWN, "+": CROWN_DARK, "|": STEM})


def sand():
    return tile([
        "...o....",
        "......+.",
        ".+......",
        ".....o..",
        "o.......",
        "...+....",
        "......o.",
        "..o.....",
    ], {".": SAND_FIELD, "o": GRAIN, "+": GRAIN_LIGHT})


def PATTERNS():
    return [
        (157, "pattern-water", water()),
        (158, "pattern-bricks", bricks()),
        (159, "pattern-trees", trees()),
        (160, "pattern-sand", sand()),
    ]

"""The two state pictures of the check lists: a clear box and a ticked one,
13 x 13 on the list's white ground."""

from raster import Canvas

GROUND = (255, 255, 255)
EDGE = (64, 64, 64)
TICK = (0, 0, 0)

BOX = [
    "#############",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#...........#",
    "#############",
]

TICKED = [
    "#############",
    "#...........#",
    "#.........x.#",
    "#........xx.#",
    "#.......xxx.#",
    "#.x....xxx..#",
    "#.xx..xxx...#",
    "#.xxxxxx....#",
    "#..xxxx.....#",
    "#...xx......#",
    "#...........#",
    "#...........#",
    "#############",
]


def picture(rows):
    c = Canvas(13, 13)
    c.art(0, 0, rows, {".": GROUND, "#": EDGE, "x": TICK})
    return c


def CHECKS():
    return [
        (132, "check-clear", picture(BOX)),
        (133, "check-ticked", picture(TICKED)),
    ]

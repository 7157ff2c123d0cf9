"""The point-sign pictures: sign kind k (3..85) is bitmap k + 204.

Most signs are 18 x 20 plates: a coloured field with a darker frame and a
white pictogram, the colour telling the group (blue services and transport,
orange food and drink, green nature and health, brown culture, purple
entertainment, dark blue public offices, yellow education, red fire water
supply, white flags, warnings and medicine). Map symbols (settlements,
centres, small church marks) are smaller. Everything is drawn crisp in the
sixteen colours of the palette.
"""

import math

from palette import (BLACK, BLUE, BROWN, DARK, DARK_BLUE, DARK_GREEN, DARK_RED, GREEN, GREY, KEY,
                     LIGHT, ORANGE, PURPLE, RED, SKY, WHITE, YELLOW)
from raster import Canvas, circle, polygon, rect, stroke
import pixfont

W, H = 18, 20


def plate(fill, border, w=W, h=H):
    c = Canvas(w, h, fill)
    c.frame(0, 0, w - 1, h - 1, border)
    return c


def picto(c, rows, colour=WHITE, x=None, y=None, key=None):
    """Pixel art centred on the plate unless x and y are given: '#' is the
    pictogram colour, '.' is left alone, other letters are palette keys."""
    k = dict(KEY)
    k["#"] = colour
    k["."] = None
    if key:
        k.update(key)
    pw = max(len(r) for r in rows)
    if x is None:
        x = (c.width - pw) // 2
    if y is None:
        y = (c.height - len(rows)) // 2
    c.art(x, y, rows, k)
    return c


def shape(c, s, colour):
    c.paint(s, colour, smooth=False)
    return c


# Groups: field and frame colours.
SERVICE = (BLUE, DARK_BLUE)
FOOD = (ORANGE, BROWN)
NATURE = (GREEN, DARK_GREEN)
CULTURE = (BROWN, DARK)
FUN = (PURPLE, DARK_BLUE)
PUBLIC = (DARK_BLUE, BLACK)
SCHOOL = (YELLOW, BROWN)
FIRE = (RED, DARK_RED)
PLAIN = (WHITE, GREY)
INDUSTRY = (GREY, DARK)

CROSS = [
    "....####....",
    "....####....",
    "....####....",
    "....####....",
    "############",
    "############",
    "############",
    "############",
    "....####....",
    "....####....",
    "....####....",
    "....####....",
]

LETTER_M = [
    "##........##",
    "###......###",
    "####....####",
    "##.##..##.##",
    "##..####..##",
    "##...##...##",
    "##........##",
    "##........##",
    "##........##",
    "##........##",
    "##........##",
]

def flag(c, x, y, chequered):
    """A flag on a pole with its pole's top-left at (x, y), 12 x 15."""
    c.box(x, y, x + 1, y + 14, BLACK)
    c.box(x - 1, y + 14, x + 3, y + 14, BLACK)
    if chequered:
        c.frame(x + 2, y, x + 11, y + 7, BLACK)
        for j in range(6):
            for i in range(8):
                c.set(x + 3 + i, y + 1 + j, BLACK if ((i // 2) + (j // 2)) % 2 else WHITE)
    else:
        rows = [
            "NNNNNNN...",
            "NNNNNNNNN.",
            "NNNNNNNNNN",
            "NNNNNNNNNN",
            "NNNNNNNNN.",
            "NNNNNNNN..",
            "NNNNNNN...",
            "nnn.......",
        ]
        c.art(x + 2, y, rows, {"N": GREEN, "n": DARK_GREEN})


def sign_letter_m():
    return picto(plate(*SERVICE), LETTER_M)


def sign_pharmacy():
    return picto(plate(*NATURE), CROSS)


def sign_red_cross():
    return picto(plate(*PLAIN), CROSS, RED)


def sign_start():
    c = plate(*PLAIN)
    flag(c, 4, 2, False)
    return c


def sign_finish():
    c = plate(*PLAIN)
    flag(c, 4, 2, True)
    return c


def sign_hotel():
    return picto(plate(*SERVICE), [
        "#.............",
        "#.............",
        "#.##..........",
        "#.###.#######.",
        "#.###########.",
        "##############",
        "##############",
        "#............#",
        "#............#",
    ])


DROP = [
    "....##....",
    "....##....",
    "...####...",
    "...####...",
    "..######..",
    "..######..",
    ".########.",
    ".#S######.",
    "##S#######",
    "##S#######",
    "###S######",
    ".###S####.",
    "..######..",
    "...####...",
]


def sign_water():
    return picto(plate(*SERVICE), DROP)


def sign_restaurant():
    return picto(plate(*FOOD), [
        "#.#.#....##.",
        "#.#.#...###.",
        "#.#.#...###.",
        "#.#.#...###.",
        "#####...###.",
        ".###....###.",
        "..#.....###.",
        "..#.....##..",
        "..#......#..",
        "..#......#..",
        "..#......#..",
        "..#......#..",
        ".###....###.",
        ".###....###.",
    ])


def sign_post():
    return picto(plate(*SERVICE), [
        "##############",
        "#b##########b#",
        "##b########b##",
        "###b######b###",
        "####b####b####",
        "#####b##b#####",
        "######bb######",
        "##############",
        "##############",
        "##############",
    ])


CAR_SIDE = [
    "....######....",
    "...#SS#SSS#...",
    "..##SS#SSSS#..",
    "##############",
    "##############",
    "##.##....##.##",
    "..##......##..",
]


def sign_car_wash():
    c = plate(*SERVICE)
    picto(c, ["S...S...S", "S...S...S", ".S...S...", "..S...S.."], x=5, y=3)
    picto(c, CAR_SIDE, y=10, key={"S": SKY})
    return c


def sign_car_service():
    c = plate(*SERVICE)
    head = circle(11.5, 6.5, 3.8) - rect(10.0, 1.0, 13.0, 6.5) - circle(11.5, 6.5, 1.2)
    shape(c, head | stroke([(5.5, 15.5), (10.5, 9.0)], 3.0), WHITE)
    return c


def sign_hospital():
    c = plate(*SERVICE)
    c.box(3, 4, 14, 15, WHITE)
    return picto(c, [
        "...##...",
        "...##...",
        "...##...",
        "########",
        "########",
        "...##...",
        "...##...",
        "...##...",
    ], RED, x=5, y=6)


def sign_fuel():
    return picto(plate(*SERVICE), [
        ".#######....",
        ".#SSSSS#....",
        ".#SSSSS#.#..",
        ".#SSSSS#..#.",
        ".#######..#.",
        ".#######..#.",
        ".#######..#.",
        ".#######.##.",
        ".#######.#..",
        ".#######.#..",
        ".########...",
        ".#######....",
        "#########...",
    ], key={"S": BLUE})


def sign_traffic_police():
    c = plate(*SERVICE)
    c.box(2, 6, 15, 13, WHITE)
    pixfont.draw_centred(c, 9, 7, "ГАИ", DARK_BLUE)
    return c


def sign_rest_area():
    return picto(plate(*NATURE), [
        "....###.......",
        "..#######.....",
        ".#########....",
        "###########...",
        "###########...",
        ".#########....",
        "..#######.....",
        "....TTT.......",
        "....TTT.......",
        "....TTT.......",
        "....TTT.#####.",
        "....TTT.#####.",
        "....TTT.#...#.",
        "..TTTTTTT...#.",
    ], key={"T": BROWN})


def sign_camping():
    return picto(plate(*NATURE), [
        "......#.......",
        "......#.......",
        ".....###......",
        ".....#.#......",
        "....##.##.....",
        "....#...#.....",
        "...##.#.##....",
        "...#..#..#....",
        "..##.###.##...",
        "..#..###..#...",
        ".##.#####.##..",
        ".#..#####..#..",
        "##############",
    ])


def sign_first_aid():
    c = plate(*SERVICE)
    shape(c, circle(9.0, 10.0, 6.6), WHITE)
    return picto(c, [
        "..##..",
        "..##..",
        "######",
        "######",
        "..##..",
        "..##..",
    ], RED, x=6, y=7)


def sign_danger():
    c = plate(*PLAIN)
    tri = polygon([(9.0, 2.0), (17.0, 17.5), (1.0, 17.5)])
    shape(c, tri, RED)
    shape(c, polygon([(9.0, 6.5), (13.8, 15.5), (4.2, 15.5)]), WHITE)
    c.box(8, 8, 9, 12, BLACK)
    c.box(8, 14, 9, 14, BLACK)
    return c


def sign_parking():
    return picto(plate(*SERVICE), [
        "########..",
        "#########.",
        "###...###.",
        "###....###",
        "###....###",
        "###...###.",
        "#########.",
        "########..",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
        "###.......",
    ])


def sign_stop():
    c = Canvas(W, H, WHITE)
    c.frame(0, 0, W - 1, H - 1, GREY)
    octagon = polygon([(6.0, 2.0), (12.0, 2.0), (17.0, 7.0), (17.0, 13.0), (12.0, 18.0), (6.0, 18.0),
                       (1.0, 13.0), (1.0, 7.0)])
    shape(c, octagon, RED)
    pixfont.draw(c, 2, 8, "СТОП", WHITE)
    return c


def sign_no_entry():
    c = plate(*PLAIN)
    shape(c, circle(9.0, 10.0, 7.6), RED)
    c.box(4, 9, 13, 10, WHITE)
    c.box(5, 8, 12, 11, WHITE)
    return c


def sign_start_finish():
    c = plate(WHITE, GREY, 19, 20)
    flag(c, 2, 2, False)
    # The chequered flag behind, pole on the right.
    c.box(15, 2, 16, 16, BLACK)
    c.box(14, 16, 17, 16, BLACK)
    c.frame(8, 2, 14, 8, BLACK)
    for j in range(5):
        for i in range(5):
            c.set(9 + i, 3 + j, BLACK if ((i // 2) + (j // 2)) % 2 else WHITE)
    return c


def sign_checkpoint():
    c = Canvas(9, 9, WHITE)
    shape(c, circle(4.5, 4.5, 4.4), RED)
    shape(c, circle(4.5, 4.5, 2.6), WHITE)
    c.box(3, 3, 5, 5, BLACK)
    return c


def sign_church_2():
    return picto(plate(*CULTURE), [
        "......#.......",
        ".....###......",
        "......#.......",
        ".....###......",
        "....#####.....",
        "...#######....",
        "...#######....",
        "....#####.....",
        "...#######....",
        "...##.#.##....",
        "...##.#.##....",
        ".###########..",
        ".##.##.##.##..",
        ".##.##.##.##..",
        ".###########..",
    ], x=3, y=2)


def sign_church():
    return picto(plate(*CULTURE), [
        "...##...",
        "...##...",
        "########",
        "########",
        "...##...",
        "...##...",
        "...####.",
        "..####..",
        "...##...",
        "...##...",
        "...##...",
        "...##...",
        "...##...",
        "...##...",
    ])


def sign_college():
    return picto(plate(*SCHOOL), [
        "......##......",
        "....######....",
        "..##########..",
        "##############",
        "..##########.#",
        "....######...#",
        "...#..##..#..#",
        "...#......#.##",
        "...########.##",
        "....######....",
    ], BLACK)


def sign_school():
    return picto(plate(*SCHOOL), [
        "##...........##",
        "####.......####",
        "#..###...###..#",
        "#.....#.#.....#",
        "#.###.#.#.###.#",
        "#.....#.#.....#",
        "#.###.#.#.###.#",
        "#.....#.#.....#",
        "#.###.#.#.###.#",
        "#.....#.#.....#",
        "####..#.#..####",
        "...###...###...",
        "......###......",
    ], BLACK, x=1)


def sign_tourism():
    return picto(plate(*CULTURE), [
        "....####......",
        "..##########..",
        "##############",
        "####.....#####",
        "###..###..####",
        "##..#####..###",
        "##..##.##..###",
        "##..#####..###",
        "###..###..####",
        "####.....#####",
        "##############",
    ])


def sign_theatre():
    return picto(plate(*FUN), [
        ".############.",
        "##############",
        "##..######..##",
        "##..######..##",
        "##############",
        "##############",
        "##.########.##",
        "###.######.###",
        ".###......###.",
        "..###....###..",
        "...########...",
        ".....####.....",
    ])


def sign_sport():
    c = plate(*NATURE)
    ball = circle(9.0, 10.0, 6.6)
    shape(c, ball, WHITE)
    seams = ((circle(2.5, 10.0, 4.6) - circle(2.5, 10.0, 3.5)) |
             (circle(15.5, 10.0, 4.6) - circle(15.5, 10.0, 3.5)))
    shape(c, seams & ball, BLACK)
    return c


def sign_entertainment():
    return picto(plate(*FUN), [
        "..###.........",
        ".#####..###...",
        ".#####.#####..",
        ".#####.#####..",
        "..###..#####..",
        "...#....###...",
        "...#.....#....",
        "....#...#.....",
        ".....#.#......",
        "......#.......",
        "......#.......",
        "......#.......",
    ])


def sign_embassy():
    c = plate(*PUBLIC)
    c.box(3, 2, 4, 17, WHITE)
    c.box(5, 3, 14, 5, WHITE)
    c.box(5, 6, 14, 7, SKY)
    c.box(5, 8, 14, 10, RED)
    c.box(2, 17, 6, 17, WHITE)
    return c


TREE = [
    "....####....",
    "..########..",
    ".##########.",
    "############",
    "############",
    "############",
    ".##########.",
    "..########..",
    "....TTTT....",
    ".....TT.....",
    ".....TT.....",
    ".....TT.....",
    ".....TT.....",
    "...TTTTTT...",
]


def sign_park():
    return picto(plate(*NATURE), TREE, key={"T": BROWN})


def sign_hairdresser():
    c = plate(*SERVICE)
    blades = stroke([(4.5, 3.5), (11.0, 12.0)], 2.0) | stroke([(13.5, 3.5), (7.0, 12.0)], 2.0)
    rings = (circle(5.5, 14.5, 2.8) - circle(5.5, 14.5, 1.4)) | (circle(12.5, 14.5, 2.8) - circle(12.5, 14.5, 1.4))
    return shape(c, blades | rings, WHITE)


def sign_exchange():
    return picto(plate(*SERVICE), [
        "......#.......",
        "....#####.....",
        "...##.#.......",
        "...##.#.......",
        "....#####.....",
        "......#.##....",
        "......#.##....",
        "....#####.....",
        "......#.......",
        "..........#...",
        "..........##..",
        ".############.",
        "...#......##..",
        "..##......#...",
        ".############.",
        "..##..........",
        "...#..........",
    ], y=1)


def sign_notary():
    c = plate(*PUBLIC)
    c.box(3, 3, 12, 16, WHITE)
    for y in (5, 7, 9):
        c.box(5, y, 10, y, GREY)
    shape(c, circle(12.0, 14.0, 3.0), RED)
    c.set(12, 14, DARK_RED)
    return c


def sign_museum():
    return picto(plate(*CULTURE), [
        "......##......",
        "....######....",
        "..##########..",
        "##############",
        "..............",
        ".##..##..##.##",
        ".##..##..##.##",
        ".##..##..##.##",
        ".##..##..##.##",
        ".##..##..##.##",
        "..............",
        "##############",
        "##############",
    ])


def sign_police():
    c = plate(*PUBLIC)
    shield = polygon([(3.0, 3.0), (15.0, 3.0), (15.0, 10.0), (9.0, 17.5), (3.0, 10.0)])
    shape(c, shield, WHITE)
    shape(c, polygon(_star_points(9.0, 8.8, 4.2, 1.7)), RED)
    return c


def _star_points(cx, cy, ro, ri, n=5):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(-90.0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sign_metro():
    return picto(plate(*PLAIN), LETTER_M, RED)


def sign_shop():
    return picto(plate(*SERVICE), [
        "##............",
        ".#............",
        ".############.",
        ".#.#.#.#.#.##.",
        "..#.#.#.#.##..",
        "..##########..",
        "...#.#.#.##...",
        "...########...",
        "...#..........",
        "...#########..",
        "..............",
        "....##...##...",
        "....##...##...",
    ], y=4)


NOTE = [
    ".....#####",
    ".....#####",
    ".....#...#",
    ".....#...#",
    ".....#...#",
    ".....#...#",
    ".....#...#",
    ".....#...#",
    "..####.###",
    ".#########",
    "#########.",
    ".####.###.",
    "..##......",
]


def sign_concert():
    return picto(plate(*FUN), NOTE)


def sign_cemetery():
    return picto(plate(*INDUSTRY), [
        "...######...",
        "..########..",
        ".####DD####.",
        ".####DD####.",
        ".##DDDDDD##.",
        ".##DDDDDD##.",
        ".####DD####.",
        ".####DD####.",
        ".####DD####.",
        ".##########.",
        ".##########.",
        ".##########.",
        "############",
        "############",
    ], key={"D": DARK})


def sign_cinema():
    return picto(plate(*FUN), [
        ".###..###.....",
        "#...##...#....",
        "#...##...#....",
        ".###..###.....",
        "..............",
        "##########..##",
        "##########.###",
        "#############.",
        "##########.###",
        "##########..##",
        "..##....##....",
        ".#........#...",
    ])


def sign_cafe():
    return picto(plate(*FOOD), [
        "...#..#..#....",
        "..#..#..#.....",
        "...#..#..#....",
        "..............",
        "###########...",
        "###########.##",
        "###########..#",
        ".#########...#",
        ".#########..##",
        "..#######.##..",
        "...#####......",
        "..............",
        "##############",
    ])


def sign_casino():
    c = plate(*FUN)
    shape(c, rect(3.0, 4.0, 15.0, 16.0, 2.0), WHITE)
    for x, y in ((5, 6), (11, 6), (8, 9), (5, 12), (11, 12)):
        c.box(x, y, x + 1, y + 1, BLACK)
    return c


def sign_internet_cafe():
    return picto(plate(*SERVICE), [
        "...######...",
        "..#......#..",
        ".#..####..#.",
        "#..#...#..#.",
        "#.#....#..#.",
        "#.#...##..#.",
        "#.#..#.#..#.",
        "#..##..###..",
        ".#..........",
        "..#......#..",
        "...######...",
    ])


def sign_zoo_2():
    return picto(plate(*NATURE), [
        "....######....",
        "..##########..",
        ".############.",
        "##.##########.",
        "#############.",
        "#.###########.",
        "#.###########.",
        "#.##.#####.##.",
        "#..#.##.##.##.",
        "..##.##.##.##.",
        "..##.##.##.##.",
    ], y=5)


def sign_zoo():
    return picto(plate(*NATURE), [
        "...##..##...",
        "..###..###..",
        "..###..###..",
        "#..##..##..#",
        "##........##",
        "##..####..##",
        "...######...",
        "..########..",
        "..########..",
        "..########..",
        "...##..##...",
    ])


def sign_factory_2():
    return picto(plate(*INDUSTRY), [
        ".LL...LL......",
        "LLLL.LLLL.....",
        ".LL...LL......",
        "..............",
        ".##...##......",
        ".##...##......",
        ".##...##......",
        ".##...##......",
        ".##...##...##.",
        ".##...##.####.",
        "##############",
        "#..#..#..#..##",
        "#..#..#..#..##",
        "##############",
    ], key={"L": LIGHT})


def sign_factory_1():
    return picto(plate(*INDUSTRY), [
        "#.....#.....#.",
        "##....##....##",
        "###...###...##",
        "####..####..##",
        "#####.#####.##",
        "##############",
        "#..#..#..#..##",
        "#..#..#..#..##",
        "##############",
        "##############",
    ])


def sign_disco_2():
    c = plate(*FUN)
    c.box(8, 1, 9, 3, WHITE)
    shape(c, circle(9.0, 10.0, 6.0), WHITE)
    for y in range(5, 16):
        for x in range(3, 16):
            if (x + y) % 3 == 0 and c.px[y][x] is not None and c.px[y][x][:3] == WHITE:
                c.set(x, y, SKY)
    return c


def sign_disco_1():
    return picto(plate(*FUN), [
        "......##.....",
        ".....###.....",
        "....####..#..",
        "####.###...#.",
        "####.###.#.#.",
        "####.###..#.#",
        "####.###..#.#",
        "####.###.#.#.",
        "####.###...#.",
        "....####..#..",
        ".....###.....",
        "......##.....",
    ])


def sign_hotel_2():
    return picto(plate(*SERVICE), [
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "##########",
        "##########",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        "###....###",
    ])


def sign_government():
    return picto(plate(*PUBLIC), [
        "......#RRR....",
        "......#RRR....",
        "......#.......",
        "....######....",
        "..##########..",
        "##############",
        "..............",
        ".##.##..##.##.",
        ".##.##..##.##.",
        ".##.##..##.##.",
        ".##.##..##.##.",
        "..............",
        "##############",
    ], key={"R": RED})


def sign_bowling():
    return picto(plate(*FUN), [
        "..##.........",
        ".####........",
        ".####........",
        "..##.........",
        "..##.........",
        ".####........",
        "######..###..",
        "######.#####.",
        "######.##.##.",
        "######.#####.",
        ".####..#####.",
        "..##....###..",
    ], y=4)


def sign_library():
    return picto(plate(*CULTURE), [
        "##............",
        "##.###........",
        "##.###.##.....",
        "YY.###.##.###.",
        "##.YYY.##.###.",
        "##.###.YY.###.",
        "##.###.##.YYY.",
        "##.###.##.###.",
        "YY.###.##.###.",
        "##.###.YY.###.",
        "##.###.##.###.",
        "##############",
        "##############",
    ], key={"Y": YELLOW})


def sign_pool():
    return picto(plate(*SERVICE), [
        "..........###.",
        "..........###.",
        "...######.###.",
        "..#######.....",
        ".....####.....",
        "....####......",
        "..........#...",
        ".##..##..####.",
        "#..##..##....#",
        "..............",
        ".##..##..##...",
        "#..##..##..##.",
    ], y=4)


def sign_bar():
    return picto(plate(*FOOD), [
        "..........#.",
        ".........#..",
        "############",
        ".####Y#####.",
        "..###Y####..",
        "...###Y##...",
        "....####....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "...######...",
    ], key={"Y": YELLOW})


def sign_bank():
    return picto(plate(*SERVICE), [
        "..#######...",
        "..########..",
        "..##....##..",
        "..##....##..",
        "..########..",
        "#########...",
        "..##........",
        "#######.....",
        "..##........",
        "..##........",
        "..##........",
    ])


def heating(name, number, reserve, colour):
    """A heating point: its letters, its type in a coloured box, a dashed
    frame when it is a reserve."""
    c = Canvas(W, H, WHITE)
    if reserve:
        for i in range(W):
            if i % 3 != 2:
                c.set(i, 0, BLACK)
                c.set(i, H - 1, BLACK)
        for j in range(H):
            if j % 3 != 2:
                c.set(0, j, BLACK)
                c.set(W - 1, j, BLACK)
    else:
        c.frame(0, 0, W - 1, H - 1, BLACK)
    pixfont.draw_centred(c, 9, 3, name, GREY if reserve else BLACK)
    c.box(5, 11, 12, 17, colour)
    pixfont.draw_centred(c, 9, 12, number, WHITE)
    return c


def sign_heating_1():
    return heating("ЦТП", "1", False, RED)


def sign_district_heating_2():
    return heating("РТС", "2", False, BLUE)


def sign_heating_3_reserve():
    return heating("ЦТП", "3", True, GREEN)


def sign_heating_2():
    return heating("ЦТП", "2", False, BLUE)


def sign_heating_3():
    return heating("ЦТП", "3", False, GREEN)


def sign_heating_1_reserve():
    return heating("ЦТП", "1", True, RED)


WATER_TOWER = [
    "...########...",
    "..##########..",
    ".############.",
    ".############.",
    "..##########..",
    "...#......#...",
    "...##....##...",
    "...#.#..#.#...",
    "...#..##..#...",
    "...#.#..#.#...",
    "...##....##...",
    "..#........#..",
    ".#..........#.",
    "##############",
]


def sign_water_tower():
    return picto(plate(*SERVICE), WATER_TOWER)


def fire_letters(text):
    c = plate(*FIRE)
    letters = pixfont.width(text)
    # Letters twice as large.
    small = Canvas(letters, 5)
    pixfont.draw(small, 0, 0, text, WHITE)
    x0 = (W - 2 * letters) // 2
    for j in range(5):
        for i in range(letters):
            if small.px[j][i] is not None:
                c.box(x0 + 2 * i, 5 + 2 * j, x0 + 2 * i + 1, 5 + 2 * j + 1, WHITE)
    return c


def sign_fire_hydrant():
    return fire_letters("ПГ")


def sign_closed_water_source():
    c = plate(*FIRE)
    c.box(2, 3, 15, 4, WHITE)
    return picto(c, DROP, y=5)


def sign_well():
    return picto(plate(*FIRE), [
        "......##......",
        "....######....",
        "..##########..",
        "##############",
        ".#....##....#.",
        ".#....##....#.",
        ".#...####...#.",
        ".#...####...#.",
        ".#..........#.",
        "##############",
        "##############",
        "##.##.##.##.##",
        "##############",
        "##############",
    ])


def sign_fire_standpipe():
    return picto(plate(*FIRE), [
        "....####....",
        ".....##.....",
        "...######...",
        "...######...",
        "##.######.##",
        "############",
        "##.######.##",
        "...######...",
        "...######...",
        "...######...",
        "...######...",
        "..########..",
        ".##########.",
    ])


def sign_fire_hose_valve():
    return fire_letters("ПК")


def sign_pier():
    return picto(plate(*FIRE), [
        "##############",
        "##############",
        ".##...##...##.",
        ".##...##...##.",
        ".##...##...##.",
        "..............",
        ".##..##..##..#",
        "#..##..##..##.",
        "..............",
        ".##..##..##..#",
        "#..##..##..##.",
    ], y=5)


def sign_fire_reservoir():
    return fire_letters("ПВ")


def sign_water_tower_red():
    return picto(plate(*FIRE), WATER_TOWER)


def sign_station():
    return picto(plate(*SERVICE), [
        "..##########..",
        ".############.",
        ".##SSSSSSSS##.",
        ".##SSSSSSSS##.",
        ".##SSSSSSSS##.",
        ".############.",
        ".############.",
        ".##Y######Y##.",
        ".############.",
        "..##########..",
        "...#......#...",
        "..#........#..",
        ".#..........#.",
    ], key={"S": SKY, "Y": YELLOW})


def sign_rail_stop():
    c = Canvas(14, 8, WHITE)
    c.frame(0, 0, 13, 7, BLACK)
    c.box(1, 1, 3, 6, BLACK)
    c.box(7, 1, 9, 6, BLACK)
    return c


def sign_monument():
    return picto(plate(*CULTURE), [
        "......#......",
        ".....###.....",
        ".....###.....",
        ".....###.....",
        ".....###.....",
        ".....###.....",
        "....#####....",
        "....#####....",
        "....#####....",
        "....#####....",
        "...#######...",
        ".###########.",
        ".###########.",
    ])


def sign_village():
    c = Canvas(9, 9, WHITE)
    shape(c, circle(4.5, 4.5, 4.3) - circle(4.5, 4.5, 3.0), BLACK)
    return c


def sign_town():
    c = Canvas(11, 11, WHITE)
    shape(c, circle(5.5, 5.5, 5.3) - circle(5.5, 5.5, 3.9), BLACK)
    shape(c, circle(5.5, 5.5, 2.2), BLACK)
    return c


def sign_metro_2():
    c = Canvas(15, 15, WHITE)
    shape(c, circle(7.5, 7.5, 7.4), RED)
    return picto(c, [
        "#.....#",
        "##...##",
        "#.#.#.#",
        "#..#..#",
        "#.....#",
        "#.....#",
        "#.....#",
    ], x=4, y=4)


def sign_churches_2():
    c = Canvas(11, 15, WHITE)
    return picto(c, [
        ".....#.....",
        "....###....",
        ".....#.....",
        "....###....",
        "...#####...",
        "..#######..",
        "..#######..",
        "...#####...",
        "....###....",
        "..#######..",
        "..##.#.##..",
        "..##.#.##..",
        ".#########.",
        ".#########.",
        "...........",
    ], BLACK, x=0, y=0)


def sign_admin_centre():
    c = Canvas(13, 13, WHITE)
    shape(c, circle(6.5, 6.5, 6.4) - circle(6.5, 6.5, 5.2), BLACK)
    shape(c, polygon(_star_points(6.5, 6.9, 4.9, 2.0)), RED)
    return c


def sign_churches():
    c = Canvas(11, 15, WHITE)
    c.box(5, 0, 5, 6, BLACK)
    c.box(3, 2, 7, 2, BLACK)
    shape(c, circle(5.5, 10.5, 4.2) - circle(5.5, 10.5, 2.8), BLACK)
    return c


# Sign kind -> (file name words, drawing).
SIGNS = {
    3: ("letter-m", sign_letter_m),
    4: ("pharmacy", sign_pharmacy),
    5: ("red-cross", sign_red_cross),
    6: ("start", sign_start),
    7: ("finish", sign_finish),
    8: ("hotel", sign_hotel),
    9: ("water", sign_water),
    10: ("restaurant", sign_restaurant),
    11: ("post", sign_post),
    12: ("car-wash", sign_car_wash),
    13: ("car-service", sign_car_service),
    14: ("hospital", sign_hospital),
    15: ("fuel", sign_fuel),
    16: ("traffic-police", sign_traffic_police),
    17: ("rest-area", sign_rest_area),
    18: ("camping", sign_camping),
    19: ("first-aid", sign_first_aid),
    20: ("danger", sign_danger),
    21: ("parking", sign_parking),
    22: ("stop", sign_stop),
    23: ("no-entry", sign_no_entry),
    24: ("start-finish", sign_start_finish),
    25: ("checkpoint", sign_checkpoint),
    26: ("church-2", sign_church_2),
    27: ("church", sign_church),
    28: ("college", sign_college),
    29: ("school", sign_school),
    30: ("tourism", sign_tourism),
    31: ("theatre", sign_theatre),
    32: ("sport", sign_sport),
    33: ("entertainment", sign_entertainment),
    34: ("embassy", sign_embassy),
    35: ("park", sign_park),
    36: ("hairdresser", sign_hairdresser),
    37: ("exchange", sign_exchange),
    38: ("notary", sign_notary),
    39: ("museum", sign_museum),
    40: ("police", sign_police),
    41: ("metro", sign_metro),
    42: ("shop", sign_shop),
    43: ("concert", sign_concert),
    44: ("cemetery", sign_cemetery),
    45: ("cinema", sign_cinema),
    46: ("cafe", sign_cafe),
    47: ("casino", sign_casino),
    48: ("internet-cafe", sign_internet_cafe),
    49: ("zoo-2", sign_zoo_2),
    50: ("zoo", sign_zoo),
    51: ("factory-2", sign_factory_2),
    52: ("factory-1", sign_factory_1),
    53: ("disco-2", sign_disco_2),
    54: ("disco-1", sign_disco_1),
    55: ("hotel-2", sign_hotel_2),
    56: ("government", sign_government),
    57: ("bowling-billiards", sign_bowling),
    58: ("library", sign_library),
    59: ("pool", sign_pool),
    60: ("bar", sign_bar),
    61: ("bank", sign_bank),
    62: ("heating-1", sign_heating_1),
    63: ("district-heating-2", sign_district_heating_2),
    64: ("heating-3-reserve", sign_heating_3_reserve),
    65: ("heating-2", sign_heating_2),
    66: ("heating-3", sign_heating_3),
    67: ("heating-1-reserve", sign_heating_1_reserve),
    68: ("water-tower", sign_water_tower),
    69: ("fire-hydrant", sign_fire_hydrant),
    70: ("closed-water-source", sign_closed_water_source),
    71: ("well", sign_well),
    72: ("fire-standpipe", sign_fire_standpipe),
    73: ("fire-hose-valve", sign_fire_hose_valve),
    74: ("pier", sign_pier),
    75: ("fire-reservoir", sign_fire_reservoir),
    76: ("water-tower-red", sign_water_tower_red),
    77: ("station", sign_station),
    78: ("rail-stop", sign_rail_stop),
    79: ("monument", sign_monument),
    80: ("village", sign_village),
    81: ("town", sign_town),
    82: ("metro-2", sign_metro_2),
    83: ("churches-2", sign_churches_2),
    84: ("admin-centre", sign_admin_centre),
    85: ("churches", sign_churches),
}

SIGN_KIND_OFFSET = 204

"""The point-sign pictures: sign kind k (3..85) is bitmap k + 204.

Most signs are 18 x 20 plates: a coloured field with a darker frame and a
white pictogram, the colour telling the group (blue services and transport,
orange food and drink, green nature and health, brown culture, purple
entertainment, dark blue public offices, yellow education, red fire water
supply, white flags, warnings and medicine). Map symbols (settlements,
centres, small church marks) are smaller. Everything is drawn crisp in the
sixteen colours of the palette.
"""

from functools import partial

from palette import (BLACK, BLUE, BROWN, DARK, DARK_BLUE, DARK_GREEN, DARK_RED, GREEN, GREY, KEY,
                     LIGHT, ORANGE, PURPLE, RED, SKY, WHITE, YELLOW)
from raster import Canvas, circle, polygon, rect, ring, star, stroke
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


def plated(group, rows, colour=WHITE, x=None, y=None, key=None):
    """The drawing of a plate in the group's colours with just a pictogram."""
    return lambda: picto(plate(*group), rows, colour, x, y, key)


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


def pole(c, x, y, right=3):
    """A black pole 2 x 15 from (x, y) on a foot from x - 1 to x + right."""
    c.box(x, y, x + 1, y + 14, BLACK)
    c.box(x - 1, y + 14, x + right, y + 14, BLACK)


def chequered_cloth(c, x0, y0, x1, y1):
    """A black frame filled with 2 x 2 white and black squares, white first."""
    c.frame(x0, y0, x1, y1, BLACK)
    for j in range(y1 - y0 - 1):
        for i in range(x1 - x0 - 1):
            c.set(x0 + 1 + i, y0 + 1 + j, BLACK if ((i // 2) + (j // 2)) % 2 else WHITE)


def flag(c, x, y, chequered):
    """A flag on a pole with its pole's top-left at (x, y), 12 x 15."""
    pole(c, x, y)
    if chequered:
        chequered_cloth(c, x + 2, y, x + 11, y + 7)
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


def flag_sign(chequered):
    c = plate(*PLAIN)
    flag(c, 4, 2, chequered)
    return c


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


def cross(size, arm):
    """Pixel art of a plus sign size pixels across with arms arm wide."""
    lo = (size - arm) // 2
    post = "." * lo + "#" * arm + "." * (size - lo - arm)
    return ["#" * size if lo <= j < lo + arm else post for j in range(size)]


# Pictograms for the plates.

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


CROSS = cross(12, 4)


BED = [
    "#.............",
    "#.............",
    "#.##..........",
    "#.###.#######.",
    "#.###########.",
    "##############",
    "##############",
    "#............#",
    "#............#",
]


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


CUTLERY = [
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
]


ENVELOPE = [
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
]


CAR_SIDE = [
    "....######....",
    "...#SS#SSS#...",
    "..##SS#SSSS#..",
    "##############",
    "##############",
    "##.##....##.##",
    "..##......##..",
]


FUEL_PUMP = [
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
]


TREE_AND_BENCH = [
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
]


TENT = [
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
]


LETTER_P = [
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
]


CHURCH_DOMES = [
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
]


CHURCH_CROSS = [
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
]


MORTARBOARD = [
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
]


OPEN_BOOK = [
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
]


EYE = [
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
]


MASK = [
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
]


BALLOONS = [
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
]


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


CURRENCY = [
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
]


COLONNADE = [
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
]


TROLLEY = [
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
]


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


GRAVESTONE = [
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
]


FILM_CAMERA = [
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
]


CUP = [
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
]


AT_SIGN = [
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
]


ELEPHANT = [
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
]


ANIMAL_FACE = [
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
]


CHIMNEYS = [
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
]


SAW_ROOF = [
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
]


LOUDSPEAKER = [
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
]


LETTER_H = [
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
]


GOVERNMENT_HOUSE = [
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
]


PIN_AND_BALL = [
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
]


BOOKS = [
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
]


SWIMMER = [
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
]


GLASS = [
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
]


ROUBLE = [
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
]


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


WELL = [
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
]


STANDPIPE = [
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
]


PIER = [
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
]


TRAIN = [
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
]


OBELISK = [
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
]


# Signs drawn from more than a pictogram.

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
    return picto(c, cross(8, 2), RED, x=5, y=6)


def sign_traffic_police():
    c = plate(*SERVICE)
    c.box(2, 6, 15, 13, WHITE)
    pixfont.draw_centred(c, 9, 7, "ГАИ", DARK_BLUE)
    return c


def sign_first_aid():
    c = plate(*SERVICE)
    shape(c, circle(9.0, 10.0, 6.6), WHITE)
    return picto(c, cross(6, 2), RED, x=6, y=7)


def sign_danger():
    c = plate(*PLAIN)
    tri = polygon([(9.0, 2.0), (17.0, 17.5), (1.0, 17.5)])
    shape(c, tri, RED)
    shape(c, polygon([(9.0, 6.5), (13.8, 15.5), (4.2, 15.5)]), WHITE)
    c.box(8, 8, 9, 12, BLACK)
    c.box(8, 14, 9, 14, BLACK)
    return c


def sign_stop():
    c = plate(*PLAIN)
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
    pole(c, 15, 2, right=2)
    chequered_cloth(c, 8, 2, 14, 8)
    return c


def sign_checkpoint():
    c = Canvas(9, 9, WHITE)
    shape(c, circle(4.5, 4.5, 4.4), RED)
    shape(c, circle(4.5, 4.5, 2.6), WHITE)
    c.box(3, 3, 5, 5, BLACK)
    return c


def sign_sport():
    c = plate(*NATURE)
    ball = circle(9.0, 10.0, 6.6)
    shape(c, ball, WHITE)
    seams = ring(2.5, 10.0, 4.6, 3.5) | ring(15.5, 10.0, 4.6, 3.5)
    shape(c, seams & ball, BLACK)
    return c


def sign_embassy():
    c = plate(*PUBLIC)
    c.box(3, 2, 4, 17, WHITE)
    c.box(5, 3, 14, 5, WHITE)
    c.box(5, 6, 14, 7, SKY)
    c.box(5, 8, 14, 10, RED)
    c.box(2, 17, 6, 17, WHITE)
    return c


def sign_hairdresser():
    c = plate(*SERVICE)
    blades = stroke([(4.5, 3.5), (11.0, 12.0)], 2.0) | stroke([(13.5, 3.5), (7.0, 12.0)], 2.0)
    rings = ring(5.5, 14.5, 2.8, 1.4) | ring(12.5, 14.5, 2.8, 1.4)
    return shape(c, blades | rings, WHITE)


def sign_notary():
    c = plate(*PUBLIC)
    c.box(3, 3, 12, 16, WHITE)
    for y in (5, 7, 9):
        c.box(5, y, 10, y, GREY)
    shape(c, circle(12.0, 14.0, 3.0), RED)
    c.set(12, 14, DARK_RED)
    return c


def sign_police():
    c = plate(*PUBLIC)
    shield = polygon([(3.0, 3.0), (15.0, 3.0), (15.0, 10.0), (9.0, 17.5), (3.0, 10.0)])
    shape(c, shield, WHITE)
    shape(c, star(9.0, 8.8, 4.2, 1.7), RED)
    return c


def sign_casino():
    c = plate(*FUN)
    shape(c, rect(3.0, 4.0, 15.0, 16.0, 2.0), WHITE)
    for x, y in ((5, 6), (11, 6), (8, 9), (5, 12), (11, 12)):
        c.box(x, y, x + 1, y + 1, BLACK)
    return c


def sign_disco_2():
    c = plate(*FUN)
    c.box(8, 1, 9, 3, WHITE)
    shape(c, circle(9.0, 10.0, 6.0), WHITE)
    for y in range(5, 16):
        for x in range(3, 16):
            if (x + y) % 3 == 0 and c.px[y][x] is not None and c.px[y][x][:3] == WHITE:
                c.set(x, y, SKY)
    return c


def sign_closed_water_source():
    c = plate(*FIRE)
    c.box(2, 3, 15, 4, WHITE)
    return picto(c, DROP, y=5)


def sign_rail_stop():
    c = Canvas(14, 8, WHITE)
    c.frame(0, 0, 13, 7, BLACK)
    c.box(1, 1, 3, 6, BLACK)
    c.box(7, 1, 9, 6, BLACK)
    return c


def sign_village():
    c = Canvas(9, 9, WHITE)
    shape(c, ring(4.5, 4.5, 4.3, 3.0), BLACK)
    return c


def sign_town():
    c = Canvas(11, 11, WHITE)
    shape(c, ring(5.5, 5.5, 5.3, 3.9), BLACK)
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
    shape(c, ring(6.5, 6.5, 6.4, 5.2), BLACK)
    shape(c, star(6.5, 6.9, 4.9, 2.0), RED)
    return c


def sign_churches():
    c = Canvas(11, 15, WHITE)
    c.box(5, 0, 5, 6, BLACK)
    c.box(3, 2, 7, 2, BLACK)
    shape(c, ring(5.5, 10.5, 4.2, 2.8), BLACK)
    return c


# Sign kind -> (file name words, drawing).
SIGNS = {
    3: ("letter-m", plated(SERVICE, LETTER_M)),
    4: ("pharmacy", plated(NATURE, CROSS)),
    5: ("red-cross", plated(PLAIN, CROSS, RED)),
    6: ("start", partial(flag_sign, False)),
    7: ("finish", partial(flag_sign, True)),
    8: ("hotel", plated(SERVICE, BED)),
    9: ("water", plated(SERVICE, DROP)),
    10: ("restaurant", plated(FOOD, CUTLERY)),
    11: ("post", plated(SERVICE, ENVELOPE)),
    12: ("car-wash", sign_car_wash),
    13: ("car-service", sign_car_service),
    14: ("hospital", sign_hospital),
    15: ("fuel", plated(SERVICE, FUEL_PUMP, key={"S": BLUE})),
    16: ("traffic-police", sign_traffic_police),
    17: ("rest-area", plated(NATURE, TREE_AND_BENCH, key={"T": BROWN})),
    18: ("camping", plated(NATURE, TENT)),
    19: ("first-aid", sign_first_aid),
    20: ("danger", sign_danger),
    21: ("parking", plated(SERVICE, LETTER_P)),
    22: ("stop", sign_stop),
    23: ("no-entry", sign_no_entry),
    24: ("start-finish", sign_start_finish),
    25: ("checkpoint", sign_checkpoint),
    26: ("church-2", plated(CULTURE, CHURCH_DOMES, x=3, y=2)),
    27: ("church", plated(CULTURE, CHURCH_CROSS)),
    28: ("college", plated(SCHOOL, MORTARBOARD, BLACK)),
    29: ("school", plated(SCHOOL, OPEN_BOOK, BLACK, x=1)),
    30: ("tourism", plated(CULTURE, EYE)),
    31: ("theatre", plated(FUN, MASK)),
    32: ("sport", sign_sport),
    33: ("entertainment", plated(FUN, BALLOONS)),
    34: ("embassy", sign_embassy),
    35: ("park", plated(NATURE, TREE, key={"T": BROWN})),
    36: ("hairdresser", sign_hairdresser),
    37: ("exchange", plated(SERVICE, CURRENCY, y=1)),
    38: ("notary", sign_notary),
    39: ("museum", plated(CULTURE, COLONNADE)),
    40: ("police", sign_police),
    41: ("metro", plated(PLAIN, LETTER_M, RED)),
    42: ("shop", plated(SERVICE, TROLLEY, y=4)),
    43: ("concert", plated(FUN, NOTE)),
    44: ("cemetery", plated(INDUSTRY, GRAVESTONE, key={"D": DARK})),
    45: ("cinema", plated(FUN, FILM_CAMERA)),
    46: ("cafe", plated(FOOD, CUP)),
    47: ("casino", sign_casino),
    48: ("internet-cafe", plated(SERVICE, AT_SIGN)),
    49: ("zoo-2", plated(NATURE, ELEPHANT, y=5)),
    50: ("zoo", plated(NATURE, ANIMAL_FACE)),
    51: ("factory-2", plated(INDUSTRY, CHIMNEYS, key={"L": LIGHT})),
    52: ("factory-1", plated(INDUSTRY, SAW_ROOF)),
    53: ("disco-2", sign_disco_2),
    54: ("disco-1", plated(FUN, LOUDSPEAKER)),
    55: ("hotel-2", plated(SERVICE, LETTER_H)),
    56: ("government", plated(PUBLIC, GOVERNMENT_HOUSE, key={"R": RED})),
    57: ("bowling-billiards", plated(FUN, PIN_AND_BALL, y=4)),
    58: ("library", plated(CULTURE, BOOKS, key={"Y": YELLOW})),
    59: ("pool", plated(SERVICE, SWIMMER, y=4)),
    60: ("bar", plated(FOOD, GLASS, key={"Y": YELLOW})),
    61: ("bank", plated(SERVICE, ROUBLE)),
    62: ("heating-1", partial(heating, "ЦТП", "1", False, RED)),
    63: ("district-heating-2", partial(heating, "РТС", "2", False, BLUE)),
    64: ("heating-3-reserve", partial(heating, "ЦТП", "3", True, GREEN)),
    65: ("heating-2", partial(heating, "ЦТП", "2", False, BLUE)),
    66: ("heating-3", partial(heating, "ЦТП", "3", False, GREEN)),
    67: ("heating-1-reserve", partial(heating, "ЦТП", "1", True, RED)),
    68: ("water-tower", plated(SERVICE, WATER_TOWER)),
    69: ("fire-hydrant", partial(fire_letters, "ПГ")),
    70: ("closed-water-source", sign_closed_water_source),
    71: ("well", plated(FIRE, WELL)),
    72: ("fire-standpipe", plated(FIRE, STANDPIPE)),
    73: ("fire-hose-valve", partial(fire_letters, "ПК")),
    74: ("pier", plated(FIRE, PIER, y=5)),
    75: ("fire-reservoir", partial(fire_letters, "ПВ")),
    76: ("water-tower-red", plated(FIRE, WATER_TOWER)),
    77: ("station", plated(SERVICE, TRAIN, key={"S": SKY, "Y": YELLOW})),
    78: ("rail-stop", sign_rail_stop),
    79: ("monument", plated(CULTURE, OBELISK)),
    80: ("village", sign_village),
    81: ("town", sign_town),
    82: ("metro-2", sign_metro_2),
    83: ("churches-2", sign_churches_2),
    84: ("admin-centre", sign_admin_centre),
    85: ("churches", sign_churches),
}

SIGN_KIND_OFFSET = 204

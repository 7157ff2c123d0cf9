"""The pictures of the hardware keys in the key-binding list, 16 x 16: a key
cap with what the key is (an arrow for the cursor keys, the return sign
for Enter, the number of the application keys 1 to 4) and a blank cap for
any other key.

    347 left, 348 up, 349 right, 350 down, 351 Enter, 352 any key,
    353-356 the application keys 1-4
"""

from icons import BLACK, BLUE, LIGHT, Pen
from raster import polygon, rect

CAP = (196, 198, 206)

# Digits of the application keys, 3 x 5 pixels.
DIGITS = {
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
}


def cap(p):
    """The key cap seen from above a little: a darker foot, a light top."""
    p.fill(rect(2, 3, 30, 30, 5), CAP)
    p.fill(rect(5, 4, 27, 24, 4), LIGHT, None)


def arrow(p, degrees):
    """A filled arrow on the cap, pointing right turned by degrees."""
    shaft = rect(8, 12, 18, 16).rotated(degrees, 16, 14)
    head = polygon([(17, 7), (25, 14), (17, 21)]).rotated(degrees, 16, 14)
    p.fill(shaft | head, BLUE, None)


def enter(p):
    p.line([(23, 8), (23, 17), (12, 17)], 3.0, BLUE, outline=None, cap="butt")
    p.fill(polygon([(7, 17), (13, 11), (13, 23)]), BLUE, None)


def digit(canvas, ch):
    rows = DIGITS[ch]
    x0, y0 = 7 - len(rows[0]) // 2 + 1, 4
    for j, line in enumerate(rows):
        for i, c in enumerate(line):
            if c == "#":
                canvas.set(x0 + i, y0 + j, BLACK)


def picture(symbol):
    p = Pen(16)
    cap(p)
    if isinstance(symbol, int):
        arrow(p, symbol)
    elif symbol == "enter":
        enter(p)
    elif symbol in DIGITS:
        digit(p.c, symbol)
    return p.c


# (id, words, symbol): an arrow's turn from pointing right, "enter", a digit
# or None.
KEYS = [
    (347, "key-left", 180),
    (348, "key-up", -90),
    (349, "key-right", 0),
    (350, "key-down", 90),
    (351, "key-enter", "enter"),
    (352, "key-any", None),
    (353, "key-app1", "1"),
    (354, "key-app2", "2"),
    (355, "key-app3", "3"),
    (356, "key-app4", "4"),
]

def KEY_ICONS():
    return [(rid, words, picture(symbol)) for rid, words, symbol in KEYS]

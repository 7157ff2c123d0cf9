"""The colours of the program's pictures.

Signs and fill patterns keep to the sixteen colours below, so each of them
is a 16-colour picture. Letters are the keys used in pixel art.
"""

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (64, 64, 64)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
RED = (224, 32, 32)
DARK_RED = (144, 0, 0)
BLUE = (32, 80, 200)
DARK_BLUE = (16, 40, 120)
SKY = (96, 168, 240)
GREEN = (32, 150, 64)
DARK_GREEN = (0, 96, 32)
YELLOW = (248, 208, 32)
ORANGE = (240, 128, 16)
BROWN = (144, 88, 40)
PURPLE = (128, 64, 160)

SIXTEEN = [BLACK, WHITE, DARK, GREY, LIGHT, RED, DARK_RED, BLUE, DARK_BLUE, SKY,
           GREEN, DARK_GREEN, YELLOW, ORANGE, BROWN, PURPLE]

KEY = {
    "K": BLACK, "W": WHITE, "D": DARK, "G": GREY, "L": LIGHT, "R": RED, "r": DARK_RED,
    "B": BLUE, "b": DARK_BLUE, "S": SKY, "N": GREEN, "n": DARK_GREEN, "Y": YELLOW,
    "O": ORANGE, "T": BROWN, "P": PURPLE,
}

# The background of the manoeuvre pictures: the fill of the manoeuvre box
# (COLORREF 0xC85418).
MANOEUVRE_BLUE = (0x18, 0x54, 0xC8)

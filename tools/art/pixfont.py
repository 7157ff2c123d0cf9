"""A tiny pixel font (capitals and digits, 5 rows, a 6th for descenders)
for the letters on signs."""

GLYPHS = {
    "А": [".#.", "#.#", "###", "#.#", "#.#"],
    "В": ["##.", "#.#", "##.", "#.#", "##."],
    "Г": ["###", "#..", "#..", "#..", "#.."],
    "И": ["#..#", "#..#", "#.##", "##.#", "#..#"],
    "К": ["#.#", "##.", "#..", "##.", "#.#"],
    "О": [".#.", "#.#", "#.#", "#.#", ".#."],
    "П": ["###", "#.#", "#.#", "#.#", "#.#"],
    "Р": ["##.", "#.#", "##.", "#..", "#.."],
    "С": [".##", "#..", "#..", "#..", ".##"],
    "Т": ["###", ".#.", ".#.", ".#.", ".#."],
    "Ц": ["#.#", "#.#", "#.#", "#.#", "###", "..#"],
    "1": [".#", "##", ".#", ".#", ".#"],
    "2": ["##.", "..#", ".#.", "#..", "###"],
    "3": ["##.", "..#", ".#.", "..#", "##."],
}


def width(text):
    return sum(len(GLYPHS[ch][0]) for ch in text) + max(0, len(text) - 1)


def draw(canvas, x, y, text, colour):
    """Draws text with its top-left corner at (x, y); one blank column
    between letters."""
    for ch in text:
        rows = GLYPHS[ch]
        for j, line in enumerate(rows):
            for i, c in enumerate(line):
                if c == "#":
                    canvas.set(x + i, y + j, colour)
        x += len(rows[0]) + 1


def draw_centred(canvas, cx, y, text, colour):
    draw(canvas, cx - width(text) // 2, y, text, colour)

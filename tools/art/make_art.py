#!/usr/bin/env python3
"""Draws the program's pictures and writes them as PNG files.

    tools/art/make_art.py [--out res/images] [--sheet DIR]

Bitmaps go to <out>/bitmaps, icons to <out>/icons, each named
"<resource id>-<words>.png"; the build embeds every file there. With
--sheet, enlarged overviews of each group are written to DIR as well, for
looking the pictures over. Only the Python standard library is needed.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checks  # noqa: E402
import icons  # noqa: E402
import keys  # noqa: E402
import manoeuvres  # noqa: E402
import patterns  # noqa: E402
import pngfile  # noqa: E402
import signs  # noqa: E402


def pictures():
    """(folder, id, words, rows) of every picture."""
    out = []
    for rid, words, canvas in patterns.PATTERNS():
        out.append(("bitmaps", rid, words, canvas.opaque_rows()))
    for kind, (words, draw) in sorted(signs.SIGNS.items()):
        out.append(("bitmaps", kind + signs.SIGN_KIND_OFFSET, "sign-" + words, draw().opaque_rows()))
    for rid, words, canvas in checks.CHECKS():
        out.append(("bitmaps", rid, words, canvas.opaque_rows()))
    for rid, words, canvas in manoeuvres.MANOEUVRES():
        out.append(("bitmaps", rid, words, canvas.opaque_rows()))
    for rid, words, canvas in icons.ICONS():
        out.append(("icons", rid, words, canvas.rows(alpha_threshold=0.5)))
    for rid, words, canvas in keys.KEY_ICONS():
        out.append(("icons", rid, words, canvas.rows(alpha_threshold=0.5)))
    return out


def sheet(items, scale, columns, path):
    """An overview: each picture enlarged on a grey ground, in rows."""
    pad = 4
    cell_w = max(len(rows[0]) for rows in items) * scale + pad
    cell_h = max(len(rows) for rows in items) * scale + pad
    n_rows = (len(items) + columns - 1) // columns
    width, height = columns * cell_w + pad, n_rows * cell_h + pad
    out = [[(160, 176, 160, 255)] * width for _ in range(height)]
    for n, rows in enumerate(items):
        ox = pad + (n % columns) * cell_w
        oy = pad + (n // columns) * cell_h
        for j, line in enumerate(rows):
            for i, px in enumerate(line):
                if px[3] == 0:
                    px = (200, 216, 200, 255) if (i + j) % 2 else (150, 166, 150, 255)
                for dy in range(scale):
                    row = out[oy + j * scale + dy]
                    for dx in range(scale):
                        row[ox + i * scale + dx] = px
    pngfile.write(path, out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "res", "images"))
    parser.add_argument("--sheet", default=None)
    args = parser.parse_args()

    items = pictures()
    seen = set()
    written = 0
    for folder, rid, words, rows in items:
        if (folder, rid) in seen:
            raise SystemExit("picture %s %d is drawn twice" % (folder, rid))
        seen.add((folder, rid))
        d = os.path.join(args.out, folder)
        os.makedirs(d, exist_ok=True)
        if pngfile.write(os.path.join(d, "%d-%s.png" % (rid, words)), rows):
            written += 1
    # Files of pictures that are no longer drawn would still be embedded.
    for folder in ("bitmaps", "icons"):
        d = os.path.join(args.out, folder)
        keep = {"%d-%s.png" % (rid, words) for f, rid, words, _ in items if f == folder}
        for name in sorted(os.listdir(d)):
            if name.endswith(".png") and name not in keep:
                os.remove(os.path.join(d, name))
                print("removed", os.path.join(folder, name))
    print("%d pictures, %d written" % (len(items), written))

    if args.sheet:
        os.makedirs(args.sheet, exist_ok=True)
        groups = {}
        for folder, rid, words, rows in items:
            if folder == "icons":
                key = "icons-%d" % len(rows)
            elif words.startswith("sign-"):
                key = "signs"
            elif words.startswith("check-"):
                key = "checks"
            elif words.startswith("manoeuvre-"):
                key = "manoeuvres"
            else:
                key = "patterns"
                # Tiled, to show the joins.
                rows = [line * 4 for line in rows] * 4
            groups.setdefault(key, []).append(rows)
        scales = {"checks": 8, "signs": 4, "patterns": 8, "manoeuvres": 2, "icons-32": 3, "icons-16": 4}
        for key, rows in groups.items():
            sheet(rows, scales.get(key, 3), 10, os.path.join(args.sheet, key + ".png"))


if __name__ == "__main__":
    main()

"""PNG writing with the standard library only.

Images are lists of rows of (r, g, b, a) tuples, 0..255 each. An image with
at most 256 distinct pixels is written with a palette (4 bits a pixel for up
to 16 colours, else 8), with a transparency chunk when any pixel is not
opaque; otherwise as 8-bit RGBA. Every file records 96 dots per inch.
Output depends only on the pixels, so rebuilt files compare equal.
"""

import struct
import zlib

PIXELS_PER_METRE_96DPI = 3780


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(rows):
    height = len(rows)
    width = len(rows[0]) if height else 0
    if width < 1 or height < 1 or any(len(r) != width for r in rows):
        raise ValueError("an image needs equal rows of at least one pixel")
    palette = []
    index = {}
    for row in rows:
        for px in row:
            if px not in index:
                index[px] = len(palette)
                palette.append(px)
                if len(palette) > 256:
                    break
        if len(palette) > 256:
            break
    raw = bytearray()
    if len(palette) <= 256:
        depth = 4 if len(palette) <= 16 else 8
        header = struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0)
        for row in rows:
            raw.append(0)
            idx = [index[px] for px in row]
            if depth == 8:
                raw.extend(idx)
            else:
                if len(idx) % 2:
                    idx.append(0)
                raw.extend((idx[i] << 4) | idx[i + 1] for i in range(0, len(idx), 2))
        extra = _chunk(b"PLTE", b"".join(struct.pack("BBB", *px[:3]) for px in palette))
        alphas = [px[3] for px in palette]
        if any(a != 255 for a in alphas):
            last = max(i for i, a in enumerate(alphas) if a != 255)
            extra += _chunk(b"tRNS", bytes(alphas[: last + 1]))
    else:
        header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
        for row in rows:
            raw.append(0)
            for px in row:
                raw.extend(px)
        extra = b""
    phys = struct.pack(">IIB", PIXELS_PER_METRE_96DPI, PIXELS_PER_METRE_96DPI, 1)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"pHYs", phys) + extra +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def write(path, rows):
    data = encode(rows)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)
    return True

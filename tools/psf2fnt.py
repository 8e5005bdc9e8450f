#!/usr/bin/env python3
"""Console fonts (PSF 1 or 2 with a Unicode table, 8 x 16) -> a .fnt font.

Run once by hand; the results are committed as data/latin2.fnt (the Czech
font, code page 852) and data/cp437.fnt (the adapter's standard font):

    tools/psf2fnt.py /usr/share/consolefonts/Uni3-Terminus16.psf.gz data/latin2.fnt
    tools/psf2fnt.py --codepage 437 /usr/share/consolefonts/Uni3-Terminus16.psf.gz \
        /usr/share/consolefonts/FullGreek-Terminus16.psf.gz data/cp437.fnt

For each code 0..255 the glyph of the Unicode character that the code page
(with the VGA symbols for 0x01-0x1F and 0x7F) shows is taken from the first
font that has a glyph of its own for it. Where no font has one, or a font only
approximates it with a glyph it also gives another code (Terminus draws the
triangles as arrows), a glyph drawn below is used; code 0 is blank. The
output is 0xFF, the height 16, one free byte and 256 x 16 pattern bytes,
bit 7 the leftmost pixel: 4099 bytes.
"""
import argparse
import collections
import gzip
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cp852  # noqa: E402

HEIGHT = 16


def read_psf(path):
    """(glyphs, {code point: glyph index}) of an 8-pixel-wide PSF font."""
    data = pathlib.Path(path).read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":  # PSF 1: always 8 wide
        mode, height = data[2], data[3]
        count, offset, size = (512 if mode & 1 else 256), 4, height
        if not mode & 6:
            raise cp852.Error(f"{path}: the font has no Unicode table")
        entries = _psf1_table(data[offset + count * size:], count)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, _, offset, flags, count, size, height, width = struct.unpack_from("<8I", data)
        if width != 8:
            raise cp852.Error(f"{path}: glyphs are {width} pixels wide, need 8")
        if not flags & 1:
            raise cp852.Error(f"{path}: the font has no Unicode table")
        entries = _psf2_table(data[offset + count * size:], count)
    else:
        raise cp852.Error(f"{path}: not a PSF font")
    if height != HEIGHT or size != HEIGHT:
        raise cp852.Error(f"{path}: glyphs are {height} lines high, need {HEIGHT}")
    glyphs = [data[offset + i * size:offset + (i + 1) * size] for i in range(count)]
    # A character's own glyph lists it first; later entries are approximations.
    index = {points[0]: g for g, points in reversed(list(enumerate(entries))) if points}
    for g, points in enumerate(entries):
        for u in points:
            index.setdefault(u, g)
    return glyphs, index


def _psf1_table(table, count):
    words = struct.unpack_from(f"<{len(table) // 2}H", table)
    entries, current, in_sequence = [], [], False
    for w in words:
        if w == 0xFFFF:
            entries.append(current)
            current, in_sequence = [], False
        elif w == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            current.append(w)
    return entries[:count]


def _psf2_table(table, count):
    entries = []
    for entry in table.split(b"\xff")[:count]:
        singles = entry.split(b"\xfe")[0]  # sequences of combining characters follow 0xFE
        entries.append([ord(ch) for ch in singles.decode("utf-8")])
    return entries


def _art(*rows):
    """16 pattern bytes from rows of '#' and '.', padded with blank lines."""
    rows = list(rows) + ["........"] * (HEIGHT - len(rows))
    return bytes(int(r.replace("#", "1").replace(".", "0"), 2) for r in rows)


E = "........"
DRAWN = {
    "♥": _art(E, E, E, E, ".##.##..", "#######.", "#######.", "#######.", ".#####..",
              "..###...", "...#...."),
    "○": _art(E, E, E, E, E, "..####..", ".##..##.", ".#....#.", ".#....#.", ".##..##.",
              "..####.."),
    "♪": _art(E, E, "....#...", "....##..", "....#.#.", "....#..#", "....#...", "....#...",
              "..###...", ".####...", ".###...."),
    "♫": _art(E, E, "..######", "..#....#", "..######", "..#....#", "..#....#", "..#....#",
              ".##...##", "###..###", "##...##."),
    "►": _art(E, E, E, "#.......", "###.....", "#####...", "#######.", "#####...", "###.....",
              "#......."),
    "◄": _art(E, E, E, "......#.", "....###.", "..#####.", "#######.", "..#####.", "....###.",
              "......#."),
    "▲": _art(E, E, E, E, "...#....", "..###...", "..###...", ".#####..", ".#####..",
              "#######.", "#######."),
    "▼": _art(E, E, E, E, "#######.", "#######.", ".#####..", ".#####..", "..###...",
              "..###...", "...#...."),
    "▬": _art(E, E, E, E, E, E, E, E, "#######.", "#######.", "#######.", "#######."),
    "▀": bytes([0xFF] * 8 + [0] * 8),
    "▄": bytes([0] * 8 + [0xFF] * 8),
}
# Double-line box characters by their arms: up, down, left, right.
DOUBLE_BOX = {"═": "lr", "║": "ud", "╔": "dr", "╗": "dl", "╚": "ur", "╝": "ul",
              "╠": "udr", "╣": "udl", "╦": "dlr", "╩": "ulr", "╬": "udlr"}
# The VGA inverse symbols, from glyphs the font (or the table above) has.
INVERSE = {"◘": "•", "◙": "○", "▓": "░"}
NOT_DEF = _art(E, E, "#######.", "#.....#.", "#.....#.", "#.....#.", "#.....#.", "#.....#.",
               "#.....#.", "#.....#.", "#.....#.", "#######.")


def double_box(arms, row, col):
    """Two lines, one pixel either side of the single line's row and column."""
    top, bottom, left, right = row - 1, row + 1, col - 1, col + 1

    def channel(x, y):  # the space between the two lines; arms run on past the cell
        across = top <= y <= bottom and (left <= x <= right or x < left and "l" in arms
                                         or x > right and "r" in arms)
        along = left <= x <= right and (y < top and "u" in arms or y > bottom and "d" in arms)
        return across or along

    def edge(x, y):
        return channel(x, y) and not all(channel(x + dx, y + dy)
                                         for dx in (-1, 0, 1) for dy in (-1, 0, 1))

    return bytes(sum(0x80 >> x for x in range(8) if edge(x, y)) for y in range(HEIGHT))


def single_line(glyphs, index):
    """Row of the font's horizontal line and column of its vertical line."""
    row, col = 7, 3
    if 0x2500 in index:
        row = max(range(HEIGHT), key=lambda y: bin(glyphs[index[0x2500]][y]).count("1"))
    if 0x2502 in index:
        bits = glyphs[index[0x2502]][HEIGHT // 2]
        col = next((x for x in range(8) if bits & (0x80 >> x)), col)
    return row, col


def convert(glyphs, index, codes=None, more=()):
    """The 4099 bytes of a .fnt font and a list of remarks on what was drawn.

    codes: the character each code shows (code page 852 unless given); more:
    further (glyphs, index) fonts, asked in order after the first."""
    codes = cp852.UNICODE if codes is None else codes
    fonts = [(glyphs, index), *more]
    shared = [collections.Counter(ix.get(u) for u in codes[1:]) for _, ix in fonts]
    remarks, patterns = [], []
    line = single_line(glyphs, index)

    def font_glyph(u):
        for (gs, ix), counts in zip(fonts, shared):
            g = ix.get(u)
            if g is not None and counts[g] <= 1:
                return gs[g]
        return None

    def pick(u):
        ch = chr(u)
        own = font_glyph(u)
        if own is not None:
            return own
        if ch in DRAWN:
            return DRAWN[ch]
        if ch in DOUBLE_BOX:
            return double_box(DOUBLE_BOX[ch], *line)
        if ch in INVERSE:
            return bytes(b ^ 0xFF for b in pick(ord(INVERSE[ch])))
        for gs, ix in fonts:  # an approximation shared with another code is better than nothing
            if u in ix:
                return gs[ix[u]]
        remarks.append(f"U+{u:04X} {ch}: not in the font, drawn as an empty box")
        return NOT_DEF

    for code, u in enumerate(codes):
        patterns.append(bytes(HEIGHT) if code == 0 else pick(u))
    return bytes([0xFF, HEIGHT, 0]) + b"".join(patterns), remarks


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--codepage", choices=("852", "437"), default="852",
                    help="the code page of the output (default 852)")
    ap.add_argument("fonts", nargs="+", metavar="font",
                    help="a .psf or .psf.gz console font with a Unicode table; later ones fill gaps")
    ap.add_argument("output")
    args = ap.parse_args()
    codes = cp852.UNICODE if args.codepage == "852" else cp852.UNICODE_437
    try:
        fonts = [read_psf(f) for f in args.fonts]
        data, remarks = convert(*fonts[0], codes=codes, more=fonts[1:])
    except (cp852.Error, OSError) as e:
        sys.exit(f"psf2fnt: {e}")
    for r in remarks:
        print(f"psf2fnt: {r}", file=sys.stderr)
    pathlib.Path(args.output).write_bytes(data)


if __name__ == "__main__":
    main()

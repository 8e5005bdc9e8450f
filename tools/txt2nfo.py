#!/usr/bin/env python3
"""UTF-8 text with colour markup -> text file (.nfo) of 78 x 23 pages.

Every line of the source is one row of 78 cells; the rows run on over page
boundaries, and the last page is filled up with blank rows. Each cell is its
code page 852 character and then its attribute. Each line starts in the
default attribute 0x07 (light grey on black), as do the blanks that fill it.

Markup, in braces:
  {yellow} ... {/}   colour from here on; {/} goes back to 0x07. The names
                     are the sixteen console colours: black blue green cyan
                     red magenta brown lightgray darkgray lightblue lightgreen
                     lightcyan lightred lightmagenta yellow white (on black)
  {#1E}              any attribute byte, two hexadecimal digits
  {{                 a literal "{"
  {center}           at the start of a line: centre the line in the 78 cells
  {page}             alone on a line: the next line starts a new page
  {: remark}         at the start of a line: the line is a comment, no row

A character outside code page 852, a line longer than 78 cells, or an
unknown tag is an error naming the file and line.
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cp852  # noqa: E402

COLS, ROWS = 78, 23
DEFAULT = 0x07
COLOURS = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "lightgray",
           "darkgray", "lightblue", "lightgreen", "lightcyan", "lightred",
           "lightmagenta", "yellow", "white"]
TAG = re.compile(r"\{([^{}]*)\}")


def parse_line(line, where):
    """The cells of one source line: a list of (code, attribute)."""
    centre = line.startswith("{center}")
    if centre:
        line = line[len("{center}"):]
    cells, attr, i = [], DEFAULT, 0
    while i < len(line):
        ch = line[i]
        if line.startswith("{{", i):
            cells.append((ord("{"), attr))
            i += 2
            continue
        if ch == "{":
            m = TAG.match(line, i)
            if not m:
                raise cp852.Error(f"{where}: unclosed '{{' (write '{{{{' for a brace)")
            attr = attribute(m.group(1), where)
            i = m.end()
            continue
        cells.append((cp852.encode_char(ch, where), attr))
        i += 1
    if len(cells) > COLS:
        raise cp852.Error(f"{where}: line is {len(cells)} cells long, at most {COLS}")
    if centre:
        cells = [(0x20, DEFAULT)] * ((COLS - len(cells)) // 2) + cells
    return cells


def attribute(tag, where):
    if tag == "/":
        return DEFAULT
    if tag in COLOURS:
        return COLOURS.index(tag)
    if re.fullmatch(r"#[0-9A-Fa-f]{2}", tag):
        return int(tag[1:], 16)
    if tag in ("center", "page"):
        raise cp852.Error(f"{where}: {{{tag}}} must stand at the start of the line"
                          + (" alone" if tag == "page" else ""))
    raise cp852.Error(f"{where}: unknown tag {{{tag}}}")


def layout(lines, source):
    """All rows of the document, padded to whole pages."""
    rows = []
    for n, line in enumerate(lines, 1):
        if line.startswith("{:"):
            continue
        if line.strip() == "{page}":
            rows += [[]] * (-len(rows) % ROWS)
            continue
        rows.append(parse_line(line, f"{source}:{n}"))
    rows = rows or [[]]
    return rows + [[]] * (-len(rows) % ROWS)


def encode(rows):
    out = bytearray()
    for cells in rows:
        cells = cells + [(0x20, DEFAULT)] * (COLS - len(cells))
        for code, attr in cells:
            out += bytes((code, attr))
    return bytes(out)


def preview(rows):
    """The pages as plain text, for proofreading the layout."""
    for p in range(0, len(rows), ROWS):
        print(f"---- page {p // ROWS + 1} " + "-" * (COLS - 12))
        for cells in rows[p:p + ROWS]:
            print("|" + "".join(chr(cp852.UNICODE[c] or 0x20) for c, _ in cells).ljust(COLS) + "|")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("text")
    ap.add_argument("output", nargs="?", help="the .nfo file; without it, print a preview")
    args = ap.parse_args()
    try:
        rows = layout(cp852.read_lines(args.text), args.text)
    except (cp852.Error, OSError) as e:
        sys.exit(f"txt2nfo: {e}")
    if args.output:
        pathlib.Path(args.output).write_bytes(encode(rows))
    else:
        preview(rows)


if __name__ == "__main__":
    main()

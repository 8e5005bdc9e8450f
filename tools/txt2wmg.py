#!/usr/bin/env python3
"""Text picture -> screen image (.wmg).

Every line of the UTF-8 picture is one row of the image; shorter lines are
padded with blanks to the longest one. The image file is the width W and
height H, two free bytes, then each row as W code page 852 codes followed by
two free bytes: exactly 4 + H * (W + 2) bytes. The free bytes are written as 0.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cp852  # noqa: E402


def convert(lines, source, max_width, max_height):
    rows = [[cp852.encode_char(ch, f"{source}:{n}") for ch in line]
            for n, line in enumerate(lines, 1)]
    width = max((len(r) for r in rows), default=0)
    if width > max_width:
        longest = next(n for n, r in enumerate(rows, 1) if len(r) == width)
        raise cp852.Error(f"{source}:{longest}: picture is {width} cells wide, at most {max_width}")
    if len(rows) > max_height:
        raise cp852.Error(f"{source}: picture is {len(rows)} rows high, at most {max_height}")
    out = bytearray([width, len(rows), 0, 0])
    for r in rows:
        out += bytes(r) + b"\x20" * (width - len(r)) + b"\0\0"
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("picture")
    ap.add_argument("output")
    ap.add_argument("--max-width", type=int, default=59)
    ap.add_argument("--max-height", type=int, default=6)
    args = ap.parse_args()
    try:
        data = convert(cp852.read_lines(args.picture), args.picture, args.max_width, args.max_height)
    except (cp852.Error, OSError) as e:
        sys.exit(f"txt2wmg: {e}")
    pathlib.Path(args.output).write_bytes(data)


if __name__ == "__main__":
    main()

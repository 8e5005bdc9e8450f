#!/usr/bin/env python3
"""Writes the typing stubs of the Python module from a template: the
template's @FIELDS@ becomes one attribute of Gear for each key a gear may
have (the module's description of its fields, the json's own), typed by the
kind of its value and named by its caption, so the stubs follow the column
table without a list of their own; @OPTIONS@ becomes a keyword of gear()
and table() for each of ratolin-calc's options that say what is computed.
Usage: python_stub.py TEMPLATE OUT.pyi  (with the built module on PYTHONPATH)
"""
import pathlib
import sys

import ratolin


def annotation(key, kind, parts):
    if kind == "flag":
        return "bool"
    if kind == "names":
        return "list[str]"
    if kind == "findings":
        return "list[Finding]"
    # Why a measurement is missing: a text, None where it was taken.
    if kind == "reason":
        return "str | None"
    if kind == "text":
        # The series always; a column's text may be none.
        return "str" if key not in parts else "str | None"
    # The form's thirteen always exist; beyond them a value may not (None).
    return "float" if parts.get(key) == "form" else "float | None"


def fields():
    captions, parts = ratolin.captions(), ratolin._parts()
    lines, written = [], set()
    for key, kind in ratolin._fields():
        # The pair's and the rack's contact ratios are one key.
        if key in written:
            continue
        written.add(key)
        line = f"    {key}: {annotation(key, kind, parts)}"
        if key in captions:
            line += f"  # {captions[key]}"
        lines.append(line)
    return "\n".join(lines) + "\n"


def options():
    """The keywords of ratolin-calc's options: --machine a switch, the
    others a value or a list."""
    out = ""
    for name, value in ratolin._options():
        kind = "Value | Iterable[Value] | None" if value else "bool"
        out += f" {name.replace('-', '_')}: {kind} = ...,"
    return out


def main(argv):
    template, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    text = template.read_text(encoding="utf-8").replace("@FIELDS@\n", fields()).replace("@OPTIONS@", options())
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

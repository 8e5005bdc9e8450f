#!/usr/bin/env python3
"""Fails when a Czech manual lacks a name that its English page gives, so
that a translation that falls behind is caught where the English grows.

A name is what a reader types or reads literally, the same in both
languages: whatever the page sets in bold (options, inputs, csv and json
keys, keys of the keyboard, variables, examples); any key of the keyboard
named in the running text (Ctrl+H, F9); and any NAME= or name_with_underscore
there (Wk_why, jn_min, grade=). The English names of the arrow keys are
their Czech ones in the Czech page, and the English formulas' alpha is alfa
there, as the program spells it.
Usage: check_manuals.py ENGLISH.1 CZECH.1 [ENGLISH.1 CZECH.1 ...]
"""
import re
import sys

# The arrow keys as the Czech page names them.
CZECH_KEYS = {"Up": "Nahoru", "Down": "Dolů", "Left": "Vlevo", "Right": "Vpravo"}

ESCAPES = {r"\-": "-", r"\e": "\\", r"\(dq": '"', r"\(de": "°", r"\(mu": "×", r"\(md": "·", r"\(pc": "·",
           r"\(*m": "µ", r"\(co": "©", r"\(en": "–", r"\~": " ", r"\%": "", r"\&": "", r"\c": ""}
ESCAPE = re.compile("|".join(re.escape(e) for e in sorted(ESCAPES, key=len, reverse=True)))

# Which arguments of a font macro are bold: all, the odd ones, or the even ones.
BOLD_ARGUMENTS = {"B": "all", "BR": "odd", "BI": "odd", "RB": "even", "IB": "even"}

KEYBOARD = re.compile(r"(?<![\w+])(?:(?:Ctrl|Alt|Shift)\+(?:[A-Za-z0-9]+|\\)|F1[0-2]|F[1-9]|Esc|Enter|Tab|"
                      r"Backspace|PgUp|PgDn|Home|End)(?![\w+])")
NAMED = re.compile(r"(?<![\w-])(?:[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+|[A-Za-z][A-Za-z0-9_]*=)")
PUNCTUATION = "(),;:"


def arguments(text):
    """A macro's arguments as groff splits them: at blanks, "..." kept whole."""
    out, at = [], 0
    while at < len(text):
        if text[at] == " ":
            at += 1
        elif text[at] == '"':
            end = at + 1
            word = ""
            while end < len(text):
                if text.startswith('""', end):
                    word, end = word + '"', end + 2
                elif text[end] == '"':
                    end += 1
                    break
                else:
                    word, end = word + text[end], end + 1
            out.append(word)
            at = end
        else:
            end = text.find(" ", at)
            end = len(text) if end < 0 else end
            out.append(text[at:end])
            at = end
    return out


def fonts(text, bold):
    """The parts of text in bold and the rest, through its \\fB \\fI \\fR \\fP switches."""
    bolds, plain = [], []
    now, before = bold, bold
    for piece in re.split(r"(\\f[BIRP])", text):
        if re.fullmatch(r"\\f[BIRP]", piece):
            now, before = (before if piece == r"\fP" else piece == r"\fB"), now
        else:
            (bolds if now else plain).append(piece)
    return " ".join(bolds), " ".join(plain)


def read(path):
    """The page's bold text and its running text, escapes resolved."""
    bold, plain = [], []
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.startswith(("'\\\"", ".\\\"", ".if", ".TH", ".SH", ".SS")):
            continue
        macro = re.match(r"\.([A-Za-z]+)\s*(.*)", line)
        if macro and BOLD_ARGUMENTS.get(macro.group(1)) == "all":
            # One font throughout, so a \fR in one argument holds into the next.
            b, p = fonts(" ".join(arguments(macro.group(2))), True)
            bold.append(b)
            plain.append(p)
        elif macro and macro.group(1) in BOLD_ARGUMENTS:
            which = BOLD_ARGUMENTS[macro.group(1)]
            for i, argument in enumerate(arguments(macro.group(2))):
                b, p = fonts(argument, which == "all" or (i % 2 == 0) == (which == "odd"))
                bold.append(b)
                plain.append(p)
        elif macro:
            b, p = fonts(macro.group(2), False)
            bold.append(b)
            plain.append(p)
        else:
            b, p = fonts(line, False)
            bold.append(b)
            plain.append(p)
    resolve = lambda parts: ESCAPE.sub(lambda m: ESCAPES[m.group(0)], "\n".join(parts))
    return resolve(bold), resolve(bold + plain)


def headings(path):
    """The words of the page's section headings, which each language names in its own."""
    words = set()
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.startswith((".SH", ".SS")):
            words |= set(arguments(line[3:].strip()))
    return words


def names(path, czech=False):
    """What the page names: its bold words, and the keys and names of its text."""
    bold, text = read(path)
    words = {w.strip(PUNCTUATION).rstrip(".") if len(w) > 1 else w for w in re.split(r'[\s"]+', bold)}
    words = {w for w in words if any(c.isalnum() for c in w)}
    words |= set(KEYBOARD.findall(text)) | set(NAMED.findall(text))
    if not czech:
        words = {re.sub(r"^alpha(?=_)", "alfa", CZECH_KEYS.get(w, w)) for w in words if w not in headings(path)}
    return words


def missing(english, czech):
    return sorted(names(english) - names(czech, czech=True))


def complaint(english, czech):
    """Empty, or what the Czech page lacks, one name a line."""
    lacks = missing(english, czech)
    if not lacks:
        return ""
    return ("%s does not name what %s names (translate the English page's text on each into the Czech page):\n%s"
            % (czech, english, "".join("  %s\n" % n for n in lacks)))


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        print(__doc__, file=sys.stderr)
        return 2
    said = "".join(complaint(english, czech) for english, czech in zip(argv[1::2], argv[2::2]))
    print(said, file=sys.stderr, end="")
    return 1 if said else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

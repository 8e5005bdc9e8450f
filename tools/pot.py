#!/usr/bin/env python3
"""The program's texts -> ratolin.pot, and the check of a language's .po.

    pot.py [--src DIR] OUTPUT.pot     the template: every text to translate
    pot.py [--src DIR] --check PO...  fails unless each catalogue translates
                                      every text of the sources, and only those

A text to translate is every "..."_cp literal of the full-screen program's
rooms (any listed in UNTRANSLATED speak Czech only, so far), every literal
with a Czech letter in the rooms of UTF-8 texts (UTF8_ROOMS: the engine and
the surfaces beside the program, whose texts a surface translates whole),
and every literal given to tr(), tr_utf8(), to_translate() or worded()
anywhere in src/. The msgid is the text as the program has it, in UTF-8. A
Czech text of a UTF-8 room that is put together with + fails the check: a
translation needs the whole text, its values as %s (worded()).

A catalogue passes when each such text has an entry that is neither empty
nor fuzzy, it has no entry for a text the sources no longer have, and each
translation can stand where the text stands: it has the text's printf
conversions, its leading blanks and line ends, its number of lines, only
characters of code page 852, and only ASCII where the text is ASCII (those
texts are shown before the Czech font is installed, or without it); the
rule of code page 852 holds where the text itself is in code page 852 (it
may stand on the screen).
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import cp852  # noqa: E402

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
# Rooms (or files) of src/ whose _cp texts are not translated yet.
UNTRANSLATED = ()
# Rooms whose texts are UTF-8 and Czech until a surface shows them translated.
UTF8_ROOMS = ("gear/", "format/", "cli/", "drawing/", "report_text/")
MARKERS = ("tr", "tr_utf8", "to_translate", "worded")
CZECH_LETTERS = set("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ")

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v",
           "\\": "\\", '"': '"', "'": "'", "?": "?"}
PO_ESCAPES = {"\\": "\\\\", '"': '\\"', "\n": "\\n", "\t": "\\t", "\r": "\\r", "\a": "\\a",
              "\b": "\\b", "\f": "\\f", "\v": "\\v"}
CONVERSION = re.compile(r"%[-+ #0']*(\*|\d+)?(\.(\*|\d*))?(hh|h|ll|l|L|q|j|z|t)?([diouxXeEfFgGaAcspn%])")


class Error(Exception):
    pass


def unescape(body, where):
    out, i = [], 0
    while i < len(body):
        ch = body[i]
        if ch != "\\":
            out.append(ch)
            i += 1
            continue
        nxt = body[i + 1]
        if nxt in ESCAPES:
            out.append(ESCAPES[nxt])
            i += 2
        elif nxt == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif nxt in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        else:
            raise Error(f"{where}: unknown escape \\{nxt}")
    return "".join(out)


TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?P<body>(?:[^"\\\n]|\\.)*)"(?P<suffix>[A-Za-z_]\w*)?)
  | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)+')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<space>\s+)
  | (?P<other>.)
""", re.S | re.X)


def tokens(text):
    """(kind, value, line, suffix) for strings, identifiers and punctuation."""
    line = 1
    for m in TOKEN.finditer(text):
        kind = None
        for k in ("comment", "raw", "string", "char", "ident", "space", "other"):
            if m.group(k) is not None:
                kind = k
                break
        if kind == "string":
            yield ("string", m.group("body"), line, m.group("suffix"))
        elif kind == "ident":
            yield ("ident", m.group(0), line, None)
        elif kind == "other":
            yield ("punct", m.group(0), line, None)
        line += m.group(0).count("\n")


def is_czech(text):
    return any(ch in CZECH_LETTERS for ch in text)


def joined(toks, i, j):
    """Whether the string run toks[i:j] is put together with other text by +
    (appended whole, s += "...", it is a text of its own)."""
    before = [t[1] for t in toks[max(0, i - 2):i]]
    after = toks[j][1] if j < len(toks) else ""
    if after == "+" or (before and before[-1] == "+" and before[-2:] != ["+", "="]):
        return True
    # std::string("...") + ...
    return before[-2:] == ["string", "("] and j + 1 < len(toks) and toks[j][1] == ")" and toks[j + 1][1] == "+"


def texts_of(path, rel, problems=None):
    """The texts to translate in one source file: (text, line); what cannot
    be translated whole goes to problems."""
    toks = list(tokens(path.read_text(encoding="utf-8")))
    translated_room = not rel.startswith(UNTRANSLATED)
    utf8_room = rel.startswith(UTF8_ROOMS)
    found = []
    i = 0
    while i < len(toks):
        if toks[i][0] != "string":
            i += 1
            continue
        j = i
        while j < len(toks) and toks[j][0] == "string":
            j += 1
        run = toks[i:j]
        where = f"{rel}:{run[0][2]}"
        text = "".join(unescape(t[1], where) for t in run)
        suffixes = {t[3] for t in run if t[3]}
        marked = i >= 2 and toks[i - 1][1] == "(" and toks[i - 2][0] == "ident" and toks[i - 2][1] in MARKERS
        czech = utf8_room and not suffixes and is_czech(text)
        if text and (marked or czech or ("_cp" in suffixes and translated_room)):
            found.append((text, run[0][2]))
        if czech and not marked and problems is not None and joined(toks, i, j):
            problems.append(f"src/{where}: {text!r} is put together with +: write the whole text as one format, "
                            f'its values as %s (worded("...%s...", {{values}}), gear/worded.hpp), so it can be '
                            "translated whole")
        i = j
    return found


# The engine's tables whose texts the surfaces show, as they make them: a
# quantity's caption, alone (ratolin-calc) and with its unit ("Modul ozubení
# [mm]", the form's status line), an indicator's caption and the report's
# ASCII one, a series' name.
ENGINE_TABLES = (
    ("gear/quantities.hpp", re.compile(r'\{"\w+", "([^"]+)", "([^"]+)"\}'),
     lambda m: [m.group(1), f"{m.group(1)} [{m.group(2)}]"]),
    ("gear/indicators.hpp", re.compile(r'\{"b[zmvp]", "([^"]+)", "([^"]+)"\}'), lambda m: [m.group(1), m.group(2)]),
    ("gear/series.hpp", re.compile(r'kSeriesNames = \{([^}]*)\}'), lambda m: re.findall(r'"([^"]+)"', m.group(1))),
)


def engine_texts(src):
    found = []
    for rel, pattern, make in ENGINE_TABLES:
        path = src / rel
        if not path.exists():
            continue
        body = path.read_text(encoding="utf-8")
        for m in pattern.finditer(body):
            line = body.count("\n", 0, m.start()) + 1
            found.extend((t, rel, line) for t in make(m))
    return found


def collect(src=SRC, problems=None):
    """Every text to translate: {msgid: [reference, ...]} in the order first
    met; the texts that cannot be translated whole go to problems."""
    src = pathlib.Path(src)
    texts = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        rel = path.relative_to(src).as_posix()
        for text, line in texts_of(path, rel, problems):
            texts.setdefault(text, []).append(f"src/{rel}:{line}")
    for text, rel, line in engine_texts(src):
        texts.setdefault(text, []).append(f"src/{rel}:{line}")
    return texts


def is_c_format(text):
    return CONVERSION.search(text.replace("%%", "")) is not None


def po_string(text):
    """A PO string, split after each line end as xgettext does."""
    escaped = "".join(PO_ESCAPES.get(ch, ch) for ch in text)
    parts = re.findall(r".*?\\n|.+$", escaped)
    if len(parts) <= 1:
        return f'"{escaped}"'
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def write_pot(texts, out):
    lines = [
        "# The texts of Ratolin, the spur-gear calculator, to translate.",
        "# Made by tools/pot.py from the sources; do not edit.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: ratolin\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for text, refs in texts.items():
        lines.append("#: " + " ".join(refs))
        if is_c_format(text):
            lines.append("#, c-format")
        lines.append("msgid " + po_string(text))
        lines.append('msgstr ""')
        lines.append("")
    pathlib.Path(out).write_text("\n".join(lines), encoding="utf-8")


# --- Reading a .po ---------------------------------------------------------

def read_po(path):
    """The entries of a .po: a list of dicts with msgid, msgstr, flags, line."""
    entries, cur, field = [], None, None

    def finish():
        if cur is not None and not cur.get("obsolete"):
            entries.append(cur)

    for n, raw in enumerate(pathlib.Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line:
            continue
        if line.startswith("#~"):
            if cur is None or field is not None:
                finish()
                cur, field = {"flags": set(), "line": n, "obsolete": True}, None
            continue
        if line.startswith("#"):
            if cur is not None and field is not None:
                finish()
                cur, field = None, None
            if cur is None:
                cur = {"flags": set(), "line": n}
            if line.startswith("#,"):
                cur["flags"].update(f.strip() for f in line[2:].split(","))
            continue
        m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
        if m:
            key = m.group(1)
            if key in ("msgid", "msgctxt") and cur is not None and field is not None and field.startswith("msgstr"):
                finish()
                cur = None
            if cur is None:
                cur = {"flags": set(), "line": n}
            field = key
            cur[field] = unescape(m.group(2), f"{path}:{n}")
            continue
        m = re.match(r'"(.*)"$', line)
        if m and cur is not None and field is not None:
            cur[field] += unescape(m.group(1), f"{path}:{n}")
            continue
        raise Error(f"{path}:{n}: cannot read {raw!r}")
    finish()
    return [e for e in entries if "msgid" in e]


def conversions(text):
    return [(m.group(1) == "*", m.group(3) == "*", m.group(4) or "", m.group(5))
            for m in CONVERSION.finditer(text) if m.group(5) != "%"]


def leading(text):
    return re.match(r"[ \n\r]*", text).group(0)


def in_code_page(text):
    try:
        for ch in text:
            if ch not in "\n\r\t":
                cp852.encode_char(ch, "")
    except cp852.Error:
        return False
    return True


def check(po_path, texts):
    """What is wrong with one catalogue against the sources' texts: a list of lines."""
    errors = []
    entries = read_po(po_path)
    by_id = {}
    for e in entries:
        if e["msgid"] == "":
            continue
        where = f"{po_path}:{e['line']}"
        if "msgctxt" in e or "msgid_plural" in e:
            errors.append(f"{where}: the program has no contexts or plural forms")
            continue
        by_id[e["msgid"]] = e
    for text, refs in texts.items():
        e = by_id.get(text)
        if e is None:
            errors.append(f"{refs[0]}: {text!r} is not in {po_path}")
            continue
        where = f"{po_path}:{e['line']}"
        tr = e.get("msgstr", "")
        if "fuzzy" in e["flags"]:
            errors.append(f"{where}: {text!r} is fuzzy")
        if not tr:
            errors.append(f"{where}: {text!r} has no translation")
            continue
        if conversions(tr) != conversions(text):
            errors.append(f"{where}: {tr!r} has other printf conversions than {text!r}")
        if leading(tr) != leading(text):
            errors.append(f"{where}: {tr!r} does not start as {text!r} does (blanks, line ends)")
        if tr.count("\n") != text.count("\n") or tr.endswith("\n") != text.endswith("\n"):
            errors.append(f"{where}: {tr!r} has other lines than {text!r}")
        if text.isascii() and not tr.isascii():
            errors.append(f"{where}: {tr!r} must be ASCII, as {text!r} is")
        if in_code_page(text):
            for ch in tr:
                if ch not in "\n\r\t":
                    try:
                        cp852.encode_char(ch, where)
                    except cp852.Error as err:
                        errors.append(str(err))
    for text, e in by_id.items():
        if text not in texts:
            errors.append(f"{po_path}:{e['line']}: {text!r} is no text of the sources (make it obsolete)")
    return errors


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=str(SRC))
    ap.add_argument("--check", action="store_true", help="check the catalogues instead of writing the template")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    try:
        problems = []
        texts = collect(args.src, problems)
        if not args.check:
            write_pot(texts, args.files[0])
            for p in problems:
                print(p, file=sys.stderr)
            return
        errors = problems + [err for po in args.files for err in check(po, texts)]
    except (Error, OSError) as e:
        sys.exit(f"pot: {e}")
    for err in errors:
        print(err, file=sys.stderr)
    if any(" is not in " in err for err in errors):
        print("pot: a text of the sources has no entry: cmake --build build --target pot, then msgmerge --update"
              " --backup=none --no-wrap po/LANG.po build/ratolin.pot and translate what is new (po/README.md)",
              file=sys.stderr)
    if errors:
        sys.exit(f"pot: {len(errors)} problems")
    print(f"{len(texts)} texts, each translated in {', '.join(args.files)}")


if __name__ == "__main__":
    main()

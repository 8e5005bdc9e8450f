"""What help() shows is true, and the typing stubs name what the module has."""

import ast
import doctest
import os
import pathlib
import pydoc
import re

import ratolin

STUB = pathlib.Path(ratolin.__file__).parent / "ratolin-stubs" / "__init__.pyi"


def test_the_modules_examples_hold():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner()
    for test in finder.find(ratolin, "ratolin", globs={"ratolin": ratolin}):
        runner.run(test)
    result = runner.summarize(verbose=False)
    assert result.attempted >= 2 and result.failed == 0


def test_help_shows_the_inputs_and_the_errors():
    text = pydoc.render_doc(ratolin.gear, renderer=pydoc.plaintext)
    for part in ("gear(**inputs) -> Gear", "Da=44.11, z=20", "ValueError", "z2, x2", "Wk with k and z"):
        assert part in text, part
    text = pydoc.render_doc(ratolin.Gear, renderer=pydoc.plaintext)
    for part in ("as_dict", "outline(mate=False)", "reasons", "m_below m_above", "jn_min", "indexing"):
        assert part in text, part


def test_help_names_every_input_and_option_of_ratolin_calc(calc):
    # ratolin-calc's --help is written apart from its reader's tables: each
    # NAME= it shows is a keyword, and so is each option that says what is
    # computed (-s is series=; format, csv's units, output and the drawings'
    # curves are the module's own ways).
    usage = calc(["--help"], fmt="text").stdout.decode("utf-8")
    names = set(re.findall(r"(?<!\w)([A-Za-z][A-Za-z0-9_]*)=", usage))
    options = set(re.findall(r"--([a-z][a-z-]+)", usage)) - {"series", "format", "units", "output", "curves", "help", "version"}
    assert {"As", "Aa", "Wk2", "grade", "As2_ne", "tips"} <= names and options == {"machine", "plates", "change-gears"}
    text = pydoc.render_doc(ratolin.gear, renderer=pydoc.plaintext)
    shown = set(re.findall(r"[A-Za-z][A-Za-z0-9_]*", text))
    assert names - shown == set()
    for o in options:
        assert o.replace("-", "_") + "=" in text and "--" + o in text, o


# Gears that have every part between them: a pair with all the allowances
# and the milling machine; an identification from several measurements.
EVERY_PART = [
    dict(z=20, m=2, z2=40, As="-0.05,-0.10", As2="-0.05,-0.10", Aa="0.03,-0.03", machine=True),
    dict(Wk=27.848, Wk2=33.752, k=5, Da=84.6, z=40, machine=True),
    dict(z=12, m=2, dp=0.8),  # undercut, and a pin that cannot touch: findings, M_why
    dict(z=20, m=2, beta=15, bw=30, z2=40),  # a helical pair with its face width
    dict(z=20, m=2, beta=15, bw=30, z2="rack"),
]


def fits(value, annotation):
    kinds = {"float": float, "bool": bool, "str": str, "None": type(None)}
    if annotation == "list[str]":
        return isinstance(value, list) and all(isinstance(v, str) for v in value)
    if annotation == "list[Finding]":
        return isinstance(value, list) and all(isinstance(v, dict) and set(v) == {"indicator", "text"} and
                                               isinstance(v["text"], str) and
                                               (v["indicator"] is None or isinstance(v["indicator"], str))
                                               for v in value)
    return any(type(value) is kinds[k] for k in annotation.split(" | "))


def test_the_stubs_name_every_key_and_member():
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    functions = {n.name for n in tree.body if isinstance(n, ast.FunctionDef)}
    assert functions == {n for n in dir(ratolin) if callable(getattr(ratolin, n)) and not n.startswith("_")} - {"Gear"}
    (gear,) = [n for n in tree.body if isinstance(n, ast.ClassDef) and n.name == "Gear"]
    attributes = {n.target.id: ast.unparse(n.annotation) for n in gear.body if isinstance(n, ast.AnnAssign)}
    # A key of two parts (the pair's and the rack's eps_a) stands where the first has it.
    named = [key for key, _ in ratolin._fields()]
    shared = {key for key in named if named.count(key) > 1}
    annotated = [n.target.id for n in gear.body if isinstance(n, ast.AnnAssign)]
    assert len(annotated) == len(set(annotated)), "each key once"
    seen = set()
    for kw in EVERY_PART:
        g = ratolin.gear(**kw).as_dict()
        assert [k for k in attributes if k in g and k not in shared] == [k for k in g if k not in shared], \
            "the stubs' order is the json's"
        for key, value in g.items():
            assert fits(value, attributes[key]), (key, value, attributes[key])
        seen |= set(g)
    assert seen == set(attributes), "a key no gear has, or one the stubs lack"
    assert any(ratolin.gear(**kw).findings for kw in EVERY_PART), "the findings' type is seen"
    members = {n.name for n in gear.body if isinstance(n, ast.FunctionDef)}
    assert {n for n in vars(ratolin.Gear) if not n.startswith("_")} == members - {"__getitem__", "__getattr__"}


def test_the_stubs_take_the_options_as_keywords():
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    for f in (n for n in tree.body if isinstance(n, ast.FunctionDef) and n.name in ("gear", "table")):
        keywords = {a.arg: ast.unparse(a.annotation) for a in f.args.kwonlyargs}
        assert keywords["machine"] == "bool" and {"series", "plates", "change_gears"} <= set(keywords), f.name

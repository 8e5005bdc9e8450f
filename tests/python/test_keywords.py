"""What the keywords take and what a Gear gives back, beyond what the
comparison with ratolin-calc covers."""

import fractions
import subprocess
import sys

import pytest

import ratolin

try:
    import numpy
except ImportError:
    numpy = None

PLAIN = ratolin.gear(z=20, m=2.5).as_dict()


@pytest.mark.parametrize("z, m", [
    (20, 2.5), ("20", "2.5"), ("20", "2,5"), (20.0, "2.50"), (fractions.Fraction(40, 2), fractions.Fraction(5, 2)),
])
def test_a_number_or_its_text_is_the_same_input(z, m):
    assert ratolin.gear(z=z, m=m).as_dict() == PLAIN


@pytest.mark.skipif(numpy is None, reason="python3-numpy is not installed")
def test_numpy_numbers_and_arrays_are_inputs_too():
    assert ratolin.gear(z=numpy.int64(20), m=numpy.float64(2.5)).as_dict() == PLAIN
    rows = ratolin.table(z=numpy.arange(17, 21), m=numpy.array([2.5]))
    assert [r["z"] for r in rows] == [17, 18, 19, 20]


def test_a_small_number_is_typed_without_an_exponent(calc):
    # repr(1e-05) is "1e-05", which the reader would refuse as typed.
    g = ratolin.gear(z=20, m=2, x=1e-05)
    assert g.x == 1e-05
    assert g.as_dict() == calc(["z=20", "m=2", "x=0.00001"]).rows[0]


def test_none_is_a_keyword_not_given():
    assert ratolin.gear(z=20, m=2.5, x=None, z2=None, series=None).as_dict() == PLAIN


@pytest.mark.parametrize("kw, error", [
    ({"z": True, "m": 2}, TypeError),
    ({"z": 20, "m": object()}, TypeError),
    ({"z": [20], "m": 2}, TypeError),
    ({"z": range(17, 20), "m": 2}, TypeError),
    ({"z": "17..19", "m": 2}, ValueError),  # ratolin-calc's range: three gears
    ({"z": 20, "m": 2, "series": 1}, TypeError),
    ({"z": 20, "m": "2\0junk"}, ValueError),  # would be m=2 to the reader's C strings
])
def test_what_is_no_one_gear_is_refused(kw, error):
    with pytest.raises(error):
        ratolin.gear(**kw)


def test_the_options_are_keywords(calc):
    args = ["z=52", "m=2"]
    machine = calc(args + ["--machine"]).rows[0]
    assert ratolin.gear(z=52, m=2, machine=True).as_dict() == machine and machine["circle"] == 39
    assert ratolin.gear(z=52, m=2, machine=False).as_dict() == calc(args).rows[0]
    # A list of circles as ratolin-calc takes one, with commas; --plates implies --machine.
    own = calc(args + ["--plates", "41,43"]).rows[0]
    assert ratolin.gear(z=52, m=2, plates=[41, 43]).as_dict() == own
    assert ratolin.gear(z=52, m=2, plates="41,43").as_dict() == own
    gears = calc(["z=127", "m=2", "--change-gears", "24,28,32,40,44,48,56,64,72,86,100"]).rows[0]
    assert ratolin.gear(z=127, m=2, change_gears=(24, 28, 32, 40, 44, 48, 56, 64, 72, 86, 100)).as_dict() == gears
    rows = ratolin.table(z=[52, 53], m=2, machine=True)
    assert [r["circle"] for r in rows] == [r["circle"] for r in calc(["z=52", "z=53", "m=2", "--machine"]).rows]
    for bad in ("yes", 1, None.__class__):
        with pytest.raises(TypeError):
            ratolin.gear(z=52, m=2, machine=bad)
    with pytest.raises(ValueError):
        ratolin.gear(z=52, m=2, plates="no such plates")


def test_attributes_are_the_json_keys():
    g = ratolin.gear(Da=44.11, z=20)
    assert g.Da == g["Da"] == 44.11 and g.m == 2.005
    assert (g.m_below, g.m_above, g.bm) == (2, 2.5, True)
    assert g.inputs == ["Da", "z"] and g.series == "A"
    assert {"Da", "Wk", "bz", "as_dict", "outline"} <= set(dir(g))
    assert "aw" not in g.as_dict()
    with pytest.raises(AttributeError):
        g.aw  # a mate's, and there is none
    with pytest.raises(KeyError):
        g["aw"]
    d = g.as_dict()
    d["Da"] = 0
    assert g.Da == 44.11, "as_dict() is a copy"


def test_repr_is_the_call_that_gives_the_gear_again():
    for g in (ratolin.gear(z=12, m=2, x=0.3, z2=30, x2=-0.1), ratolin.gear(series="own", Df=30, z=25),
              ratolin.gear(Wk=15.3209, k=3, z=20)):
        again = eval(repr(g), {"ratolin": ratolin})
        assert again.as_dict() == g.as_dict(), repr(g)


def test_reasons_are_the_lines_ratolin_calc_says(calc):
    cases = [
        (dict(z=12, m=2), ["z=12", "m=2"], {"bz"}),
        (dict(z=8, m=2, z2=9), ["z=8", "m=2", "z2=9"], {"bz", "bv"}),
        (dict(Da=44.11, z=20), ["Da=44.11", "z=20"], {"bm"}),
        (dict(z=20, m=2), ["z=20", "m=2"], set()),
    ]
    for kw, args, lit in cases:
        g = ratolin.gear(**kw)
        assert set(g.reasons) == lit == {k for k in ("bz", "bm", "bv", "bp") if g[k]}
        assert g.sound == ("bv" not in lit)
        text = calc(args, fmt="text").stdout.decode("utf-8").splitlines()
        said = [r for rs in g.reasons.values() for r in rs]
        assert all(r in text for r in said), (said, text)
    assert any("x = 0.1177" in r for r in ratolin.gear(z=12, m=2).reasons["bz"])
    assert ratolin.gear(z=8, m=2, z2=9).reasons["bv"], "a pair that does not mesh says why"


def test_captions_name_every_number_and_indicator():
    captions = ratolin.captions()
    g = ratolin.gear(z=20, m=2, z2=40).as_dict()
    # Besides the inputs, the series' neighbours and the findings, why a measurement is missing.
    assert [k for k in g if k not in captions] == ["series", "inputs", "Wk_why", "M_why", "Wk2_why", "M2_why",
                                                    "findings", "m_below", "m_above"]
    assert captions["Da"] == "Průměr hlavové kružnice [mm]"
    assert captions["Wk"] == "Rozměr přes zuby Wk [mm]"
    assert captions["bv"] == "Nesmyslný výsledek"


def test_without_numpy_the_outline_is_a_list_of_pairs():
    code = ("import sys; sys.modules['numpy'] = None\n"
            "import ratolin\n"
            "o = ratolin.gear(z=20, m=2).outline()\n"
            "print(type(o).__name__, type(o[0]).__name__, len(o), repr(o[0]))\n")
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout.split()
    assert out[:2] == ["list", "tuple"]
    if numpy is not None:
        expected = ratolin.gear(z=20, m=2).outline()
        assert int(out[2]) == len(expected)
        assert eval(" ".join(out[3:])) == tuple(expected[0])

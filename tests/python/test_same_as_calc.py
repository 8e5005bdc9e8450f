"""The module and ratolin-calc's json are one engine behind one reader: the
same requests give the same keys and the same doubles, and the same
refusals give the same reasons."""

import random
from concurrent.futures import ThreadPoolExecutor

import pytest

import ratolin

MODULES = ["1", "1.25", "1.5", "2", "2.5", "3", "4", "5", "1.125", "1.75", "2.25", "3.5", "0.8", "1.3", "2.7"]
VARIANTS = [("z", "m"), ("D", "m"), ("Da", "m"), ("Df", "m"), ("D", "z"), ("Da", "z"), ("Df", "z")]


def decimal(rng, low, high, places=4):
    text = f"{rng.uniform(low, high):.{places}f}".rstrip("0").rstrip(".")
    return text.replace(".", ",") if rng.random() < 0.1 else text


def random_request(rng):
    """Inputs as typed for ratolin-calc: a series and NAME=TEXT pairs."""
    series = rng.choice(["A", "B", "own", "own"])
    z = str(rng.choice([rng.randint(1, 200), rng.randint(5, 60), 0, 1001, "12.5"]) if rng.random() < 0.1
            else rng.randint(5, 120))
    m = rng.choice(MODULES) if series != "own" or rng.random() < 0.3 else decimal(rng, 0.05, 12)
    shape = rng.random()
    if shape < 0.1:
        inputs = [("Wk", decimal(rng, 3, 60)), ("k", str(rng.randint(1, 8))), ("z", z)]
    elif shape < 0.2:
        inputs = [("M", decimal(rng, 10, 200)), ("dp", decimal(rng, 1, 8)), ("z", z)]
    else:
        first, second = rng.choice(VARIANTS)
        values = {"z": z, "m": m}
        for name in (first, second):
            if name not in values:
                values[name] = decimal(rng, 5, 300)
        inputs = [(first, values[first]), (second, values[second])]
        if rng.random() < 0.5:
            inputs.reverse()
    if rng.random() < 0.4:
        inputs.append(("x", decimal(rng, -1.2, 2.2, 3)))
    if rng.random() < 0.3:
        inputs.append(("z2", str(rng.randint(8, 120))))
        if rng.random() < 0.5:
            inputs.append(("x2", decimal(rng, -1, 2, 3)))
    if rng.random() < 0.15 and all(n != "dp" for n, _ in inputs):
        inputs.append(("dp", decimal(rng, 0.5, 10)))
    return series, inputs


def as_keyword(text):
    """What a script would pass: a number where it reads the same, else the text."""
    try:
        if str(int(text)) == text:
            return int(text)
        if repr(float(text)) == text:
            return float(text)
    except ValueError:
        pass
    return text


def same_value(mine, calcs):
    if isinstance(mine, float) or isinstance(calcs, (int, float)) and not isinstance(calcs, bool):
        return calcs is not None and mine is not None and float(mine).hex() == float(calcs).hex()
    return mine == calcs


def compare(series, inputs, calc):
    args = ["-s", series] + [f"{n}={t}" for n, t in inputs]
    kw = {n: as_keyword(t) for n, t in inputs}
    c = calc(args)
    try:
        g = ratolin.gear(series=series, **kw)
    except ValueError as e:
        return args, c.refused, str(e), None
    if c.refused is not None:
        return args, c.refused, None, None
    (row,) = c.rows
    mine = g.as_dict()
    assert list(mine) == list(row), args
    wrong = [k for k in row if not same_value(mine[k], row[k])]
    assert g.sound == (c.status == 0), args
    return args, None, None, wrong


def test_a_thousand_random_requests_give_the_same_doubles_and_reasons(calc):
    rng = random.Random(36)
    requests = [random_request(rng) for _ in range(1000)]
    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda r: compare(*r, calc), requests))
    solved = refused = 0
    for args, calc_refused, module_refused, wrong in results:
        if wrong is None:
            assert module_refused == calc_refused, args
            refused += 1
        else:
            assert wrong == [], (args, wrong)
            solved += 1
    # Both kinds are there in numbers, or the comparison proves little.
    assert solved > 500 and refused > 100, (solved, refused)


# Refusals of each kind the reader and the engine give.
REFUSED = [
    {"z": 20},
    {"z": 20, "m": 2, "D": 40},
    {"z": 20, "q": 2},
    {"Z": 20, "m": 2},
    {"z": 20, "t": 2},
    {"z": 20, "m": 3.3},
    {"z": 20, "m": 0},
    {"z": 20.5, "m": 2},
    {"z": 20, "m": 2, "x": 2.5},
    {"z": 20, "m": 2, "x2": 0.1},
    {"z": 20, "m": 2, "k": 3},
    {"Wk": 15.3209, "z": 20},
    {"M": 44.78, "z": 20},
    {"Wk": 15.3209, "k": 3, "z": 20, "m": 2},
    {"z": 20, "m": 2, "z2": 40.5},
    {"z": 20, "m": 2, "dp": -1},
    {"z": 20, "m": "2;3"},
    {"z": 20, "m": float("nan")},
    {"-o": "file", "z": 20, "m": 2},  # an input's name, however it looks
    {"series": "C", "z": 20, "m": 2},
]


@pytest.mark.parametrize("kw", REFUSED, ids=lambda kw: " ".join(f"{k}={v}" for k, v in kw.items()))
def test_refused_inputs_raise_the_reason_ratolin_calc_gives(kw, calc):
    series = kw.pop("series", None)
    args = (["-s", series] if series else []) + ["--"] + [
        f"{k}={ratolin_text(v)}" for k, v in kw.items()]
    c = calc(args)
    assert c.refused, args
    with pytest.raises(ValueError) as raised:
        ratolin.gear(**kw, **({"series": series} if series else {}))
    assert str(raised.value) == c.refused


def ratolin_text(v):
    return "nan" if v != v else str(v) if not isinstance(v, float) else format(v, "f").rstrip("0").rstrip(".")


def test_a_table_is_ratolin_calcs_rows_in_its_order(calc):
    kw = dict(z=range(8, 30), m=[1, 2.5], x=[0, 0.3], z2=40, series="own")
    args = ["-s", "own", "z=8..29", "m=1", "m=2.5", "x=0", "x=0.3", "z2=40"]
    rows = ratolin.table(**kw)
    expected = calc(args).rows
    assert len(rows) == len(expected) == 22 * 2 * 2
    for mine, theirs in zip(rows, expected):
        assert list(mine) == list(theirs)
        assert all(same_value(mine[k], theirs[k]) for k in theirs), theirs


def test_a_table_with_a_refused_value_is_refused_whole(calc):
    c = calc(["z=17..19", "m=2", "m=3.3"])
    assert c.refused
    with pytest.raises(ValueError) as raised:
        ratolin.table(z=range(17, 20), m=[2, 3.3])
    assert str(raised.value) == c.refused

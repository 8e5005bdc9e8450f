"""The module in an English locale: its refusals and reasons as ratolin-calc
says them there, its captions English; Czech in the C locale. Each case runs
an interpreter of its own, as the language is chosen at import."""

import json
import os
import subprocess
import sys

import pytest

PROBE = r"""
import json, sys, warnings
warnings.simplefilter("always")
with warnings.catch_warnings(record=True) as caught:
    import ratolin
out = {"warned": [str(w.message) for w in caught], "caption": ratolin.captions()["Da"]}
try:
    out["reasons"] = ratolin.gear(**json.loads(sys.argv[1])).reasons
except ValueError as e:
    out["refused"] = str(e)
print(json.dumps(out))
"""


def probe(kw, **env):
    e = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LANG", "LANGUAGE", "RATOLIN_LANG")}
    e.update(env)
    r = subprocess.run([sys.executable, "-c", PROBE, json.dumps(kw)], capture_output=True, env=e, timeout=60)
    assert r.returncode == 0, r.stderr.decode()
    return json.loads(r.stdout)


CASES = [
    ({"z": 20, "m": 3.3}, ["z=20", "m=3.3"]),       # the reader's refusal, with the engine's inside
    ({"z": 20, "m": 2, "x": 2.5}, ["z=20", "m=2", "x=2.5"]),
    ({"M": 2, "dp": 3, "z": 20}, ["M=2", "dp=3", "z=20"]),  # pins that give no gear
    ({"z": 20, "m": 2, "beta": 15, "hand": "up"}, ["z=20", "m=2", "beta=15", "hand=up"]),
    ({"z": 20, "m": 2, "z2": "rack", "x2": 0.3}, ["z=20", "m=2", "z2=rack", "x2=0.3"]),
]


@pytest.mark.parametrize("kw,args", CASES, ids=lambda c: str(c))
def test_a_refusal_is_ratolin_calcs_in_english(kw, args, calc):
    got = probe(kw, LANG="en_US.UTF-8")
    c = calc(["--", *args], env={"LC_ALL": "", "LANG": "en_US.UTF-8"})
    assert c.refused and got["refused"] == c.refused
    assert got["refused"].isascii(), got["refused"]


def test_reasons_and_captions_in_the_locales_language(calc):
    english = probe({"z": 12, "m": 2, "z2": 13}, LANG="en_US.UTF-8")
    rows = calc(["z=12", "m=2", "z2=13"], env={"LC_ALL": "", "LANG": "en_US.UTF-8"}).rows
    said = {}
    for f in rows[0]["findings"]:
        said.setdefault(f["indicator"], []).append(f["text"])
    assert english["reasons"] == {**{k: [] for k in ("bz", "bv")}, **said}
    assert english["reasons"]["bv"][0].startswith("Interference: the mate's tip")
    assert english["caption"] == "Tip diameter [mm]"
    # A helical gear's and a rack's reasons too.
    helical = probe({"z": 8, "m": 2, "beta": 20}, LANG="en_US.UTF-8")
    assert helical["reasons"]["bz"][0].startswith("The tooth is undercut: x = 0 is less than x_min = (14 - zn)/17")
    rack = probe({"z": 8, "m": 2, "z2": "rack"}, LANG="en_US.UTF-8")
    assert "Interference: the rack's tip reaches below the start of the gear's involute" in rack["reasons"]["bv"]
    czech = probe({"z": 12, "m": 2}, LANG="C.UTF-8", LANGUAGE="en")
    assert czech["caption"] == "Průměr hlavové kružnice [mm]"
    assert czech["reasons"]["bz"][0].startswith("Zub je podříznutý")


def test_a_language_it_has_not_is_a_warning_and_the_locales():
    got = probe({"z": 20, "m": 2}, LANG="en_US.UTF-8", RATOLIN_LANG="xx")
    assert got["warned"] == ["RATOLIN_LANG=xx: no such language; the languages are cs and en"]
    assert got["caption"] == "Tip diameter [mm]"
    got = probe({"z": 20, "m": 2}, LANG="cs_CZ.UTF-8", RATOLIN_LANG="de")
    assert got["warned"] == ["RATOLIN_LANG=de: takový jazyk neznám, jazyky jsou cs a en"]

"""The module under test is the build's (PYTHONPATH), ratolin-calc beside it
(RATOLIN_CALC), both set by ctest; run with Debian's /usr/bin/python3."""

import json
import os
import subprocess

import pytest

# The module speaks the locale's language from its import: Czech here, as
# ratolin-calc below is run, whatever the shell that started the tests.
os.environ["LC_ALL"] = "C.UTF-8"
os.environ.pop("RATOLIN_LANG", None)

CALC = os.environ.get("RATOLIN_CALC", "ratolin-calc")
SOURCE = os.environ.get("RATOLIN_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


class Calc:
    """ratolin-calc run once: its json rows, or the reason it refused."""

    def __init__(self, args, fmt="json", env=None):
        e = dict(os.environ, LC_ALL="C.UTF-8")
        e.update(env or {})
        out = subprocess.run([CALC, "-f", fmt, *args], capture_output=True, env=e, timeout=60)
        self.status = out.returncode
        self.stdout = out.stdout
        err = out.stderr.decode("utf-8")
        self.refused = err[len("ratolin-calc: "):-1] if self.status == 2 else None
        self.rows = json.loads(out.stdout) if fmt == "json" and self.status != 2 else None


@pytest.fixture
def calc():
    return Calc

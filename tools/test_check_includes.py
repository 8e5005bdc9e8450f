"""The include check passes on the tree and fails on each wrong-way include."""
import pathlib
import tempfile
import unittest

import check_includes

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# (file that includes, what it includes, allowed)
CASES = [
    ("platform/console/x.cpp", "platform/dos/messages.hpp", False),
    ("platform/console/x.cpp", "platform/terminal/render.hpp", False),
    ("platform/dos/x.cpp", "platform/terminal/terminal.hpp", False),
    ("platform/dos/x.cpp", "video/font.hpp", False),
    ("platform/terminal/x.cpp", "platform/dos/krit_hook.hpp", False),
    ("video/x.cpp", "ui/okno.hpp", False),
    ("ui/x.cpp", "report/protokol.hpp", False),
    ("calc/x.cpp", "video/font.hpp", False),
    ("screens/x.cpp", "platform/terminal/render.hpp", False),
    ("screens/x.cpp", "shell/krit_dialog.hpp", False),
    ("report/x.cpp", "platform/console/headless.hpp", False),
    ("shell/x.cpp", "platform/terminal/terminal.hpp", True),
    ("report/x.cpp", "video/file.hpp", True),
    ("platform/dos/x.cpp", "platform/console/console.hpp", True),
]


class IncludeCheck(unittest.TestCase):
    def test_tree_passes(self):
        self.assertEqual(check_includes.check(SRC), [])

    def test_planted_includes(self):
        for home, target, allowed in CASES:
            with self.subTest(home=home, target=target), tempfile.TemporaryDirectory() as tmp:
                file = pathlib.Path(tmp) / home
                file.parent.mkdir(parents=True)
                file.write_text(f'#include "{target}"\n')
                errors = check_includes.check(tmp)
                self.assertEqual(errors == [], allowed, errors)


if __name__ == "__main__":
    unittest.main()

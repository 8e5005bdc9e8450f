"""The include check passes on the tree, fails on each wrong-way include, and
takes what is allowed from the table of rooms alone."""
import pathlib
import re
import tempfile
import unittest

import check_includes

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# (file that includes, what it includes, allowed): every room, a use it has
# and uses it has not.
CASES = [
    ("gear/x.cpp", "gear/constants.hpp", True),
    ("gear/x.cpp", "platform/pc/cp852.hpp", False),
    ("gear/x.cpp", "calc/vypocet.hpp", False),
    ("gear/x.cpp", "drawing/drawing.hpp", False),
    ("platform/pc/x.cpp", "platform/pc/utf8.hpp", True),
    ("platform/pc/x.cpp", "platform/console/console.hpp", False),
    ("lang/x.cpp", "platform/pc/utf8.hpp", True),
    ("lang/x.cpp", "platform/console/console.hpp", False),
    ("platform/dos/x.cpp", "lang/tr.hpp", True),
    ("platform/console/x.cpp", "lang/tr.hpp", False),
    ("platform/console/x.cpp", "platform/pc/cp852.hpp", True),
    ("platform/console/x.cpp", "platform/dos/messages.hpp", False),
    ("platform/console/x.cpp", "platform/terminal/render.hpp", False),
    ("platform/dos/x.cpp", "platform/console/console.hpp", True),
    ("platform/dos/x.cpp", "platform/terminal/terminal.hpp", False),
    ("platform/dos/x.cpp", "video/font.hpp", False),
    ("platform/terminal/x.cpp", "platform/pc/utf8.hpp", True),
    ("platform/terminal/x.cpp", "platform/dos/krit_hook.hpp", False),
    ("platform/window/x.cpp", "platform/console/backend.hpp", True),
    ("platform/window/x.cpp", "platform/dos/messages.hpp", False),
    ("platform/window/x.cpp", "platform/terminal/render.hpp", False),
    ("platform/web/x.cpp", "platform/dos/filestream.hpp", True),
    ("platform/web/x.cpp", "platform/terminal/render.hpp", False),
    ("platform/web/x.cpp", "ui/okno.hpp", False),
    ("report_text/x.cpp", "gear/solve.hpp", True),
    ("report_text/x.cpp", "platform/pc/cp852.hpp", True),
    ("report_text/x.cpp", "lang/tr.hpp", True),
    ("report_text/x.cpp", "platform/dos/stream.hpp", False),
    ("report_text/x.cpp", "calc/gearform.hpp", False),
    ("drawing/x.cpp", "gear/teeth.hpp", True),
    ("drawing/x.cpp", "lang/tr.hpp", True),
    ("drawing/x.cpp", "platform/pc/cp852.hpp", True),  # through the languages' room
    ("drawing/x.cpp", "platform/dos/stream.hpp", False),
    ("drawing/x.cpp", "report_text/report_text.hpp", False),
    ("video/x.cpp", "platform/dos/dos.hpp", True),
    ("video/x.cpp", "ui/okno.hpp", False),
    ("ui/x.cpp", "platform/pc/keys.hpp", True),
    ("ui/x.cpp", "gear/typed.hpp", True),
    ("ui/x.cpp", "video/font.hpp", False),
    ("ui/x.cpp", "report/protokol.hpp", False),
    ("calc/x.cpp", "ui/policko.hpp", True),
    ("calc/x.cpp", "gear/inspection.hpp", True),
    ("calc/x.cpp", "video/font.hpp", False),
    ("report/x.cpp", "video/file.hpp", True),
    ("report/x.cpp", "report_text/report_text.hpp", True),
    ("report/x.cpp", "drawing/drawing.hpp", False),
    ("report/x.cpp", "screens/obrazovka.hpp", False),
    ("report/x.cpp", "platform/console/headless.hpp", False),
    ("screens/x.cpp", "report/protokol.hpp", True),
    ("screens/x.cpp", "platform/terminal/render.hpp", False),
    ("screens/x.cpp", "shell/krit_dialog.hpp", False),
    ("shell/x.cpp", "platform/terminal/terminal.hpp", True),
    ("shell/x.cpp", "platform/window/window.hpp", True),
    ("shell/x.cpp", "cli/request.hpp", False),
    ("cli/x.cpp", "gear/solve.hpp", True),
    ("cli/x.cpp", "report_text/report_text.hpp", True),
    ("cli/x.cpp", "drawing/drawing.hpp", True),
    ("cli/x.cpp", "platform/dos/newfile.hpp", True),
    ("cli/x.cpp", "report/protokol.hpp", False),
    ("cli/x.cpp", "calc/vypocet.hpp", False),
    ("cli/x.cpp", "ui/policko.hpp", False),
    ("cli/x.cpp", "video/font.hpp", False),
    ("cli/x.cpp", "screens/obrazovka.hpp", False),
    ("cli/x.cpp", "shell/ratolin.hpp", False),
    ("cli/x.cpp", "platform/terminal/terminal.hpp", False),
    ("cli/x.cpp", "format/columns.hpp", True),
    # The formats take a solved row, never the command it was read from.
    ("format/x.cpp", "gear/solve.hpp", True),
    ("format/x.cpp", "lang/tr.hpp", True),
    ("format/x.cpp", "cli/command.hpp", False),
    ("format/x.cpp", "report_text/report_text.hpp", False),
    ("format/x.cpp", "platform/dos/stream.hpp", False),
    ("python/x.cpp", "format/fields.hpp", True),
    ("python/x.cpp", "drawing/drawing.hpp", True),
    ("python/x.cpp", "platform/dos/stream.hpp", True),
    ("python/x.cpp", "calc/vypocet.hpp", False),
    ("python/x.cpp", "ui/policko.hpp", False),
    ("cli/x.cpp", "python/solved.hpp", False),
]


def planted(home, target, allowed=check_includes.ALLOWED):
    """The check's errors on a tree of one file that includes target."""
    with tempfile.TemporaryDirectory() as tmp:
        file = pathlib.Path(tmp) / home
        file.parent.mkdir(parents=True)
        file.write_text(f'#include "{target}"\n')
        return check_includes.check(tmp, allowed)


class IncludeCheck(unittest.TestCase):
    def test_tree_passes(self):
        self.assertEqual(check_includes.check(SRC), [])

    def test_planted_includes(self):
        for home, target, allowed in CASES:
            with self.subTest(home=home, target=target):
                errors = planted(home, target)
                self.assertEqual(errors == [], allowed, errors)

    def test_every_room_has_a_case(self):
        self.assertEqual({check_includes.part_of(home) for home, _, _ in CASES}, set(check_includes.ALLOWED))

    def test_the_table_alone_decides(self):
        table = check_includes.ROOMS_FILE.read_text(encoding="utf-8")
        widened_table, n = re.subn(r"^cli\s+.*$", "cli screens", table, flags=re.M)
        self.assertEqual(n, 1)
        widened = check_includes.load_rooms(widened_table)
        self.assertEqual(planted("cli/x.cpp", "screens/obrazovka.hpp", widened), [])
        # Headers alone (in brackets) count for the includes as a use does.
        bracketed = check_includes.load_rooms("a\nb [a]\nc b\n")
        self.assertEqual(bracketed["c"], {"a", "b"})

    def test_a_name_stands_once(self):
        with tempfile.TemporaryDirectory() as tmp:
            for rel in ("calc/keymap.hpp", "ui/keymap.hpp", "shell/main.cpp", "cli/main.cpp"):
                (pathlib.Path(tmp) / rel).parent.mkdir(parents=True, exist_ok=True)
                (pathlib.Path(tmp) / rel).write_text("\n")
            self.assertEqual(check_includes.check(tmp), ["ui/keymap.hpp: the same name as calc/keymap.hpp"])

    def test_a_table_out_of_order_is_refused(self):
        for text in ("a b\nb\n", "a\na\n"):
            with self.subTest(text=text), self.assertRaises(ValueError):
                check_includes.load_rooms(text)


if __name__ == "__main__":
    unittest.main()

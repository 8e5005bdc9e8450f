"""The Czech manuals against the English ones: every option, key and name an
English page gives is in its Czech translation, and the check finds a name
left out wherever a page may give it."""
import contextlib
import io
import pathlib
import tempfile
import unittest

import check_manuals

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGES = [("ratolin.1", "ratolin.cs.1"), ("ratolin-calc.1", "ratolin-calc.cs.1")]


class ThePages(unittest.TestCase):
    def test_each_czech_page_names_all_its_english_page_names(self):
        for english, czech in PAGES:
            with self.subTest(page=czech):
                said = check_manuals.complaint(str(ROOT / "doc" / english), str(ROOT / "doc" / czech))
                if said:
                    self.fail("\n" + said)

    def test_the_pages_give_what_users_type(self):
        # A check that read nothing would pass every translation.
        calc = check_manuals.names(str(ROOT / "doc" / "ratolin-calc.1"))
        for name in ["--machine", "--plates", "-u", "As=", "As_ne", "Wk_why", "jn_min", "grade=", "findings",
                     "tips=full", "dFf", "k_tip", "machining_note", "alfa_w", "Ctrl+C", "TABLE"]:
            self.assertIn(name, calc)
        program = check_manuals.names(str(ROOT / "doc" / "ratolin.1"))
        for name in ["F1", "F2", "F3", "F9", "F10", "Esc", "Nahoru", "Shift+Tab", "Ctrl+\\", "-nowaits"]:
            self.assertIn(name, program)


HEAD = '.TH T 1\n.SH NAME\nt \\- t\n.SH ENVIRONMENT\n.SH OPTIONS\n'


class TheCheck(unittest.TestCase):
    def lacks(self, english, czech):
        with tempfile.TemporaryDirectory() as d:
            en, cs = pathlib.Path(d, "t.1"), pathlib.Path(d, "t.cs.1")
            en.write_text(HEAD + english, encoding="utf-8")
            cs.write_text(HEAD + czech, encoding="utf-8")
            return check_manuals.missing(str(en), str(cs))

    def test_names_left_out_of_the_czech_page(self):
        # (what the English page says, what the Czech one says, what it lacks)
        cases = [
            (".TP\n.B \\-\\-machine\na milling machine.\n", ".TP\n.B \\-\\-plates\nkruhy.\n", ["--machine"]),
            (".BR \\-u \", \" \\-\\-units\nunits.\n", ".B \\-u\njednotky.\n", ["--units"]),
            (".BI As= UPPER , LOWER \"\\fR or \\fPAs_ne=\" UPPER\n", ".BI As= HORNÍ\n", ["As_ne", "As_ne="]),
            ("the least backlash jn_min and grade=8.\n", "nejmenší vůle.\n", ["grade=", "jn_min"]),
            ("press F9 or Ctrl+H there.\n", "stiskněte F10.\n", ["Ctrl+H", "F9"]),
            (".B F1\\fR, \\fPF2\nthe help.\n", ".B F1\nnápověda.\n", ["F2"]),
            (".B ratolin-calc z=52 m=2 \\-\\-machine\n", ".B ratolin-calc z=52 m=2\n", ["--machine"]),
        ]
        for english, czech, lacked in cases:
            with self.subTest(english=english):
                self.assertEqual(self.lacks(english, czech), lacked)

    def test_what_each_language_says_in_its_own_words(self):
        cases = [
            # Plain words, section names and italic placeholders are the language's own.
            ("the gear is computed (see\n.BR ENVIRONMENT ).\n", "kolo se spočítá (viz\n.BR PROSTŘEDÍ ).\n"),
            (".BI dp= VALUE\npin.\n", ".BI dp= HODNOTA\nváleček.\n"),
            # The font a \\fR switches to holds into the next argument.
            (".B 0\\fR to \\fP9\\fR, \\fP. ,\na number.\n", ".B 0\\fR až \\fP9\\fR, \\fP. ,\nčíslo.\n"),
            # The arrow keys by their Czech names, the formulas' alpha as alfa.
            (".B Up\\fR, \\fPDown\nmove; Left too.\n", ".B Nahoru\\fR, \\fPDolů\npohyb; Vlevo také.\n"),
            ("inv(alpha_M) = dp/db\n", "inv(alfa_M) = dp/db\n"),
            # A name in running text is named, bold or not.
            (".B Wk_max\nthe span.\n", "rozměr Wk_max.\n"),
            (".B grade=\"8 DIN 3962\"\n", ".B grade=\"8 DIN 3962\"\n"),
        ]
        for english, czech in cases:
            with self.subTest(english=english):
                self.assertEqual(self.lacks(english, czech), [])

    def test_the_message_names_each_name_on_a_line(self):
        with tempfile.TemporaryDirectory() as d:
            en, cs = pathlib.Path(d, "t.1"), pathlib.Path(d, "t.cs.1")
            en.write_text(HEAD + ".B beta= hand=\nthe helix.\n", encoding="utf-8")
            cs.write_text(HEAD + "šroubovice.\n", encoding="utf-8")
            said = check_manuals.complaint(str(en), str(cs))
            self.assertIn("%s does not name what %s names" % (cs, en), said)
            self.assertIn("\n  beta=\n  hand=\n", said)
            with contextlib.redirect_stderr(io.StringIO()) as err:
                self.assertEqual(check_manuals.main(["check_manuals.py", str(en), str(cs)]), 1)
            self.assertEqual(err.getvalue(), said)
            self.assertEqual(check_manuals.complaint(str(en), str(en)), "")
            self.assertEqual(check_manuals.main(["check_manuals.py", str(en), str(en)]), 0)


if __name__ == "__main__":
    unittest.main()

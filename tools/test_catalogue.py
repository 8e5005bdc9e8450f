"""The texts to translate and their catalogues: every text of the sources has
a non-empty, non-fuzzy English entry that can stand where the text stands,
and the check finds each way a catalogue can go wrong."""
import pathlib
import subprocess
import tempfile
import unittest

import pot

ROOT = pathlib.Path(__file__).resolve().parent.parent
CATALOGUES = sorted((ROOT / "po").glob("*.po"))


class TheTree(unittest.TestCase):
    def test_every_catalogue_translates_every_text(self):
        texts = pot.collect()
        self.assertGreater(len(texts), 200)
        self.assertTrue(CATALOGUES)
        for po in CATALOGUES:
            with self.subTest(po=po.name):
                self.assertEqual(pot.check(po, texts), [])

    def test_msgfmt_takes_each_catalogue(self):
        # Its own checks too: formats, and headers, and no fuzzy entry left.
        for po in CATALOGUES:
            with self.subTest(po=po.name):
                r = subprocess.run(["msgfmt", "--check", "--statistics", "-o", "/dev/null", str(po)],
                                   capture_output=True, text=True)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertNotIn("fuzzy", r.stderr)
                self.assertNotIn("untranslated", r.stderr)

    def test_the_program_texts_are_found(self):
        texts = pot.collect()
        for text in ["Výpočet ozubení", "Průměr hlavové kružnice [mm]", " Chyba: [%c] %s    ",
                     "disk je chranen proti zapisu", "* Inicializace:\n", "\nRatolin v. %s - konec\n",
                     "Okno terminálu je příliš malé (%d×%d).\nRatolin potřebuje alespoň 80×25 znaků.\n"]:
            self.assertIn(text, texts)
        # ratolin-calc's, the engine's and the drawing's, and the report's.
        for text in ["Hlášení: %s", "Zub je podříznutý: x = %s je menší než x_min = (14 - z)/17 = %s. %s",
                     "Modul ozubení", "Alfa", "Nutna korekce", "Čelní ozubené kolo"]:
            self.assertIn(text, texts)

    def test_no_text_is_put_together_in_pieces(self):
        problems = []
        pot.collect(problems=problems)
        self.assertEqual(problems, [])


SOURCE = r'''
// "Zakomentováno"_cp is no text
/* nor "Také ne"_cp */
void f() {
  setchyba("Soubor nenalezen"_cp);
  cputs(tr("- Znovu "));
  const char* t[] = {to_translate("chyba zapisu"), "jen tak"};
  printf(tr("Radek\n" "druhy %s\n"), "x");
  put("Dva " "kusy"_cp);
  char c = '"';
  auto raw = R"(tr("raw")_cp)";
  g("Nutná \"korekce\"\t"_cp);
}
'''


class Extraction(unittest.TestCase):
    def test_what_counts_as_a_text(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp)
            (src / "ui").mkdir()
            (src / "cli").mkdir()
            (src / "ui" / "x.cpp").write_text(SOURCE, encoding="utf-8")
            (src / "cli" / "y.cpp").write_text('f("Výstup"_cp); g(tr("Ano"));\n', encoding="utf-8")
            # A room not translated yet: its marked texts only.
            kept, pot.UNTRANSLATED, pot.UTF8_ROOMS = (pot.UNTRANSLATED, pot.UTF8_ROOMS), ("cli/",), ()
            try:
                texts = pot.collect(src)
            finally:
                pot.UNTRANSLATED, pot.UTF8_ROOMS = kept
        self.assertEqual(list(texts), ["Ano", "Soubor nenalezen", "- Znovu ", "chyba zapisu", "Radek\ndruhy %s\n",
                                       "Dva kusy", 'Nutná "korekce"\t'])
        self.assertEqual(texts["Soubor nenalezen"], ["src/ui/x.cpp:5"])

    def test_texts_of_the_rooms_of_utf8(self):
        # Every Czech literal is a text; one put together with + is no whole text.
        source = ('f("Zub je špičatý"); g(worded("Modul %s", {m})); h("Modul " + m); k(x + " mm, větší");\n'
                  't += "Hlášení:\\n"; s(std::string("Volba -") + c); n("ASCII " + m); q(to_translate("kolo 1"));\n')
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp)
            (src / "gear").mkdir()
            (src / "gear" / "x.cpp").write_text(source, encoding="utf-8")
            problems = []
            texts = pot.collect(src, problems)
        self.assertEqual(list(texts), ["Zub je špičatý", "Modul %s", " mm, větší", "Hlášení:\n", "kolo 1"])
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("' mm, větší' is put together with +", problems[0])

    def test_template_is_read_back(self):
        texts = {"Konec": ["src/a.cpp:1"], "Dva\nradky %s\n": ["src/b.cpp:2", "src/c.cpp:3"]}
        with tempfile.TemporaryDirectory() as tmp:
            out = pathlib.Path(tmp) / "t.pot"
            pot.write_pot(texts, out)
            entries = pot.read_po(out)
            r = subprocess.run(["msgfmt", "--check", "-o", "/dev/null", str(out)], capture_output=True, text=True)
        self.assertEqual([e["msgid"] for e in entries], ["", "Konec", "Dva\nradky %s\n"])
        self.assertIn("c-format", entries[2]["flags"])
        self.assertEqual(r.returncode, 0, r.stderr)


TEXTS = {" Soubor uložen!": ["src/x.cpp:1"], "Alfa [°]": ["src/x.cpp:2"], " Chyba: [%c] %s": ["src/x.cpp:3"],
         "* Inicializace:\n": ["src/x.cpp:4"], "sa ≤ 0": ["src/gear/y.cpp:5"]}
# A text that is not in code page 852 (never on the screen) may have a translation that is not either.
GOOD = {" Soubor uložen!": " File saved!", "Alfa [°]": "Pressure angle [°]", " Chyba: [%c] %s": " Error: [%c] %s",
        "* Inicializace:\n": "* Initialization:\n", "sa ≤ 0": "sa ≤ 0 (pointed)"}


def catalogue(entries, extra=""):
    out = ['msgid ""', 'msgstr "Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for text, (tr, flags) in entries.items():
        if flags:
            out.append("#, " + flags)
        out += ["msgid " + pot.po_string(text), "msgstr " + pot.po_string(tr), ""]
    return "\n".join(out) + extra


class Check(unittest.TestCase):
    def errors(self, change=None, drop=None, extra=""):
        entries = {t: (GOOD[t], "") for t in GOOD if t != drop}
        if change:
            entries.update(change)
        with tempfile.TemporaryDirectory() as tmp:
            po = pathlib.Path(tmp) / "xx.po"
            po.write_text(catalogue(entries, extra), encoding="utf-8")
            return pot.check(po, TEXTS)

    def test_a_good_catalogue_passes(self):
        self.assertEqual(self.errors(), [])
        # An obsolete entry is kept for the translator, not counted.
        self.assertEqual(self.errors(extra='#~ msgid "Stare"\n#~ msgstr "Old"\n'), [])

    def test_each_fault(self):
        cases = [
            ("fuzzy", {" Soubor uložen!": (" File saved!", "fuzzy")}, None, "is fuzzy"),
            ("empty", {" Soubor uložen!": ("", "")}, None, "has no translation"),
            ("missing", None, "Alfa [°]", "is not in"),
            ("stale", {"Stary text": ("Old text", "")}, None, "no text of the sources"),
            ("conversions", {" Chyba: [%c] %s": (" Error: %s [%c]", "")}, None, "printf conversions"),
            ("margin", {" Soubor uložen!": ("File saved!", "")}, None, "does not start"),
            ("lines", {"* Inicializace:\n": ("* Initialization:", "")}, None, "other lines"),
            ("ascii", {"* Inicializace:\n": ("* Inicializace é:\n", "")}, None, "must be ASCII"),
            ("code_page", {"Alfa [°]": ("Pressure angle [∠]", "")}, None, "not in code page 852"),
            ("code_page_of_the_screen", {" Soubor uložen!": (" File saved ≤!", "")}, None, "not in code page 852"),
        ]
        for name, change, drop, said in cases:
            with self.subTest(name):
                errors = self.errors(change, drop)
                self.assertEqual(len(errors), 1, errors)
                self.assertIn(said, errors[0])


if __name__ == "__main__":
    unittest.main()

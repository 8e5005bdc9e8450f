// The workshop page (dilna/) in headless Chromium against ratolin-calc: a
// whole calculation by touch on two phones and a tablet and by the keyboard
// alone on a desk, its sizes and names; a thousand requests typed into it;
// the page offline. The sessions are tests/web/workshop.py; skipped without
// Chromium or a page built by `make web`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/spawned.hpp"
#include "support/tempdir.hpp"

namespace ratolin {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;

class Workshop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::on_path("chromium")) GTEST_SKIP() << "no chromium";
    if (!fs::exists(fs::path(RATOLIN_WEB_DIR) / "dilna" / "ratolin-engine.wasm")) GTEST_SKIP() << "no page: make web";
  }

  // One of workshop.py's sessions into out; false when it failed to run.
  static bool session(const char* what, const fs::path& out, const std::string& more = "") {
    const std::string command = std::string("python3 -B ") + RATOLIN_SOURCE_DIR + "/tests/web/workshop.py " +
                                RATOLIN_WEB_DIR + " " + out.string() + " " + RATOLIN_CALC_BINARY + " " + what + more;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

// Series B, "Da, z", z = 20, Da = 44,11, a mate of 40 teeth, x = 0.3: by taps
// and the phone's number keyboard, then by Tab, the arrows, digits, Space and
// Enter; the pair turned, pinched or wheeled to a tooth; the SVG downloaded.
// In every state on the way: no text under 16 CSS px, no target under 44 px,
// nothing to scroll across; every field labelled, every result and control
// named in the accessibility tree (a result by its caption and its value).
TEST_F(Workshop, ByTouchAndByKeyboardAtFourSizes) {
  const char* shots = std::getenv("RATOLIN_WORKSHOP_SCREENSHOTS");
  test::TempDir out;
  ASSERT_TRUE(session("sizes", out.path(), shots != nullptr ? std::string(" --screenshots ") + shots : ""))
      << "the sessions failed (see above)";
  const std::string same = "as ratolin-calc; text >= 16 px yes; targets >= 44 px yes; across 0 px; unnamed []; "
                           "unlabelled []\n";
  EXPECT_EQ(read_bytes(out / "sizes.txt"),
            "phone-412x915 taps: turned, pinched; " + same + "phone-360x640 taps: turned, pinched; " + same +
                "tablet-768x1024 taps: turned, pinched; " + same +
                "desk-1920x1080 keyboard: keys zoom, wheel zooms, download the same, Tab misses []; " + same);
}

// Random series, variants (the seven and the two measurements), values as
// typed (a decimal comma too, values the form refuses), shifts and mates,
// each typed into the page's fields and read from what it shows: every value
// the double of ratolin-calc's json and its text as ratolin-calc shows it,
// the same indicators with the same reasons, or the same refusal.
TEST_F(Workshop, AThousandRequestsAsRatolinCalc) {
  test::TempDir out;
  ASSERT_TRUE(session("same", out.path())) << "the session failed (see above)";
  const std::string same = read_bytes(out / "same.txt");
  EXPECT_EQ(same.substr(0, same.find(" (")), "1000 requests: 1000 as ratolin-calc") << same;
}

// Loaded once, the server stopped: the kept copy opens and computes; the
// page is installable and linked both ways with the program's page. Opened
// as a file, it says it needs a server (the text table's line, written in
// by the build).
TEST_F(Workshop, OfflineInstallableAndLinked) {
  test::TempDir out;
  ASSERT_TRUE(session("offline", out.path())) << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "offline.txt"),
            "kept: yes\n"
            "installable: yes\n"
            "server stopped, reloaded: computes as ratolin-calc\n"
            "links to the program: yes\n"
            "the program links here: yes\n"
            "opened as a file: Načítá se… Stránka se otevírá přes webový server.\n");
}

// A new build put on the server while the page is open is kept in the
// background and waits: the open page and its reload stay on their own copy
// (never a file of the next build among theirs), the next opening has the
// new one, and the page says so.
TEST_F(Workshop, ANewBuildFromTheNextOpening) {
  test::TempDir out;
  ASSERT_TRUE(session("update", out.path())) << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "update.txt"),
            "new build kept: yes, waiting; the open page left as it is\n"
            "its files: its own build\n"
            "it says: Nová verze stránky je připravena: načte se při příštím otevření.\n"
            "reloaded: the kept copy\n"
            "opened again: the next build\n");
}

// At the machine, z = 52 (plain indexing on a 40:1 head: 40/52 = 30/39 of a
// turn) and z = 127 (a prime: differential indexing as on 128, 40/128 = 5/16
// of a turn, the change gears 40·(128 - 127)/128 = 5/16 = 24/48 · 40/64):
// what is measured there, the form cutter of both sets, the depth of cut
// (2.25·m) and the indexing in words before its figures; every value
// ratolin-calc --machine's.
TEST_F(Workshop, AtTheMachine) {
  test::TempDir out;
  ASSERT_TRUE(session("machine", out.path())) << "the session failed (see above)";
  const std::string common =
      "Hloubka řezu od hlavy, nejmenší depth_min = 4.5 mm\n"
      "Hloubka řezu od hlavy, největší depth_max = 4.5 mm\n";
  EXPECT_EQ(read_bytes(out / "machine.txt"),
            "z = 52: as ratolin-calc\n"
            "Průměr hlavové kružnice Da = 108 mm\n"
            "Průměr patní kružnice Df = 99 mm\n"
            "Rozměr přes zuby W6 = 33.93 mm\n"
            "Průměr měřicích válečků dp = 3.456 mm\n"
            "Rozměr přes válečky M = 108.8608 mm\n"
            "Modulová fréza číslo, sada 8 kusů cutter8 = 6\n"
            "Zuby, které ta fréza řeže cutter8_z = 35 až 54\n"
            "Modulová fréza číslo, sada 15 kusů cutter15 = 6.5\n"
            "Zuby, které ta fréza řeže cutter15_z = 42 až 54\n" +
                common +
                "Dělení indexing = 30 děr na kruhu o 39 dírách\n"
                "Proč frézu nebo dělení nelze určit machining_note = —\n"
                "Celé otáčky kliky na zub turns = 0\n"
                "A děr navíc holes = 30\n"
                "Na kruhu o tolika dírách circle = 39\n"
                "Diferenciální dělení differential = ne\n"
                "Dělí se jako na tolik dílů counted = —\n"
                "Výměnná kola, hnací/hnané change_gears = —\n"
                "Kotouč se točí s klikou plate_with_crank = ne\n"
                "z = 127: as ratolin-calc\n"
                "Průměr hlavové kružnice Da = 258 mm\n"
                "Průměr patní kružnice Df = 249 mm\n"
                "Rozměr přes zuby W15 = 89.1692 mm\n"
                "Průměr měřicích válečků dp = 3.456 mm\n"
                "Rozměr přes válečky M = 258.8793 mm\n"
                "Modulová fréza číslo, sada 8 kusů cutter8 = 7\n"
                "Zuby, které ta fréza řeže cutter8_z = 55 až 134\n"
                "Modulová fréza číslo, sada 15 kusů cutter15 = 7.5\n"
                "Zuby, které ta fréza řeže cutter15_z = 80 až 134\n" +
                common +
                "Dělení indexing = Diferenciální dělení jako na 128 dílů: 5 děr na kruhu o 16 dírách; výměnná kola "
                "24/48 · 40/64 (hnací na vřetenu, hnaná na hřídeli kotouče), kotouč se točí s klikou\n"
                "Proč frézu nebo dělení nelze určit machining_note = —\n"
                "Celé otáčky kliky na zub turns = 0\n"
                "A děr navíc holes = 5\n"
                "Na kruhu o tolika dírách circle = 16\n"
                "Diferenciální dělení differential = ano\n"
                "Dělí se jako na tolik dílů counted = 128\n"
                "Výměnná kola, hnací/hnané change_gears = 24/48 · 40/64\n"
                "Kotouč se točí s klikou plate_with_crank = ano\n");
}

// Series A, z = 20, m = 2, then with x = 0.25 and a mate of 37 teeth: each
// file downloaded under a name of its inputs is ratolin-calc's output for
// them (the report the program's where it has one, its text beyond that,
// the csv with the machine's figures as shown), and the copied results are
// ratolin-calc's text.
TEST_F(Workshop, FilesAndCopiedTextAsRatolinCalc) {
  test::TempDir out;
  ASSERT_TRUE(session("files", out.path())) << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "files.txt"),
            "z = 20, m = 2: kolo-z20-m2.svg same, kolo-z20-m2.dxf same, protokol-z20-m2.txt same, "
            "vysledky-z20-m2.csv same, copied same\n"
            "with x and a mate: kolo-z20-m2.svg same, kolo-z20-m2.dxf same, protokol-z20-m2.txt same, "
            "vysledky-z20-m2.csv same, copied same\n");
}

// What ratolin-calc does not have yet: an argument the page has never heard
// of is passed once ratolin-calc names it, the allowances as it names them (a mate's
// only with the mate), and not before; a column of a part the page knows
// goes to its group, one of a part it does not, and a key without a column,
// to "Další". Light and dark as the system asks.
TEST_F(Workshop, WhatRatolinCalcWillTake) {
  test::TempDir out;
  ASSERT_TRUE(session("future", out.path())) << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "future.txt"),
            "taken later: -s A z=20 m=2 As_ne=-0,05 Aa_e=0.02 jt_min=0.1\n"
            "with the mate: -s A z=20 m=2 z2=40 As_ne=-0,05 As2_ne=-0.04 Aa_e=0.02 jt_min=0.1\n"
            "taken now: -s A z=20 m=2 As_ne=-0,05 Aa_e=0.02\n"
            "['U stroje: Modulová fréza č. cutter = 5']\n"
            "['Další: Horní mez Wk Wk_ne = 15.27 mm']\n"
            "['Další: mystery mystery = 0.5']\n"
            "light: rgb(245, 243, 238) text rgb(28, 30, 33)\n"
            "dark: rgb(22, 24, 27) text rgb(233, 231, 226)\n");
}

// The page with ?lang=en (as the program's page: a browser's own language
// would switch these tests too): a pair, allowances and a refusal with no
// Czech word or letter anywhere on it, the reasons and refusals and the files
// ratolin-calc's in an English locale, and the switch to the Czech page and
// back, the program's page linked in the language of each.
TEST_F(Workshop, InEnglish) {
  test::TempDir out;
  const char* shots = std::getenv("RATOLIN_WORKSHOP_SCREENSHOTS");
  ASSERT_TRUE(session("english", out.path(), shots != nullptr ? std::string(" --screenshots ") + shots : ""))
      << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "english.txt"),
            "lang en, title 'Ratolin – workshop'\n"
            "a pair that interferes: reasons as ratolin-calc; Czech []\n"
            "allowances that jam: reasons as ratolin-calc; Czech []\n"
            "a module of no series: refused as ratolin-calc; Czech []\n"
            "files: gear-z20-m2.svg same, report-z20-m2.txt same, results-z20-m2.csv same\n"
            "links: Česky ./, ../?lang=en\n"
            "back: English ./?lang=en, ../\n");
}

}  // namespace
}  // namespace ratolin

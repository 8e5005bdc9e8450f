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
// page is installable and linked both ways with the program's page.
TEST_F(Workshop, OfflineInstallableAndLinked) {
  test::TempDir out;
  ASSERT_TRUE(session("offline", out.path())) << "the session failed (see above)";
  EXPECT_EQ(read_bytes(out / "offline.txt"),
            "kept: yes\n"
            "installable: yes\n"
            "server stopped, reloaded: computes as ratolin-calc\n"
            "links to the program: yes\n"
            "the program links here: yes\n");
}

// Series A, z = 20, m = 2, then with x = 0.25 and a mate of 37 teeth: each
// file downloaded under a name of its inputs is ratolin-calc's output for
// them (the report the program's where it has one, its text beyond that),
// and the copied results are ratolin-calc's text.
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

// The program in a web page, in a real browser (headless Chromium): a whole
// calculation typed on the page's keyboard, its report saved (downloaded
// byte for byte as the terminal program writes it), refused under the same
// name (in another tab, and on the next visit with no server), printed; the canvas against the picture of
// the VGA for the same console state. Skipped without Chromium or a page
// built by `make web`.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/ratolin.hpp"
#include "support/spawned.hpp"
#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/pc/keys.hpp"
#include "platform/pc/vga_picture.hpp"
#include "shell/ratolin.hpp"
#include "support/tempdir.hpp"

namespace ratolin {
namespace {

namespace fs = std::filesystem;
using test::kPatience;
using test::read_bytes;

// The pixels of a PNG as RGB; empty when it cannot be read.
std::vector<std::uint8_t> png_rgb(const fs::path& file, unsigned& width, unsigned& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  width = image.width;
  height = image.height;
  return rgb;
}

// The report with its date line, which must be there once, as "<date>".
std::string undated(const std::string& report) {
  static const std::regex date("Datum porizeni: \\d{1,2}\\.\\d{1,2}\\.\\d{4}  Cas porizeni: [ 12]\\d:[0-5]\\d:[0-5]\\d");
  auto found = std::distance(std::sregex_iterator(report.begin(), report.end(), date), std::sregex_iterator());
  return found == 1 ? std::regex_replace(report, date, "<date>") : report;
}

// What the terminal program writes for series A, "z, m", m = 2, z = 20.
std::string terminal_report() {
  test::TempDir dir;
  test::PtyOptions o;
  o.cwd = dir.path().string();
  test::PtyProgram p(test::ratolin(), o);
  for (auto [keys, shows] : std::vector<std::pair<const char*, const char*>>{
           {"", "Výpočet ozubení dle Vámi zvolené varianty vstupních dat"},
           {"\r", "Modul řady A"},
           {"\r", "Df, z"},
           {"\r", "Modul ozubení [mm]"},
           {"+++\t", "Počet zubů [1]"},
           {"20\t", "tb:5.9043"},
           {"\x1b[21~", "Uložení vypočítaných hodnot do souboru"},
           {"\r", "Zadej jméno souboru:"},
           {"protokol.txt\r", "Soubor uložen!"}}) {
    p.send(keys);
    if (!p.wait_text(shows, kPatience)) {
      ADD_FAILURE() << "the terminal program does not show " << shows << "\n" << p.screen().dump();
      return {};
    }
  }
  return read_bytes(dir / "protokol.txt");
}

// The picture of the VGA for the console as the same keys leave it, natively.
std::vector<std::uint8_t> native_picture(unsigned frame) {
  test::TempDir dir;
  const fs::path build = RATOLIN_BUILD_DIR;
  for (const char* name : {"latin2.fnt", "logo.wmg", "info.nfo", "help.nfo"})
    fs::copy_file(build / name, dir.path() / name);
  fs::path was = fs::current_path();
  fs::current_path(dir.path());
  HeadlessBackend term;
  term.keys("\r\r\r+++\t20\t");
  std::vector<std::uint8_t> picture;
  term.on_read = [&](const ConsoleState& s) {
    if (term.keys_left() == 0 && picture.empty()) picture = vga_picture(s, frame);
  };
  const char* argv[] = {"ratolin", nullptr};
  try {
    ratolin_main(1, const_cast<char**>(argv));
  } catch (const ScriptExhausted&) {
  }
  fs::current_path(was);
  return picture;
}

// The page's sessions need chromium and the page of make web.
class Page : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::on_path("chromium")) GTEST_SKIP() << "no chromium";
    if (!fs::exists(fs::path(RATOLIN_WEB_DIR) / "ratolin.wasm")) GTEST_SKIP() << "no page: make web";
  }
};

TEST_F(Page, CalculationSavedRefusedPrintedAndPictured) {
  const std::string page = RATOLIN_WEB_DIR;

  test::TempDir out;
  // The window of make screenshots, whose picture of the page is checked below.
  std::string command = std::string("python3 -B ") + RATOLIN_SOURCE_DIR + "/tests/web/drive.py " + page + " " +
                        out.path().string() + " --screenshot-any-phase " + (out.path() / "page.png").string() + " 1500,1420";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session in the browser failed (see above)";
  const std::string figures = read_bytes(out / "figures.txt");
  std::cout << figures;
  std::smatch size;
  ASSERT_TRUE(std::regex_search(figures, size, std::regex("page bytes gzip: (\\d+)")));
  EXPECT_LE(std::stol(size[1]), 1'000'000) << "the whole page, compressed";

  const std::string report = terminal_report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(undated(read_bytes(out / "download.bin")), undated(report)) << "the download, byte for byte";
  std::string printed = undated(report);
  printed = std::regex_replace(printed, std::regex("\r\n"), "\n") + "\f";
  EXPECT_EQ(undated(read_bytes(out / "printed.txt")), printed) << "LPT1: plain text and the form feed";

  EXPECT_EQ(read_bytes(out / "refused.txt"),
            "Soubor/adresář protokol.txt již existuje!\n"
            "Stiskni cokoli pro nové zadání jména souboru...\n"
            "Soubor/adresář protokol.txt již existuje!\n"
            "Soubor/adresář druhy.txt již existuje!\n")
      << "refused at once, and on the next visit with the second tab's report too";
  EXPECT_EQ(read_bytes(out / "second-tab.txt"), "Soubor/adresář protokol.txt již existuje!\n")
      << "a tab open before the save knows the name";
  EXPECT_EQ(read_bytes(out / "lpt2.txt"), "Problém při komunikaci s tiskárnou: Timeout\n");
  EXPECT_EQ(read_bytes(out / "banner.txt"), "\nRatolin v. 1.16f - konec\n\n");
  // The clicks of the choices and of the saved report, the error tones of the
  // refused name and of LPT2; square waves on WebAudio from the first key on.
  EXPECT_EQ(read_bytes(out / "tones.txt"),
            "1000 10 sounded\n1000 10 sounded\n1000 10 sounded\n1000 10 sounded\n"
            "300 200 sounded\n300 200 sounded\n");

  unsigned frame = static_cast<unsigned>(std::stoul(read_bytes(out / "frame.txt")));
  std::vector<std::uint8_t> expected = native_picture(frame);
  std::string canvas = read_bytes(out / "canvas.rgba");
  ASSERT_EQ(expected.size(), kPictureBytes);
  ASSERT_EQ(canvas.size(), kPictureBytes);
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < kPictureBytes; ++i)
    if (static_cast<std::uint8_t>(canvas[i]) != expected[i] && differ++ == 0) first = i;
  EXPECT_EQ(differ, 0u) << "bytes of the canvas unlike the picture; the first at pixel (" << first / 4 % kPictureWidth
                        << ", " << first / 4 / kPictureWidth << ")";

  // The README's picture of the page is what the page shows now.
  unsigned w = 0, h = 0, committed_w = 0, committed_h = 0;
  std::vector<std::uint8_t> now = png_rgb(out / "page.png", w, h);
  std::vector<std::uint8_t> committed = png_rgb(fs::path(RATOLIN_SOURCE_DIR) / "doc/web/page.png", committed_w, committed_h);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(committed.empty());
  ASSERT_TRUE(w == committed_w && h == committed_h)
      << "doc/web/page.png is not what the page shows now (make screenshots); " << w << "x" << h << " against "
      << committed_w << "x" << committed_h;
  // A loaded machine may take the picture in the cursor's lit half: what
  // differs must then fit in one cell of the picture at its largest factor.
  unsigned left = w, top = h, right = 0, bottom = 0;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const std::size_t at = (std::size_t{y} * w + x) * 3;
      if (std::equal(&now[at], &now[at] + 3, &committed[at])) continue;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  EXPECT_TRUE(right == 0 || (right - left <= 9 * 4 && bottom - top <= 16 * 4))
      << "doc/web/page.png is not what the page shows now (make screenshots): pixels differ in (" << left << ", "
      << top << ")-(" << right << ", " << bottom << ")";
}

// Runs one of the page's sessions (a script in tests/web) into out; false when it failed.
bool run_session(const char* script, const fs::path& out, const std::string& more = "") {
  std::string command = std::string("python3 -B ") + RATOLIN_SOURCE_DIR + "/tests/web/" + script + " " +
                        RATOLIN_WEB_DIR + " " + out.string() + more;
  int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// With ?lang=en the page's program reads the English catalogue, as the
// terminal's does in an English locale; the page is Czech without it.
TEST_F(Page, InEnglishWithLangEn) {
  test::TempDir out;
  ASSERT_TRUE(run_session("english.py", out.path())) << "the session in the browser failed (see above)";
  EXPECT_EQ(read_bytes(out / "english.txt"),
            "Calculate a spur gear from the input data you choose\n"
            ">Module series A\n"
            "Calculation from a chosen module and number of teeth\n"
            "Module [mm]\n"
            "Save to a file      Print Help\n"
            "Saving the results to a file ...\n"
            "File saved!\n"
            "RATOLIN 1.16f - HELP\n");
}

// A phone in Chromium's mobile emulation, by touch only: the key bar and the
// phone's own keyboard make the same calculation and save as the keyboard.
TEST_F(Page, ByTouchOnAPhone) {
  test::TempDir out;
  // The README's picture of the page on a phone, from this session.
  const char* shot = std::getenv("RATOLIN_PHONE_SCREENSHOT");
  ASSERT_TRUE(run_session("phone.py", out.path(), shot != nullptr ? std::string(" --screenshot ") + shot : ""))
      << "the session on the phone failed (see above)";

  EXPECT_EQ(read_bytes(out / "load.txt"), "") << "responses of the load that failed, installability errors";
  const std::string report = terminal_report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(undated(read_bytes(out / "download.bin")), undated(report)) << "the download, byte for byte";
  EXPECT_EQ(read_bytes(out / "refused.txt"), "Soubor/adresář protokol.txt již existuje!\n");
  // Every tap of a key for the program clicks as the program does.
  std::smatch taps;
  const std::string clicks = read_bytes(out / "clicks.txt");
  ASSERT_TRUE(std::regex_match(clicks, taps, std::regex("taps (\\d+) clicks (\\d+)\n"))) << clicks;
  EXPECT_EQ(taps[1], taps[2]);
  // Nothing typed is ever shown: the box holds only its blank, in no colour.
  EXPECT_EQ(read_bytes(out / "typing.txt"), "[\" \", \"rgba(0, 0, 0, 0)\"]\n");

  // Big enough for a thumb, labelled as the help names the keys.
  std::string labels;
  const std::string keys = read_bytes(out / "keys.txt");
  static const std::regex line("(\\S+) ([\\d.]+) ([\\d.]+)\n");
  for (auto it = std::sregex_iterator(keys.begin(), keys.end(), line); it != std::sregex_iterator(); ++it) {
    labels += (*it)[1].str() + " ";
    EXPECT_GE(std::stod((*it)[2]), 44.0) << (*it)[1];
    EXPECT_GE(std::stod((*it)[3]), 44.0) << (*it)[1];
  }
  EXPECT_EQ(labels, "Esc Tab Shift+Tab F1 F3 F10 ← ↑ ↓ → Enter + − Backspace 123 abc ");

  EXPECT_EQ(read_bytes(out / "keyboard.txt"), "a key hides the bar, a touch shows it\n") << "keyboard users see no bar";
  EXPECT_EQ(read_bytes(out / "unserved.txt"),
            "Stránku je třeba otevřít přes webový server, ne jako soubor. Ve složce stránky spusťte python3 -m "
            "http.server a otevřete v prohlížeči http://localhost:8000/\n")
      << "opened as a file";
}

// The window beyond the DOS form on the page: on a desk by the keyboard,
// z = 12 and m = 2 light "Nutná korekce", F3 and x = 0.12 clear it, a mate of
// 30 teeth, and the report downloaded is ratolin-calc's for the same inputs;
// on a phone the key bar's F3 and the phone's keyboard do the same.
TEST_F(Page, TheWindowBeyondTheForm) {
  test::TempDir out;
  ASSERT_TRUE(run_session("beyond.py", out.path())) << "the sessions failed (see above)";
  EXPECT_EQ(read_bytes(out / "seen.txt"),
            "desk: z 12 lit | x 0.12 dark | form Da:28.48\n"
            "phone: z 12 lit | x 0.12 dark | form Da:28.48\n");
  test::Outcome calc = test::run({RATOLIN_CALC_BINARY, "-s", "A", "z=12", "m=2", "x=0.12", "z2=30", "-f", "report"});
  EXPECT_EQ(undated(read_bytes(out / "download.bin")), undated(calc.out)) << "the download, byte for byte";
}

// The page at four screens: the picture on whole device pixels, never
// smoothed, turned where it does not fit across; the key bar on touch
// screens only. The screenshots stay in build/tests/web-sizes/ to look at.
TEST_F(Page, CrispAtFourSizes) {
  const fs::path out = fs::path(RATOLIN_BUILD_DIR) / "tests" / "web-sizes";
  fs::create_directories(out);
  ASSERT_TRUE(run_session("sizes.py", out)) << "the sessions at four sizes failed (see above)";
  EXPECT_EQ(read_bytes(out / "sizes.txt"),
            "narrow-400x800-dpr1 400x720 factors 1x1 turned off-palette 0 unlike 0 outside 0 bar hidden\n"
            "phone-412x915-dpr2.625 720x400 factors 1x1 off-palette 0 unlike 0 outside 0 bar shown\n"
            "tablet-768x1024-dpr2 1440x1200 factors 2x3 off-palette 0 unlike 0 outside 0 bar shown\n"
            "desktop-1920x1080-dpr1 1440x800 factors 2x2 off-palette 0 unlike 0 outside 0 bar hidden\n");
}

// The picture dot for dot at fractional ratios, where a device pixel is no
// whole part of a CSS pixel (2.625: 720 device pixels are 274.2857 CSS px),
// upright and on its side, and laid out in CSS pixels (an emulated ratio) too.
TEST_F(Page, CrispAtFractionalRatios) {
  const fs::path out = fs::path(RATOLIN_BUILD_DIR) / "tests" / "web-sizes" / "fractional";
  fs::create_directories(out);
  ASSERT_TRUE(run_session("sizes.py", out, " fractional")) << "the sessions at fractional ratios failed (see above)";
  EXPECT_EQ(read_bytes(out / "sizes.txt"),
            "laptop-1536x864-dpr1.25 1440x800 factors 2x2 off-palette 0 unlike 0 outside 0 bar hidden\n"
            "laptop-1280x720-dpr1.5 1440x800 factors 2x2 off-palette 0 unlike 0 outside 0 bar hidden\n"
            "phone-412x915-dpr2.625-emulated 720x400 factors 1x1 off-palette 0 unlike 0 outside 0 bar shown\n"
            "phone-393x851-dpr2.75 720x400 factors 1x1 off-palette 0 unlike 0 outside 0 bar shown\n"
            "phone-412x915-dpr3.5 1440x1200 factors 2x3 off-palette 0 unlike 0 outside 0 bar shown\n"
            "phone-915x412-dpr2.625 1440x800 factors 2x2 off-palette 0 unlike 0 outside 0 bar shown\n"
            "old-phone-320x533-dpr1.5 400x720 factors 1x1 turned off-palette 0 unlike 0 outside 0 bar shown\n"
            "cover-260x800-dpr2.625 400x720 factors 1x1 turned off-palette 0 unlike 0 outside 0 bar shown\n");
}

// Clicks and taps on the picture at the same four sizes and on a narrow phone:
// the cell under each is found through the canvas's place (turned too, and
// in a box larger than the picture), and a tap on nothing does nothing. The
// mouse's right button goes back; a finger held still does not; the
// browser's own menu never opens over the picture.
TEST_F(Page, ClicksAndTapsOnThePicture) {
  test::TempDir out;
  ASSERT_TRUE(run_session("taps.py", out.path())) << "the sessions failed (see above)";
  EXPECT_EQ(read_bytes(out / "taps.txt"),
            "narrow-400x800-dpr1 turned nothing from the logo, series A, right button: back, series A, z m, m 2, "
            "on z, no menu\n"
            "phone-412x915-dpr2.625 nothing from the logo, series A, held: still series A, z m, m 2, on z, no menu\n"
            "tablet-768x1024-dpr2 nothing from the logo, series A, held: still series A, z m, m 2, on z, no menu\n"
            "desktop-1920x1080-dpr1 nothing from the logo, series A, right button: back, series A, z m, m 2, on z, "
            "no menu\n"
            "cover-260x800-dpr2.625 turned nothing from the logo, series A, held: still series A, z m, m 2, on z, "
            "no menu\n");
}

// The kept reports: data-file names and names outside the reports'
// directory refused, a refused write a failed save, two tabs at once (the
// same name: one saved, one refused; different names 50 times: both kept),
// and the next visit finds what the dialogs said (store.py says what failed).
TEST_F(Page, EverySaveEndsAsItsDialogSays) {
  test::TempDir out;
  EXPECT_TRUE(run_session("store.py", out.path())) << "a save in the browser did not end as it said (see above)";
}

// The list of kept reports beside the picture: a saved report in every tab's
// list, downloaded again byte for byte, deleted on a second click, which
// frees the name in every tab (an old report named like a data file goes
// without the data file); with no IndexedDB the dialog says what the program
// says and the page says that only a download was made (kept.py).
TEST_F(Page, KeptReportsListedDownloadedAndDeleted) {
  test::TempDir out;
  ASSERT_TRUE(run_session("kept.py", out.path())) << "the session with the kept reports failed (see above)";
  EXPECT_EQ(read_bytes(out / "kept.txt"),
            "fresh: hidden\n"
            "saved: Soubor uložen! | ['kolo.txt'] | Protokol kolo.txt je uložen v prohlížeči a stažen.\n"
            "other tab: ['kolo.txt'] | Soubor/adresář kolo.txt již existuje!\n"
            "downloaded again: the same bytes\n"
            "one click: Opravdu smazat? | ['/reports/kolo.txt']\n"
            "deleted: [] | Protokol kolo.txt je smazán z prohlížeče; jméno je opět volné. | []\n"
            "other tab saves: Soubor uložen!\n"
            "this tab again: Soubor/adresář kolo.txt již existuje!\n"
            "next visit: ['help.nfo', 'kolo.txt']\n"
            "old help.nfo deleted: ['kolo.txt'] | ['/reports/kolo.txt'] | Soubor/adresář help.nfo již existuje!\n"
            "no store: shown | Prohlížeč nedovolil ukládat data (IndexedDB): uložený protokol se jen stáhne, na "
            "příští návštěvu v prohlížeči nezůstane.\n"
            "no store, saved: Soubor uložen! | Protokoly této návštěvy (jen stažené) | ['kolo.txt'] | Protokol "
            "kolo.txt je jen stažen: prohlížeč nedovolil ukládat data (IndexedDB), stažený soubor je jediná kopie.\n"
            "no store, again: Soubor/adresář kolo.txt již existuje!\n"
            "no store, deleted: Soubor uložen!\n");
}

}  // namespace
}  // namespace ratolin

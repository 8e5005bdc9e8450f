// The real program in its window under Xvfb, typed at with xdotool: each
// screen shows, pixel for pixel, the picture of the VGA that the same keys
// give on the headless console; the fade runs frame by frame; the report is
// the same; closing the window ends the run as a hang-up does.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "platform/pc/keys.hpp"
#include "platform/pc/vga_picture.hpp"
#include "platform/pc/scale.hpp"
#include "shell/ratolin.hpp"
#include "support/command.hpp"
#include "support/tempdir.hpp"
#include "support/xdisplay.hpp"

namespace ratolin {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void copy_data_files(const fs::path& to) {
  for (const char* name : {"latin2.fnt", "logo.wmg", "info.nfo", "help.nfo"})
    fs::copy_file(fs::path(RATOLIN_BUILD_DIR) / name, to / name);
}

using Picture = std::vector<std::uint8_t>;
using test::Spawned;
using test::XDisplay;
using test::XWindow;

// The program started as from a desktop menu: its own session, no terminal.
// Whole factors unless told otherwise ("RATOLIN_SCALE" alone: as it comes),
// so that the pictures are compared dot for dot.
Spawned start_program(const XDisplay& x, const fs::path& dir, const std::string& scale = "RATOLIN_SCALE=whole",
                      const std::vector<std::string>& more = {}) {
  std::vector<std::string> env = {"DISPLAY=" + x.name(), "RATOLIN_DISPLAY", "WAYLAND_DISPLAY", "PATH",
                                  "SDL_AUDIODRIVER=dummy",  // the tones go somewhere without a sound card
                                  scale};
  env.insert(env.end(), more.begin(), more.end());
  return Spawned({RATOLIN_BINARY}, env, dir.string());
}

// The window's content scaled back to 720x400 RGBA (one dot of each sx x sy block).
std::optional<Picture> picture(const XDisplay& x, XWindow w) {
  auto g = x.geometry(w);
  if (!g) return std::nullopt;
  PictureFit fit = fit_picture(g->width, g->height);
  auto img = x.image(w, fit.x, fit.y, fit.w, fit.h);
  if (!img) return std::nullopt;
  Picture out(kPictureBytes);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int px = 0; px < kPictureWidth; ++px) {
      const test::Pixel& p = img->at(px * fit.sx, y * fit.sy);
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * kPictureWidth + px) * 4];
      o[0] = p.r;
      o[1] = p.g;
      o[2] = p.b;
      o[3] = 255;
    }
  return out;
}

// What the headless console shows at the read after the keys, drawn as the
// VGA would (both phases of the cursor's blink), in a child so that the
// program's globals start fresh; the files it wrote are left in dir.
std::vector<Picture> expected(const std::vector<int>& keys, const fs::path& dir) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    HeadlessBackend term;
    term.screen_stdout = true;  // the window is the DOS screen
    for (int k : keys) term.key(k);
    std::unique_ptr<ConsoleState> last;
    term.on_read = [&](const ConsoleState& s) { last = std::make_unique<ConsoleState>(s); };
    if (chdir(dir.c_str()) != 0) _exit(1);
    unsetenv("PATH");
    char name[] = "ratolin";
    char* argv[] = {name, nullptr};
    try {
      ratolin_main(1, argv);
    } catch (const ScriptExhausted&) {
    }
    if (last)
      for (unsigned frame : {0u, kCursorBlinkFrames}) {
        Picture p = vga_picture(*last, frame);
        if (write(fds[1], p.data(), p.size()) != static_cast<ssize_t>(p.size())) _exit(1);
      }
    _exit(0);
  }
  close(fds[1]);
  std::vector<Picture> out;
  Picture p(kPictureBytes);
  std::size_t got = 0;
  for (;;) {
    ssize_t n = read(fds[0], p.data() + got, p.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got == p.size()) {
      out.push_back(p);
      got = 0;
    }
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return out;
}

std::string undated(const std::string& report) {
  static const std::regex date("Datum porizeni: [0-9. ]+ Cas porizeni: [0-9: ]+");
  return std::regex_replace(report, date, "<date>");
}

struct Step {
  std::vector<std::string> x_keys;  // what is typed at the window, by X key names
  const char* text;  // or as text
  std::vector<int> keys;  // the same keys on the headless console
  const char* what;
};

std::vector<int> chars(const char* s) {
  std::vector<int> out;
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
  return out;
}

class Window_ : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string m = XDisplay::missing(); !m.empty()) GTEST_SKIP() << m;
    if (!test::sdl_loads()) GTEST_SKIP() << "libSDL2 is not installed";
    x_ = std::make_unique<XDisplay>(XDisplay::Size{1024, 768});
    ASSERT_TRUE(x_->ok()) << x_->error();
    copy_data_files(run_dir_.path());
    copy_data_files(ref_dir_.path());
  }

  // Waits until the window shows one of the pictures; the last picture seen otherwise.
  bool shows(XWindow w, const std::vector<Picture>& want, int ms, std::string& why) {
    if (want.empty()) {
      why = "no expected picture";
      return false;
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::size_t diff = 0;
    do {
      auto got = picture(*x_, w);
      if (got) {
        for (const Picture& p : want)
          if (*got == p) return true;
        diff = 0;
        for (std::size_t i = 0; i < got->size(); i += 4) diff += std::memcmp(&(*got)[i], &want[0][i], 3) != 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    } while (Clock::now() < deadline);
    why = std::to_string(diff) + " pixels differ";
    return false;
  }

  // Types each step at the window and waits until it shows what the same keys
  // show on the headless console. The step "saved" saves protokol.txt in both.
  void type_steps(XWindow w, const std::vector<Step>& steps) {
    std::vector<int> keys;
    std::string why;
    for (const Step& s : steps) {
      keys.insert(keys.end(), s.keys.begin(), s.keys.end());
      ASSERT_TRUE(x_->focus(w)) << s.what;
      ASSERT_TRUE(s.text != nullptr ? x_->type(s.text, 12) : x_->keys(s.x_keys, 12)) << s.what;
      auto want = expected(keys, ref_dir_.path());
      ASSERT_TRUE(shows(w, want, 10000, why)) << s.what << ": " << why;
      if (std::string(s.what) == "saved") {
        // The reference run saved too: its file must not be there for the next one.
        fs::rename(ref_dir_ / "protokol.txt", ref_dir_ / "reference.txt");
      }
    }
  }

  std::unique_ptr<XDisplay> x_;
  test::TempDir run_dir_, ref_dir_;
};


TEST_F(Window_, CalculationTypedSavedAndClosed) {
  Spawned program = start_program(*x_, run_dir_.path());
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";

  // The fade-in of the main menu: a dot of the logo, white at the end.
  auto menu = expected({}, ref_dir_.path());
  ASSERT_EQ(menu.size(), 2u);
  int dot_x = -1, dot_y = -1;
  for (std::size_t i = 0; i < menu[0].size() && dot_x < 0; i += 4)
    if (menu[0][i] == 255 && menu[0][i + 1] == 255 && menu[0][i + 2] == 255) {
      dot_x = static_cast<int>(i / 4 % kPictureWidth);
      dot_y = static_cast<int>(i / 4 / kPictureWidth);
    }
  ASSERT_GE(dot_x, 0);
  auto fit_of = [&](XWindow win) {
    auto g = x_->geometry(win);
    return g ? fit_picture(g->width, g->height) : PictureFit{};
  };
  PictureFit fit = fit_of(w);
  struct Sample {
    Clock::time_point at;
    long rgb;
  };
  std::vector<Sample> samples;
  auto deadline = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    auto dot = x_->pixel(w, fit.x + dot_x * fit.sx, fit.y + dot_y * fit.sy);
    if (!dot) {
      // Not viewable for a moment, or not yet at its size: found and measured again.
      w = x_->find_window("Ratolin", 2000);
      ASSERT_NE(w, 0u) << "the window went away";
      fit = fit_of(w);
      ASSERT_LT(Clock::now(), deadline) << "the logo never became white";
      continue;
    }
    long p = dot->r << 16 | dot->g << 8 | dot->b;
    if (samples.empty() || samples.back().rgb != p) samples.push_back({Clock::now(), p});
    if (p == 0xFFFFFF) break;
    ASSERT_LT(Clock::now(), deadline) << "the logo never became white";
    // Far more often than the 70 Hz of the frames, without taking a core from the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The fade-in is what follows the last black (the start-up log fades out before it).
  std::size_t black = samples.size();
  while (black > 0 && samples[black - 1].rgb != 0) --black;
  ASSERT_GT(black, 0u) << "never black before the menu";
  std::set<long> frames;
  for (std::size_t i = black; i < samples.size(); ++i) frames.insert(samples[i].rgb);
  ASSERT_LT(black, samples.size());
  double seconds = std::chrono::duration<double>(samples.back().at - samples[black].at).count();
  RecordProperty("fade_frames", static_cast<int>(frames.size()));
  RecordProperty("fade_ms", static_cast<int>(seconds * 1000));
  EXPECT_GE(frames.size(), 60u) << "distinct frames of the fade in " << seconds << " s";
  EXPECT_GT(seconds, 0.6);
  EXPECT_LT(seconds, 3.0);

  std::string why;
  ASSERT_TRUE(shows(w, menu, 5000, why)) << "the main menu: " << why;
  ASSERT_TRUE(x_->pointer(w, 10, 10));

  const std::vector<Step> steps = {
      {{"Return"}, nullptr, {kKeyEnter}, "series A"},
      {{"Return"}, nullptr, {kKeyEnter}, "the variants"},
      {{"Return"}, nullptr, {kKeyEnter}, "z, m: the module field"},
      {{"plus", "plus", "plus", "Tab"}, nullptr, chars("+++\t"), "m = 2, on to z"},
      {{}, "20", chars("20"), "z typed"},
      {{"Tab"}, nullptr, {kKeyTab}, "recalculated"},
      {{"F10"}, nullptr, {kExtendedKey | kScanF10}, "the buttons"},
      {{"Return"}, nullptr, {kKeyEnter}, "the save dialog"},
      {{}, "protokol.txt", chars("protokol.txt"), "the name"},
      {{"Return"}, nullptr, {kKeyEnter}, "saved"},
      {{"space"}, nullptr, {' '}, "back in the form"},
  };
  type_steps(w, steps);
  std::string report = test::read_bytes(run_dir_ / "protokol.txt");
  EXPECT_EQ(undated(report), undated(test::read_bytes(ref_dir_ / "reference.txt")));
  EXPECT_NE(report.find("m: 2     \t\tz: 20     \t\t\r\n"), std::string::npos) << report;

  // The close button ends the run as a hang-up of the terminal does.
  ASSERT_TRUE(x_->request_close(w));
  ASSERT_TRUE(program.wait_exit(10000)) << "still running after the window was closed";
  int status = program.status();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << status;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(run_dir_.path())) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"help.nfo", "info.nfo", "latin2.fnt", "logo.wmg", "protokol.txt"}));
  EXPECT_EQ(test::read_bytes(run_dir_ / "protokol.txt"), report);
}

// The window beyond the DOS form, in the program's window: 12 teeth light
// "Nutná korekce", F3 and x = 0.12 clear it, a mate of 30 teeth; every step
// the picture of the headless console, and the report ratolin-calc's.
TEST_F(Window_, TheCorrectionAndAMateTypedAndSaved) {
  Spawned program = start_program(*x_, run_dir_.path());
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  std::string why;
  ASSERT_TRUE(shows(w, expected({}, ref_dir_.path()), 20000, why)) << "the main menu: " << why;
  ASSERT_TRUE(x_->pointer(w, 10, 10));
  const int f3 = kExtendedKey | scan_f(3);
  type_steps(w, {
                    {{"Return", "Return", "Return"}, nullptr, {kKeyEnter, kKeyEnter, kKeyEnter}, "z, m"},
                    {{"plus", "plus", "plus", "Tab"}, nullptr, chars("+++\t"), "m = 2, on to z"},
                    {{}, "12", chars("12"), "z typed"},
                    {{"Tab"}, nullptr, {kKeyTab}, "the correction lit"},
                    {{"F3"}, nullptr, {f3}, "the window"},
                    {{}, "0.12", chars("0.12"), "x typed"},
                    {{"Tab"}, nullptr, {kKeyTab}, "the correction cleared"},
                    {{"Tab", "Tab", "Tab"}, nullptr, chars("\t\t\t"), "on to z2"},
                    {{}, "30", chars("30"), "z2 typed"},
                    {{"Tab"}, nullptr, {kKeyTab}, "the pair"},
                    {{"F10"}, nullptr, {kExtendedKey | kScanF10}, "the buttons"},
                    {{"Return"}, nullptr, {kKeyEnter}, "the save dialog"},
                    {{}, "protokol.txt", chars("protokol.txt"), "the name"},
                    {{"Return"}, nullptr, {kKeyEnter}, "saved"},
                });
  test::Outcome calc = test::run({RATOLIN_CALC, "-s", "A", "z=12", "m=2", "x=0.12", "z2=30", "-f", "report"});
  EXPECT_EQ(undated(test::read_bytes(run_dir_ / "protokol.txt")), undated(calc.out));
  EXPECT_EQ(undated(test::read_bytes(ref_dir_ / "reference.txt")), undated(calc.out));
  ASSERT_TRUE(x_->request_close(w));
  ASSERT_TRUE(program.wait_exit(10000)) << "still running after the window was closed";
}

}  // namespace
}  // namespace ratolin

namespace ratolin {
namespace {

// What the program says, and how it ends, when the window cannot be had.
// The display going away (its X server ends) ends the program too, rather
// than leaving it spinning in its exit.
TEST_F(Window_, TheDisplayGoingAwayEndsTheProgram) {
  Spawned program = start_program(*x_, run_dir_.path());
  ASSERT_NE(x_->find_window("Ratolin", 15000), 0u) << "no window";
  x_.reset();
  EXPECT_TRUE(program.wait_exit(10000)) << "still running after its display went away";
}

// The middle of a cell (1-based) in the window's pixels, at whole factors.
std::pair<int, int> cell_middle(const XDisplay& x, XWindow w, int column, int row) {
  auto g = x.geometry(w);
  PictureFit fit = g ? fit_picture(g->width, g->height) : PictureFit{};
  return {fit.x + ((column - 1) * kCellWidth + kCellWidth / 2) * fit.sx,
          fit.y + ((row - 1) * kGlyphHeight + kGlyphHeight / 2) * fit.sy};
}

// The right button goes back as Esc does, as in the terminal: from the
// information a left click chose, back to the main menu.
TEST_F(Window_, RightButtonGoesBack) {
  Spawned program = start_program(*x_, run_dir_.path(), "RATOLIN_SCALE=whole",
                                  test::virtual_clock_env(RATOLIN_VIRTUAL_CLOCK));
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  std::string why;
  ASSERT_TRUE(shows(w, expected({}, ref_dir_.path()), 15000, why)) << "the main menu: " << why;
  auto [x, y] = cell_middle(*x_, w, 36, 12);  // "Informace o programu"
  ASSERT_TRUE(x_->pointer(w, x, y, 1));
  ASSERT_TRUE(shows(w, expected({kExtendedKey | kScanUp, kKeyEnter}, ref_dir_.path()), 10000, why))
      << "the information: " << why;
  ASSERT_TRUE(x_->pointer(w, x, y, 3));
  EXPECT_TRUE(shows(w, expected({kExtendedKey | kScanUp}, ref_dir_.path()), 10000, why)) << "back in the menu: " << why;
}

// How often the program's main thread has gone to sleep and been woken.
long wakes(pid_t pid) {
  std::string status = test::read_bytes("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  std::size_t at = status.find("\nvoluntary_ctxt_switches:");
  return at == std::string::npos ? -1 : std::atol(status.c_str() + status.find(':', at) + 1);
}

// Hidden (unmapped, as a window manager does with a minimized window), the
// window neither blinks nor draws: the program sleeps until it is shown
// again, and then the whole picture is there as it is.
TEST_F(Window_, HiddenItSleepsShownItIsWhole) {
  Spawned program = start_program(*x_, run_dir_.path());
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  std::string why;
  ASSERT_TRUE(shows(w, expected({}, ref_dir_.path()), 15000, why)) << "the main menu: " << why;
  // Series A, the variants, the form, on to z: the cursor blinks in its field.
  ASSERT_TRUE(x_->focus(w));
  ASSERT_TRUE(x_->keys({"Return", "Return", "Return", "Tab"}));
  auto form = expected({kKeyEnter, kKeyEnter, kKeyEnter, kKeyTab}, ref_dir_.path());
  ASSERT_TRUE(shows(w, form, 10000, why)) << "the form: " << why;
  auto wakes_over = [&](int ms) {
    long before = wakes(program.pid());
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return wakes(program.pid()) - before;
  };
  // The cursor turns every 8 frames of 70 Hz: 8.75 times a second. Long
  // enough for the sound device of the keys' clicks to have closed, too.
  EXPECT_GE(wakes_over(2500), 15) << "the cursor does not blink";
  ASSERT_TRUE(x_->tool({"xdotool", "windowunmap", "--sync", std::to_string(w)}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the unmap's own events
  EXPECT_LE(wakes_over(1500), 1) << "hidden, it still wakes";
  ASSERT_TRUE(x_->tool({"xdotool", "windowmap", "--sync", std::to_string(w)}));
  EXPECT_TRUE(shows(w, form, 10000, why)) << "shown again: " << why;
  EXPECT_GE(wakes_over(1000), 6) << "shown again, the cursor does not blink";
}

// Started where no session bus runs (ssh -X, a bare X session), the program
// leaves none behind: D-Bus would start one for SDL that outlives it.
TEST_F(Window_, LeavesNoSessionBusBehind) {
  if (!test::on_path("dbus-launch")) GTEST_SKIP() << "dbus-x11 is not installed: nothing would start a bus";
  test::TempDir home;
  const std::string mark = test::unique_mark();
  Spawned program = start_program(*x_, run_dir_.path(), "RATOLIN_SCALE=whole",
                                  {mark, "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME=" + home.path().string()});
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  ASSERT_TRUE(x_->request_close(w));
  ASSERT_TRUE(program.wait_exit(10000)) << "still running after the window was closed";
  std::vector<std::string> left;
  for (const test::Found& p : test::processes_carrying(mark)) {
    left.push_back(p.name + " " + std::to_string(p.pid));
    kill(p.pid, SIGKILL);
  }
  EXPECT_EQ(left, std::vector<std::string>{});
}

// Where the picture lies in a window's pixels, measured by the screen's
// frame (cyan, colour 3): its outermost dots in the VGA picture and in the
// window give the scale and the offset each way.
struct Measured {
  double x0 = 0, y0 = 0, kx = 0, ky = 0;  // window pixel = x0 + dot * kx
  double w() const { return kPictureWidth * kx; }
  double h() const { return kPictureHeight * ky; }
};

bool frame_box(const std::function<test::Pixel(int, int)>& at, int width, int height, int box[4]) {
  box[0] = width, box[1] = height, box[2] = -1, box[3] = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      test::Pixel c = at(x, y);
      if (c.r == 0 && c.g == 0xAA && c.b == 0xAA) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
    }
  return box[2] > box[0] && box[3] > box[1];
}

test::Pixel dot(const Picture& vga, int x, int y) {
  const std::uint8_t* c = &vga[(static_cast<std::size_t>(y) * kPictureWidth + x) * 4];
  return {c[0], c[1], c[2]};
}

std::optional<Measured> measure(const Picture& vga, const test::Image& window) {
  int v[4], w[4];
  if (!frame_box([&](int x, int y) { return dot(vga, x, y); }, kPictureWidth, kPictureHeight, v) ||
      !frame_box([&](int x, int y) { return window.at(x, y); }, window.width, window.height, w))
    return std::nullopt;
  Measured m;
  // From the first dot's left edge to the last dot's right edge.
  m.kx = (w[2] + 1.0 - w[0]) / (v[2] + 1.0 - v[0]);
  m.ky = (w[3] + 1.0 - w[1]) / (v[3] + 1.0 - v[1]);
  m.x0 = w[0] - v[0] * m.kx;
  m.y0 = w[1] - v[1] * m.ky;
  return m;
}

// The window scaled back to 720x400 by the inverse mapping: the share of dots
// whose window pixel at the dot's middle has the dot's colour.
double legible(const Picture& vga, const test::Image& window, const Measured& m) {
  long same = 0;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      int wx = static_cast<int>(m.x0 + (x + 0.5) * m.kx), wy = static_cast<int>(m.y0 + (y + 0.5) * m.ky);
      if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height) continue;
      same += dot(vga, x, y) == window.at(wx, wy);
    }
  return static_cast<double>(same) / (kPictureWidth * kPictureHeight);
}

// Maximized by a window manager on a 1280x1024 screen, the picture fills the
// window's height at 4:3 and every dot is still there; a click reaches a menu
// item through the same mapping; Alt+Enter and F11 go full screen and back.
TEST(WindowOnItsScreen, MaximizedFullScreenAndClicked) {
  if (std::string m = XDisplay::missing(); !m.empty()) GTEST_SKIP() << m;
  if (!test::on_path("openbox")) GTEST_SKIP() << "openbox is not installed";
  if (!test::sdl_loads()) GTEST_SKIP() << "libSDL2 is not installed";
  XDisplay x;  // 1280x1024
  ASSERT_TRUE(x.ok()) << x.error();
  test::TempDir run, ref, home;
  copy_data_files(run.path());
  copy_data_files(ref.path());
  // Openbox as it comes, with a key of its own to maximize.
  std::string rc = (home.path() / "rc.xml").string();
  {
    FILE* f = std::fopen(rc.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard>"
               "<keybind key=\"W-Up\"><action name=\"ToggleMaximize\"/></keybind></keyboard></openbox_config>\n",
               f);
    std::fclose(f);
  }
  // Openbox comes once the window is up: one asked to map while openbox is
  // still starting is dropped, and SDL waits for its mapping for ever.
  // The fades on a clock of their own: the picture's place and dots are what counts here.
  Spawned program = start_program(x, run.path(), "RATOLIN_SCALE", test::virtual_clock_env(RATOLIN_VIRTUAL_CLOCK));
  XWindow w = x.find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  Spawned wm({"openbox", "--sm-disable", "--config-file", rc}, {"DISPLAY=" + x.name(), "HOME=" + home.path().string()});
  // Managed once openbox has put it into a frame of its own: no longer a child of the root.
  auto managed_by = Clock::now() + std::chrono::seconds(15);
  auto at_root = [&] {
    auto top = x.top_level();
    return std::find(top.begin(), top.end(), w) != top.end();
  };
  while (at_root() && Clock::now() < managed_by) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(at_root()) << "openbox did not manage the window";
  auto menu = expected({}, ref.path());
  auto info = expected({kExtendedKey | kScanUp, kKeyEnter}, ref.path());
  auto menu_at_1 = expected({kExtendedKey | kScanUp}, ref.path());
  ASSERT_FALSE(menu.empty());
  ASSERT_FALSE(info.empty());
  ASSERT_FALSE(menu_at_1.empty());

  // The window once it is at the size asked for and shows the picture; the mapping then.
  test::Image shot;
  Measured m;
  std::string seen;  // the last look, for the failure
  auto settled = [&](const std::function<bool(int, int)>& size_ok, const Picture& want) {
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      auto got = x.image(w);
      if (!got || !size_ok(got->width, got->height)) continue;
      shot = *got;
      // Measured by the frame, the picture must lie where the sharp fit puts it
      // (to a pixel); the dots are then read back through the fit itself.
      auto measured = measure(want, shot);
      PictureFit fit = fit_picture_sharp(shot.width, shot.height);
      Measured exact{double(fit.x), double(fit.y), fit.w / double(kPictureWidth), fit.h / double(kPictureHeight)};
      bool placed = measured && std::abs(measured->x0 - exact.x0) <= 1.5 && std::abs(measured->y0 - exact.y0) <= 1.5 &&
                    std::abs(measured->w() - exact.w()) <= 2 && std::abs(measured->h() - exact.h()) <= 2;
      double share = placed ? legible(want, shot, exact) : 0;
      seen = std::to_string(shot.width) + "x" + std::to_string(shot.height) + ", the frame " +
             (measured ? "at " + std::to_string(measured->x0) + "," + std::to_string(measured->y0) + " scaled " +
                             std::to_string(measured->kx) + "x" + std::to_string(measured->ky)
                       : std::string("not found")) +
             ", " + std::to_string(share * 100) + " % of the dots";
      if (share >= 0.99) {
        m = exact;
        return true;
      }
    }
    return false;
  };
  auto any = [](int, int) { return true; };
  ASSERT_TRUE(settled(any, menu[0])) << "the main menu never showed: " << seen;
  ASSERT_TRUE(x.focus(w));
  ASSERT_TRUE(x.keys({"super+Up"}));
  ASSERT_TRUE(settled([](int ww, int) { return ww == 1280; }, menu[0])) << "not maximized: " << seen;
  const int maximized_h = shot.height;
  EXPECT_LT(maximized_h, 1024) << "maximized under the title bar";
  EXPECT_GE(m.h(), 0.95 * shot.height) << m.w() << "x" << m.h() << " in " << shot.width << "x" << shot.height;
  EXPECT_NEAR(m.w() / m.h(), 4.0 / 3.0, 4.0 / 3.0 * 0.01);
  double share = legible(menu[0], shot, m);
  RecordProperty("legible_permille", static_cast<int>(share * 1000));
  EXPECT_GE(share, 0.99);

  // "Informace o programu", row 12, clicked where the picture shows it.
  ASSERT_TRUE(x.pointer(w, static_cast<int>(m.x0 + (35 * 9 + 4) * m.kx), static_cast<int>(m.y0 + (11 * 16 + 8) * m.ky), 1));
  EXPECT_TRUE(settled(any, info[0])) << "the click chose no item: " << seen;
  ASSERT_TRUE(x.focus(w));
  ASSERT_TRUE(x.keys({"Escape"}));
  ASSERT_TRUE(settled(any, menu_at_1[0])) << seen;

  for (const char* key : {"alt+Return", "F11"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(x.focus(w));
    ASSERT_TRUE(x.keys({key}));
    EXPECT_TRUE(settled([](int ww, int hh) { return ww == 1280 && hh == 1024; }, menu_at_1[0]))
        << "not full screen: " << seen;
    EXPECT_GE(m.w(), 0.99 * 1280) << "a 5:4 screen: the 4:3 picture as wide as it";
    ASSERT_TRUE(x.focus(w));
    ASSERT_TRUE(x.keys({key}));
    EXPECT_TRUE(settled([&](int ww, int hh) { return ww == 1280 && hh == maximized_h; }, menu_at_1[0]))
        << "not back as it was: " << seen;
  }
}

TEST(WindowChoice, RefusedClearly) {
  struct Case {
    std::string env;
    const char* says;
  };
  const Case cases[] = {
      {"RATOLIN_DISPLAY=bogus", "ratolin: RATOLIN_DISPLAY=bogus neznam (terminal nebo window)\n"},
      // Shown as the usage shows an argument, not obeyed by the terminal.
      {"RATOLIN_DISPLAY=\"$(printf 'x\\033]2;y\\007')\"", "ratolin: RATOLIN_DISPLAY=x^[]2;y^G neznam"},
      // Asked for, but no desktop: SDL's stand-in drivers show nothing and are refused.
      {"RATOLIN_DISPLAY=window", "ratolin: okno nelze otevrit ("},
      // A display that does not answer is named.
      {"RATOLIN_DISPLAY=window DISPLAY=:0.nowhere XDG_RUNTIME_DIR=/nonexistent",
       "ratolin: okno nelze otevrit na displeji :0.nowhere ("},
  };
  auto run = [](const std::string& env, const std::string& binary, std::string& out) {
    // SDL's D-Bus keeps a buffer to the end: no leak of the program's own.
    // The suite's mark stays, by which its last test finds what was left running.
    const char* suite = std::getenv("RATOLIN_SUITE");
    std::string cmd = "env -i ASAN_OPTIONS=detect_leaks=0 " +
                      (suite != nullptr ? "RATOLIN_SUITE='" + std::string(suite) + "' " : std::string()) + env + " " +
                      binary + " </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    return pclose(p);
  };
  for (const Case& c : cases) {
    std::string out;
    int status = run(c.env, RATOLIN_BINARY, out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << c.env << ": " << status;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.env << ": " << out;
  }
  // A module beside the program that does not load is reported with its own
  // error, not that of the installed path tried after it.
  test::TempDir broken;
  fs::copy_file(RATOLIN_BINARY, broken / "ratolin");
  test::write_bytes(broken / "ratolin-window.so", "not a library");
  std::string out;
  int status = run("RATOLIN_DISPLAY=window", broken / "ratolin", out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_NE(out.find(broken / "ratolin-window.so"), std::string::npos) << out;
}

}  // namespace
}  // namespace ratolin

namespace ratolin {
namespace {

// The program in the window with its standard error into a file; env over
// start_program's.
Spawned start_program_with(const XDisplay& x, const fs::path& dir, const std::string& binary, const fs::path& errors,
                           std::vector<std::string> env) {
  // SDL's D-Bus keeps a buffer to the end: no leak of the program's own.
  std::vector<std::string> all = {"DISPLAY=" + x.name(), "RATOLIN_DISPLAY", "WAYLAND_DISPLAY", "PATH",
                                  "SDL_AUDIODRIVER=dummy", "RATOLIN_SCALE=whole",  // compared dot for dot
                                  test::asan_options_with("detect_leaks=0")};
  all.insert(all.end(), env.begin(), env.end());
  return Spawned({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", binary, errors.string()}, all, dir.string());
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Every way out of the window ends with the code README's table gives it.
struct WayOut {
  const char* what;
  int code;  // the exit code; 128 + n for signal n
  // Done once the main menu shows (for a failed start, once its log is on standard error).
  std::function<void(Spawned&, XWindow, std::unique_ptr<XDisplay>&)> act;
  bool failed_start = false;
  const char* audio = "dummy";  // SDL's sound driver
};

TEST_F(Window_, EveryWayOutEndsWithItsCode) {
  auto keys = [](std::unique_ptr<XDisplay>& x, XWindow w, std::vector<std::string> names) {
    EXPECT_TRUE(x->focus(w));
    EXPECT_TRUE(x->keys(names));
  };
  const WayOut cases[] = {
      {"the close button", 128 + SIGHUP, [](Spawned&, XWindow w, auto& x) { x->request_close(w); }},
      {"destroyed by another client", 128 + SIGHUP,
       [](Spawned&, XWindow w, auto& x) { x->tool({"xdotool", "windowclose", std::to_string(w)}); }},
      {"SIGINT", 128 + SIGINT, [](Spawned& p, XWindow, auto&) { kill(p.pid(), SIGINT); }},
      {"SIGTERM", 128 + SIGTERM, [](Spawned& p, XWindow, auto&) { kill(p.pid(), SIGTERM); }},
      {"SIGQUIT", 128 + SIGQUIT, [](Spawned& p, XWindow, auto&) { kill(p.pid(), SIGQUIT); }},
      {"SIGHUP", 128 + SIGHUP, [](Spawned& p, XWindow, auto&) { kill(p.pid(), SIGHUP); }},
      {"Ctrl+C", 128 + SIGINT, [&](Spawned&, XWindow w, auto& x) { keys(x, w, {"ctrl+c"}); }},
      {"Ctrl+Break", 128 + SIGINT, [&](Spawned&, XWindow w, auto& x) { keys(x, w, {"ctrl+Pause"}); }},
      {"Ctrl+backslash", 128 + SIGQUIT, [&](Spawned&, XWindow w, auto& x) { keys(x, w, {"ctrl+backslash"}); }},
      {"its display going away", 128 + SIGHUP, [](Spawned&, XWindow, auto& x) { x.reset(); }},
      // The closing banner stays until a key (or a few seconds). The click of
      // a choice, through ALSA where there may be no card: silent, and the
      // library's complaints never on standard error.
      {"the main menu's end", 0,
       [&](Spawned& p, XWindow w, auto& x) {
         keys(x, w, {"Return", "Escape", "Escape"});
         std::this_thread::sleep_for(std::chrono::milliseconds(500));
         EXPECT_TRUE(p.running()) << "the banner went with the window at once";
         keys(x, w, {"space"});
       },
       false, "alsa"},
      // The log stays until a key, and is on standard error too.
      {"a failed start", 3, [&](Spawned&, XWindow w, auto& x) { keys(x, w, {"space"}); }, true},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(c.what);
    if (!x_) {
      x_ = std::make_unique<XDisplay>(XDisplay::Size{1024, 768});
      ASSERT_TRUE(x_->ok()) << x_->error();
    }
    test::TempDir dir, bin;
    copy_data_files(dir.path());
    std::string binary = RATOLIN_BINARY;
    if (c.failed_start) {
      // A copy of the program without the data file beside it either.
      fs::remove(dir / "help.nfo");
      binary = bin / "ratolin";
      fs::copy_file(RATOLIN_BINARY, binary);
      fs::copy_file(fs::path(RATOLIN_BINARY).parent_path() / "ratolin-window.so", bin / "ratolin-window.so");
    }
    const fs::path errors = bin / "stderr.txt";
    // The fades on a clock of their own: the ways out are what counts here.
    std::vector<std::string> env = test::virtual_clock_env(RATOLIN_VIRTUAL_CLOCK, "detect_leaks=0");
    env.push_back(std::string("SDL_AUDIODRIVER=") + c.audio);
    Spawned program = start_program_with(*x_, dir.path(), binary, errors, env);
    XWindow w = x_->find_window("Ratolin", 15000);
    ASSERT_NE(w, 0u) << "no window";
    std::string why;
    if (c.failed_start) {
      auto deadline = Clock::now() + std::chrono::seconds(15);
      while (test::read_bytes(errors).find("help.nfo") == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_TRUE(program.running()) << "the log went with the window at once";
    } else {
      ASSERT_TRUE(shows(w, expected({}, ref_dir_.path()), 15000, why)) << "the main menu: " << why;
    }
    c.act(program, w, x_);
    ASSERT_TRUE(program.wait_exit(15000)) << "still running";
    EXPECT_EQ(exit_code(program.status()), c.code) << "status " << program.status();
    std::string err = test::read_bytes(errors);
    if (c.failed_start)
      EXPECT_NE(err.find("Chyba pri kontrole help.nfo"), std::string::npos) << "the log's end on standard error: " << err;
    else
      EXPECT_EQ(err, "") << "nothing of X's or the sound library's on standard error";
  }
}

// The X server gone while a save stands in the critical-error dialog, part of
// the report written: the program ends, and no report is left.
TEST_F(Window_, DisplayLostDuringAStalledSaveLeavesNoReport) {
  test::TempDir marks;
  const fs::path mark = marks / "fault";
  Spawned program = start_program_with(
      *x_, run_dir_.path(), RATOLIN_BINARY, marks / "stderr.txt",
      {std::string("LD_PRELOAD=") + RATOLIN_WRITE_FAULT, "RATOLIN_TEST_WRITE_FAULT_AFTER=100",
       "RATOLIN_TEST_WRITE_FAULT_MARK=" + mark.string(),
       test::asan_options_with("detect_leaks=0:verify_asan_link_order=0")});
  XWindow w = x_->find_window("Ratolin", 15000);
  ASSERT_NE(w, 0u) << "no window";
  std::string why;
  ASSERT_TRUE(shows(w, expected({}, ref_dir_.path()), 15000, why)) << "the main menu: " << why;
  ASSERT_TRUE(x_->focus(w));
  ASSERT_TRUE(x_->keys({"Return", "Return", "Return", "F10", "Return"}));
  ASSERT_TRUE(x_->type("protokol.txt"));
  ASSERT_TRUE(x_->keys({"Return"}));
  auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!fs::exists(mark) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(mark)) << "the save never met its fault";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the dialog is up
  x_.reset();
  ASSERT_TRUE(program.wait_exit(10000)) << "still running after its display went away";
  EXPECT_EQ(exit_code(program.status()), 128 + SIGHUP) << program.status();
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(run_dir_.path())) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"help.nfo", "info.nfo", "latin2.fnt", "logo.wmg"})) << "no report";
}

}  // namespace
}  // namespace ratolin

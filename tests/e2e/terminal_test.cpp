// The terminal backend in a real pseudo-terminal, through the stand-in program.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "pty.hpp"

namespace ratolin::test {
namespace {

const char* const kTitle = "Ratolin - zkouška terminálu";

struct Started {
  explicit Started(PtyOptions options = {}) : p({RATOLIN_STANDIN}, std::move(options)) {
    EXPECT_TRUE(p.wait_text(kTitle)) << p.screen().dump();
  }
  PtyProgram p;
};

bool exited_with(std::optional<int> status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// The terminal as a shell expects it back.
void expect_restored(PtyProgram& p, const char* how) {
  EXPECT_FALSE(p.raw()) << how;
  EXPECT_TRUE(p.modes().c_lflag & ISIG) << how;
  EXPECT_TRUE(p.screen().cursor_visible()) << how;
  EXPECT_TRUE(p.screen().pen_default()) << how;
}

TEST(Terminal, DrawsAtTopLeftAfterPushingTheShellsLinesUp) {
  PtyOptions o;
  o.before = "$ echo one\r\none\r\n$ ratolin\r\n";
  Started s(o);
  VtScreen& screen = s.p.screen();
  EXPECT_EQ(screen.text(1).substr(1, 29), kTitle);
  EXPECT_EQ(screen.scrollback(), (std::vector<std::string>{"$ echo one", "one", "$ ratolin"}));
  EXPECT_TRUE(screen.contains("║ Výpočet ozubeného kola   ║")) << screen.dump();
  VtCell title = screen.cell(2, 1);
  EXPECT_EQ(title.fg, (VtRgb{255, 255, 85}));
  EXPECT_EQ(title.bg, (VtRgb{0, 0, 170}));
  VtCell bright = screen.cell(70, 10);  // bit 7 as a bright background
  EXPECT_EQ(bright.bg, (VtRgb{255, 85, 85}));
  EXPECT_FALSE(bright.blink);
  EXPECT_TRUE(s.p.raw());
}

TEST(Terminal, KeysArriveAsDosCodes) {
  Started s;
  struct Case {
    const char* bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"a", "key=97."},          {"\x1b[A", "key=0,72."}, {"\x1bOP", "key=0,59."}, {"\x1b" "1", "key=0,59."},
      {"\x1b" "0", "key=0,68."}, {"\x1b[Z", "key=0,15."}, {"č", "key=159."},    {"\r", "key=13."},
      {"\x7f", "key=8."},        {"\x1b", "key=27."},      {"\x1b[24~", "key=0,134."},
  };
  for (const Case& c : cases) {
    s.p.send("z");  // a known state between keys
    ASSERT_TRUE(s.p.wait_text("key=122."));
    s.p.send(c.bytes);
    EXPECT_TRUE(s.p.wait_text(c.shown, 2000)) << c.shown << "\n" << s.p.screen().dump();
  }
}

TEST(Terminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    const char* keys;
    int sig;
    int code;  // exit code, or -1: killed by sig
  };
  const Case cases[] = {
      {"normal end", "q", 0, 0},
      {"exit code 3 from main", "e", 0, 3},
      {"exit() elsewhere", "x", 0, 3},
      {"Ctrl+C", "\x03", 0, 128 + SIGINT},
      {"Ctrl+\\", "\x1c", 0, 128 + SIGQUIT},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGSEGV", "", SIGSEGV, -1},
  };
  for (const Case& c : cases) {
    Started s;
    s.p.send("h");  // the cursor hidden: it must come back
    ASSERT_TRUE(s.p.wait_text("key=104."));
    s.p.send(c.keys);
    if (c.sig != 0) s.p.signal(c.sig);
    std::optional<int> status = s.p.wait_exit();
    ASSERT_TRUE(status) << c.name;
    if (c.code >= 0) {
      EXPECT_TRUE(exited_with(status, c.code)) << c.name << ": status " << *status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.sig) << c.name << ": status " << *status;
    }
    expect_restored(s.p, c.name);
    EXPECT_TRUE(s.p.screen().contains("Výpočet ozubeného kola")) << c.name << ": the last screen stays";
  }
}

TEST(Terminal, NormalEndLeavesTheCursorWhereTheConsoleHasIt) {
  Started s;
  s.p.send("q");
  ASSERT_TRUE(exited_with(s.p.wait_exit(), 0));
  EXPECT_EQ(s.p.screen().cursor_x(), 1);
  EXPECT_EQ(s.p.screen().cursor_y(), 22);
  EXPECT_EQ(s.p.screen().text(1).substr(1, 29), kTitle);
}

TEST(Terminal, SuspendGivesTheTerminalBackAndContinueTakesItAgain) {
  PtyOptions o;
  o.job_control = true;
  Started s(o);
  s.p.send("\x1a");
  ASSERT_TRUE(s.p.wait_for([&] { return s.p.stopped(); })) << "Ctrl+Z stops the program";
  s.p.pump(50);
  expect_restored(s.p, "stopped");
  s.p.screen().feed("[1]+  Stopped   ratolin\r\n$ fg\r\n");  // the shell meanwhile
  s.p.signal(SIGCONT);
  ASSERT_TRUE(s.p.wait_for([&] { return s.p.raw() && s.p.screen().text(1).find(kTitle) != std::string::npos; }))
      << s.p.screen().dump();
  EXPECT_FALSE(s.p.screen().contains("$ fg")) << "repainted over the shell's lines";
  s.p.send("a");
  EXPECT_TRUE(s.p.wait_text("key=97."));
  s.p.send("q");
  EXPECT_TRUE(exited_with(s.p.wait_exit(), 0));
}

TEST(Terminal, ClosingTheTerminalEndsTheProgramWithoutSpinning) {
  for (bool ignore_hangup : {false, true}) {
    PtyOptions o;
    o.ignore_hangup = ignore_hangup;  // then the read fails instead
    Started s(o);
    auto start = std::chrono::steady_clock::now();
    s.p.close_terminal();
    std::optional<int> status = s.p.wait_exit(1500);
    ASSERT_TRUE(status) << "still running 1.5 s after the terminal closed, hangup ignored: " << ignore_hangup;
    EXPECT_TRUE(exited_with(status, 128 + SIGHUP)) << *status;
    double cpu = s.p.usage().ru_utime.tv_sec + s.p.usage().ru_utime.tv_usec / 1e6 + s.p.usage().ru_stime.tv_sec +
                 s.p.usage().ru_stime.tv_usec / 1e6;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(cpu, 0.5 + wall / 2) << "CPU seconds";
  }
}

TEST(Terminal, SmallTerminalShowsANoticeUntilEnlarged) {
  PtyOptions o;
  o.cols = 70;
  o.rows = 20;
  PtyProgram p({RATOLIN_STANDIN}, o);
  ASSERT_TRUE(p.wait_text("(70×20)")) << p.screen().dump();
  EXPECT_TRUE(p.screen().contains("80×25"));
  p.send("\x1b[A");  // unseen keys do nothing
  p.pump(100);
  p.resize(80, 25);
  ASSERT_TRUE(p.wait_text(kTitle)) << p.screen().dump();
  EXPECT_FALSE(p.screen().contains("key=0,72"));
  p.send("a");
  EXPECT_TRUE(p.wait_text("key=97."));
  p.resize(100, 40);
  p.send("b");
  ASSERT_TRUE(p.wait_text("key=98."));
  EXPECT_EQ(p.screen().text(1).substr(1, 29), kTitle);
}

int sound_ms(PtyProgram& p) {
  std::string row = p.screen().text(23);
  return row.starts_with("zvuk ") ? std::stoi(row.substr(5)) : -1;
}

TEST(Terminal, BeepsAsTerminalBellsTheClickSilent) {
  struct Case {
    char key;
    int bells, ms;
  };
  Started s;
  int bells = 0;
  for (Case c : {Case{'c', 0, 10}, Case{'b', 1, 200}, Case{'w', 1, 450}}) {
    s.p.send("z");
    ASSERT_TRUE(s.p.wait_text("key=122."));
    s.p.send(std::string(1, c.key));
    ASSERT_TRUE(s.p.wait_for([&] { return sound_ms(s.p) >= 0; })) << c.key;
    EXPECT_GE(sound_ms(s.p), c.ms) << "blocks for the whole tone " << c.key;
    bells += c.bells;
    EXPECT_EQ(s.p.screen().bells(), bells) << c.key;
  }
}

TEST(Terminal, ColourModes) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool vga;
  };
  const Case cases[] = {
      {"24-bit", {}, true},
      {"256 colours", {"COLORTERM"}, true},
      {"the Linux console", {"TERM=linux", "COLORTERM"}, true},
      {"16 colours", {"TERM=xterm", "COLORTERM"}, false},
  };
  for (const Case& c : cases) {
    PtyOptions o;
    o.env = c.env;
    Started s(o);
    EXPECT_TRUE(s.p.screen().contains(c.vga ? "vga=1" : "vga=0")) << c.name;
    VtCell title = s.p.screen().cell(2, 1);
    VtRgb fg = title.fg;
    if (c.name == std::string("the Linux console")) fg = s.p.screen().linux_palette[title.fg_index + (title.bold ? 8 : 0)];
    if (c.vga) {
      EXPECT_TRUE(fg.r > 200 && fg.g > 200 && fg.b < 128) << c.name << ": yellow";
    }
    s.p.send("f");  // the palette to black
    bool dark = s.p.wait_for([&] {
      VtCell t = s.p.screen().cell(2, 1);
      VtRgb now = t.fg;
      if (c.name == std::string("the Linux console")) now = s.p.screen().linux_palette[t.fg_index + (t.bold ? 8 : 0)];
      return now == VtRgb{0, 0, 0};
    }, 1000);
    EXPECT_EQ(dark, c.vga) << c.name << ": a fade shows where the colours are programmable";
    s.p.send("q");
    EXPECT_TRUE(exited_with(s.p.wait_exit(), 0)) << c.name;
    expect_restored(s.p, c.name);
  }
}

TEST(Terminal, StandardOutputOnTheScreenOrRedirected) {
  {
    Started s;
    s.p.send("o");
    EXPECT_TRUE(s.p.wait_text("výstup ok")) << "teletype output on the screen";
  }
  std::string path = testing::TempDir() + "ratolin_stdout.txt";
  PtyOptions o;
  o.stdout_path = path;
  Started s(o);
  s.p.send("o");
  ASSERT_TRUE(s.p.wait_text("key=111."));
  s.p.send("q");
  ASSERT_TRUE(exited_with(s.p.wait_exit(), 0));
  std::ifstream f(path);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str(), "výstup ok\n");
  EXPECT_FALSE(s.p.screen().contains("výstup"));
}

}  // namespace
}  // namespace ratolin::test

// The product without a terminal: it says so and ends with exit code 3.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

namespace fs = std::filesystem;

TEST(Program, UsageNeedsNoTerminal) {
  Outcome r = run(ratolin({"-bad"}), {}, true);
  EXPECT_TRUE(exited_with(r.status, 3)) << r.status;
  EXPECT_TRUE(r.out.starts_with("Neznamy parametr: -bad !\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Program, WithoutATerminalSaysSoAndEndsWithCode3) {
  Outcome r = run(ratolin({"-novga"}), {}, true);
  EXPECT_TRUE(exited_with(r.status, 3)) << r.status;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

// A terminal that cannot show the screen (TERM=dumb, as an editor's shell
// buffer says): a message on a line of its own, exit code 3, the terminal
// left as it was.
TEST(Program, DumbTerminalIsRefused) {
  PtyOptions o;
  o.env = {"TERM=dumb"};
  o.before = "$ ratolin\r\n";
  PtyProgram p(ratolin(), o);
  ASSERT_TRUE(exited_with(p.wait_exit(kPatience), 3));
  p.pump(50);
  const VtScreen& s = p.screen();
  EXPECT_EQ(s.text(1), "$ ratolin") << s.dump();
  EXPECT_EQ(s.text(2), "ratolin: terminal TERM=dumb neumi zobrazit obrazovku programu") << s.dump();
  EXPECT_EQ(s.text(3), "") << s.dump();
  EXPECT_FALSE(p.raw());
  EXPECT_TRUE(s.cursor_visible());
}

// In a terminal: the argument as typed, never obeyed, and the prompt on a line of its own.
TEST(Program, UsageInATerminal) {
  struct Case {
    const char* arg;
    const char* shown;
  };
  for (Case c : {Case{"-žluť", "-žluť"}, Case{"\x1b]2;TITLE\a\x1b[2J\x1b[H", "^[]2;TITLE^G^[[2J^[[H"}}) {
    SCOPED_TRACE(c.shown);
    PtyOptions o;
    o.before = "$ ratolin ...\r\n";
    PtyProgram p(ratolin({c.arg}), o);
    ASSERT_TRUE(exited_with(p.wait_exit(kPatience), 3));
    p.pump(50);
    const VtScreen& s = p.screen();
    EXPECT_EQ(s.text(1), "$ ratolin ...") << s.dump();
    EXPECT_EQ(s.text(2), "Neznamy parametr: " + std::string(c.shown) + " !") << s.dump();
    EXPECT_EQ(s.text(6), "'-nowaits' - necekat na stisk klavesy jako potvrzeni varovneho hlaseni");
    EXPECT_EQ(s.cursor_y(), 7);
    EXPECT_EQ(s.cursor_x(), 1);
  }
}

// <prefix>/bin/ratolin finds <prefix>/share/ratolin however deep the prefix
// (a Nix store path, a long /opt path).
TEST(Program, DeepInstallPrefixFindsItsDataFiles) {
  test::TempDir top;
  fs::path prefix = top.path() / "opt" / std::string(60, 'p') / "ratolin-1.16f-0123456789abcdefghijklmnopqrstuvwxyz";
  fs::path built = fs::path(RATOLIN_BINARY).parent_path();
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/ratolin");
  fs::copy_file(RATOLIN_BINARY, prefix / "bin/ratolin");
  for (const char* name : {"latin2.fnt", "logo.wmg", "info.nfo", "help.nfo"})
    fs::copy_file(built / name, prefix / "share/ratolin" / name);
  ASSERT_GT((prefix / "bin/../share/ratolin/latin2.fnt").string().size(), 79u);
  PtyOptions o;
  o.cwd = top.path().string();
  o.env = {"PATH"};
  PtyProgram p(ratolin({"-novga", "-nowaits"}, (prefix / "bin/ratolin").string()), o);
  ASSERT_TRUE(p.wait_text(kMainMenu, kPatience)) << p.screen().dump();
  p.send("\x1b");
  EXPECT_TRUE(exited_with(p.wait_exit(kPatience), 0));
}

}  // namespace
}  // namespace ratolin::test

// The installed layout: the program in <prefix>/bin finds its data files in
// <prefix>/share/ratolin wherever it is started from, and its manual renders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ratolin.hpp"

namespace ratolin::test {
namespace {

namespace fs = std::filesystem;

// An install writes its list of files into the build directory; the list of
// the user's own install is what stays there.
class ManifestKept {
 public:
  explicit ManifestKept(fs::path build) : path_(build / "install_manifest.txt") {
    if (fs::exists(path_)) kept_ = test::read_bytes(path_);
  }
  ~ManifestKept() {
    std::error_code ec;
    if (kept_) {
      test::write_bytes(path_, *kept_);
    } else {
      fs::remove(path_, ec);
    }
  }

 private:
  fs::path path_;
  std::optional<std::string> kept_;
};

TEST(Install, ProgramFindsItsDataFilesAndTheManualRenders) {
  test::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_LT((prefix / "bin/../share/ratolin/latin2.fnt").string().size(), 80u)
      << "the program's data-file paths hold at most 79 characters: TMPDIR is too deep";
  {
    ManifestKept kept(RATOLIN_BUILD_DIR);
    Outcome install = run({RATOLIN_CMAKE, "--install", RATOLIN_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_TRUE(exited_with(install.status, 0)) << install.out << install.err;
  }

  fs::create_directory(dir.path() / "elsewhere");
  PtyOptions o;
  o.cwd = dir / "elsewhere";
  o.env = {"PATH=/usr/bin:/bin"};
  PtyProgram p(ratolin({"-novga", "-nowaits"}, (prefix / "bin/ratolin").string()), o);
  ASSERT_TRUE(p.wait_text(kMainMenu, kPatience)) << p.screen().dump();
  p.send("\x1bOP");
  EXPECT_TRUE(p.wait_text("RATOLIN 1.16f - NÁPOVĚDA", kPatience)) << p.screen().dump();
  p.send("\x1b");
  ASSERT_TRUE(p.wait_text(kMainMenu, kPatience)) << p.screen().dump();
  p.send("\x1b");
  EXPECT_TRUE(exited_with(p.wait_exit(kPatience), 0));

  fs::path page = prefix / "share/man/man1/ratolin.1";
  ASSERT_TRUE(fs::is_regular_file(page));
  if (run({"man", "--version"}).status != 0) GTEST_SKIP() << "man is not installed";
  Outcome man = run({"man", "--warnings", "-l", page.string()},
                    {"MANPAGER=cat", "PAGER=cat", "MANWIDTH=80", "LC_ALL=C.UTF-8", "HOME=" + dir.path().string()});
  EXPECT_TRUE(exited_with(man.status, 0)) << man.err;
  EXPECT_EQ(man.err, "");
  EXPECT_TRUE(man.out.starts_with("RATOLIN(1)")) << man.out;
  EXPECT_NE(man.out.find("ratolin [-novga] [-noczech] [-nowaits]"), std::string::npos) << man.out;
}

}  // namespace
}  // namespace ratolin::test

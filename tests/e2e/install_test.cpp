// make install and make uninstall: the program in <prefix>/bin, stripped,
// finds its data files in <prefix>/share/ratolin wherever it is started from,
// ratolin-calc runs beside it, both manuals render, and the uninstall leaves
// nothing of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "installed.hpp"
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

std::vector<std::string> files_under(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (!e.is_directory()) files.push_back(fs::relative(e.path(), dir).string());
  return files;
}

Outcome make(const std::string& target, const fs::path& prefix) {
  return run({"make", "-C", RATOLIN_SOURCE_DIR, "--no-print-directory", target,
              std::string("BUILD=") + RATOLIN_BUILD_DIR, "PREFIX=" + prefix.string()},
             {"MAKEFLAGS=", "MAKELEVEL=", "MFLAGS="});  // not the settings of a make that runs the tests
}

TEST(Install, StrippedWithItsDocumentsFindsItsDataAndUninstallsWithoutATrace) {
  test::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_LT((prefix / "bin/../share/ratolin/latin2.fnt").string().size(), 80u)
      << "the program's data-file paths hold at most 79 characters: TMPDIR is too deep";
  ManifestKept kept(RATOLIN_BUILD_DIR);
  Outcome install = make("install", prefix);
  ASSERT_TRUE(exited_with(install.status, 0)) << install.out << install.err;

  for (const char* f : {"bin/ratolin", "bin/ratolin-calc", "share/man/man1/ratolin-calc.1.gz", "share/ratolin/latin2.fnt", "share/ratolin/logo.wmg", "share/ratolin/info.nfo",
                        "share/ratolin/help.nfo", "share/man/man1/ratolin.1.gz", "share/applications/ratolin.desktop",
                        "share/doc/ratolin/README.md", "share/doc/ratolin/LICENSE",
                        "share/doc/ratolin/latin2.fnt.LICENSE", "share/doc/ratolin/cp437.fnt.LICENSE"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  EXPECT_EQ(unstripped_sections(prefix / "bin/ratolin"), std::vector<std::string>{});
  EXPECT_EQ(unstripped_sections(prefix / "bin/ratolin-calc"), std::vector<std::string>{});
  // The window's module, where the program looks for it, when the build has one.
  if (fs::exists(fs::path(RATOLIN_BUILD_DIR) / "ratolin-window.so")) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "lib/ratolin/ratolin-window.so"));
  }

  expect_finds_its_data(prefix / "bin/ratolin", dir / "elsewhere");

  // ratolin-calc, with no data files to find.
  Outcome calc = run({(prefix / "bin/ratolin-calc").string(), "z=20", "m=2", "-f", "csv"});
  EXPECT_TRUE(exited_with(calc.status, 0)) << calc.err;
  EXPECT_NE(calc.out.find("\nA,z m,2,2,2.5,4.5,0.5,40,44,35,20,"), std::string::npos) << calc.out;

  // The manuals render without a warning of groff's, in a UTF-8 locale and in plain ASCII.
  struct Page {
    const char* file;
    const char* head;
    const char* synopsis;
    std::vector<const char*> sections;
  };
  const Page pages[] = {
      {"ratolin.1.gz", "RATOLIN(1)", "ratolin [-novga] [-noczech] [-nowaits]",
       {"\nOPTIONS\n", "\nKEYS\n", "\nSAVING THE REPORT\n", "\nPRINTING\n", "\nENVIRONMENT\n", "\nFILES\n",
        "\nEXIT STATUS\n", "\nSIGNALS\n", "\nSEE ALSO\n       ratolin-calc(1), lp(1), lpstat(1), locale(7)\n"}},
      {"ratolin-calc.1.gz", "RATOLIN-CALC(1)", "ratolin-calc -h | --help",
       {"\nOPTIONS\n", "\nOUTPUT\n", "\nEXIT STATUS\n", "\nSEE ALSO\n       ratolin(1)\n"}},
  };
  for (const Page& page : pages) {
    if (!have("man")) break;
    for (const char* locale : {"C.UTF-8", "C"}) {
      Outcome man = run({"man", "--warnings", "-l", (prefix / "share/man/man1" / page.file).string()},
                        {"MANPAGER=cat", "PAGER=cat", "MANWIDTH=80", std::string("LC_ALL=") + locale,
                         "HOME=" + dir.path().string()});
      EXPECT_TRUE(exited_with(man.status, 0)) << page.file << " " << locale << man.err;
      EXPECT_EQ(man.err, "") << page.file << " " << locale;
      EXPECT_TRUE(man.out.starts_with(page.head)) << man.out;
      EXPECT_NE(man.out.find(page.synopsis), std::string::npos) << man.out;
      for (const char* section : page.sections) EXPECT_NE(man.out.find(section), std::string::npos) << section;
    }
  }

  Outcome uninstall = make("uninstall", prefix);
  ASSERT_TRUE(exited_with(uninstall.status, 0)) << uninstall.out << uninstall.err;
  EXPECT_EQ(files_under(prefix), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(prefix / "share/ratolin"));
  EXPECT_FALSE(fs::exists(prefix / "share/doc/ratolin"));

  // Once more is nothing to do, not a failure.
  Outcome again = make("uninstall", prefix);
  EXPECT_TRUE(exited_with(again.status, 0)) << again.out << again.err;
}

}  // namespace
}  // namespace ratolin::test

// make install and make uninstall: the program in <prefix>/bin, stripped,
// finds its data files in <prefix>/share/ratolin wherever it is started from,
// ratolin-calc runs beside it, both manuals render, and the uninstall leaves
// nothing of them. Installs into several places, staged or not, by root and
// by another user, are each uninstalled exactly as they were written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <utility>
#include <vector>

#include "installed.hpp"
#include "ratolin.hpp"

namespace ratolin::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> files_under(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (!e.is_directory()) files.push_back(fs::relative(e.path(), dir).string());
  std::sort(files.begin(), files.end());
  return files;
}

Outcome make(const std::string& target, const fs::path& prefix, const fs::path& destdir = {}) {
  return run({"make", "-C", RATOLIN_SOURCE_DIR, "--no-print-directory", target,
              std::string("BUILD=") + RATOLIN_BUILD_DIR, "PREFIX=" + prefix.string()},
             // not the settings of a make that runs the tests
             {"MAKEFLAGS=", "MAKELEVEL=", "MFLAGS=", "DESTDIR=" + destdir.string()});
}

// Every file under dir with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (fs::exists(dir))
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (!e.is_directory()) files[fs::relative(e.path(), dir).string()] = test::read_bytes(e.path());
  return files;
}

// Another user than root, as make install's own steps run for a user: the
// user's make builds first, in a build of the user's own; this build is
// root's, so the user runs the step after the build, as the Makefile does.
constexpr uid_t kOther = 65534;
Outcome as_other(const std::string& script, const fs::path& prefix, const fs::path& destdir = {}) {
  return run({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", RATOLIN_CMAKE,
              std::string("-DBUILD=") + RATOLIN_BUILD_DIR, "-DPREFIX=" + prefix.string(), "-P",
              std::string(RATOLIN_SOURCE_DIR) + "/cmake/" + script},
             {"DESTDIR=" + destdir.string(), "HOME=/nonexistent"});
}

// The build directory writable by the other user's group for the test's
// while, as a build of the user's own is.
class BuildSharedWithOther {
 public:
  BuildSharedWithOther() {
    ::stat(RATOLIN_BUILD_DIR, &kept_);
    ok_ = ::chown(RATOLIN_BUILD_DIR, static_cast<uid_t>(-1), kOther) == 0 &&
          ::chmod(RATOLIN_BUILD_DIR, (kept_.st_mode & 07777) | S_IWGRP | S_IXGRP) == 0;
  }
  ~BuildSharedWithOther() {
    [[maybe_unused]] int r = ::chown(RATOLIN_BUILD_DIR, static_cast<uid_t>(-1), kept_.st_gid);
    ::chmod(RATOLIN_BUILD_DIR, kept_.st_mode & 07777);
  }
  bool ok() const { return ok_; }

 private:
  struct stat kept_ {};
  bool ok_ = false;
};

// The interpreter's version as its directories name it ("3.11"); empty
// where the build has no Python module.
std::string python_version() {
  if (std::string(RATOLIN_PYTHON_MODULE).empty()) return {};
  return trimmed(run({RATOLIN_PYTHON, "-c", "import sys; print(f'{sys.version_info[0]}.{sys.version_info[1]}')"}, python_env()).out);
}

// Where the module goes under a prefix that is not /usr or /usr/local.
std::string site_packages() { return "lib/python" + python_version() + "/site-packages/"; }

// The files of an install into some prefix as an install into /usr has
// them: the Python module in Debian's dist-packages.
std::map<std::string, std::string> as_in_usr(std::map<std::string, std::string> files) {
  if (python_version().empty()) return files;
  std::map<std::string, std::string> out;
  for (auto& [name, bytes] : files)
    out[name.starts_with(site_packages()) ? "lib/python3/dist-packages/" + name.substr(site_packages().size()) : name] =
        std::move(bytes);
  return out;
}

// The places this build's install records name.
std::vector<std::string> recorded_places() {
  std::vector<std::string> places;
  for (const auto& e : fs::directory_iterator(RATOLIN_BUILD_DIR))
    if (e.path().filename().string().starts_with("installed-")) {
      std::string head = test::read_bytes(e.path());
      places.push_back(head.substr(0, head.find('\n')));
    }
  return places;
}

TEST(Install, StrippedWithItsDocumentsFindsItsDataAndUninstallsWithoutATrace) {
  test::TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  ASSERT_LT((prefix / "bin/../share/ratolin/latin2.fnt").string().size(), 80u)
      << "the program's data-file paths hold at most 79 characters: TMPDIR is too deep";
  Outcome install = make("install", prefix);
  ASSERT_TRUE(exited_with(install.status, 0)) << install.out << install.err;

  for (const char* f : {"bin/ratolin", "bin/ratolin-calc", "share/man/man1/ratolin-calc.1.gz", "share/ratolin/latin2.fnt", "share/ratolin/logo.wmg", "share/ratolin/info.nfo",
                        "share/ratolin/help.nfo", "share/ratolin/logo.en.wmg", "share/ratolin/info.en.nfo",
                        "share/ratolin/help.en.nfo", "share/locale/en/LC_MESSAGES/ratolin.mo",
                        "share/man/man1/ratolin.1.gz", "share/man/cs/man1/ratolin.1.gz",
                        "share/man/cs/man1/ratolin-calc.1.gz", "share/applications/ratolin.desktop",
                        "share/doc/ratolin/README.md", "share/doc/ratolin/LICENSE",
                        "share/doc/ratolin/latin2.fnt.LICENSE", "share/doc/ratolin/cp437.fnt.LICENSE"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  EXPECT_EQ(unstripped_sections(prefix / "bin/ratolin"), std::vector<std::string>{});
  EXPECT_EQ(unstripped_sections(prefix / "bin/ratolin-calc"), std::vector<std::string>{});
  // The window's module, where the program looks for it, when the build has one.
  if (fs::exists(fs::path(RATOLIN_BUILD_DIR) / "ratolin-window.so")) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "lib/ratolin/ratolin-window.so"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/ratolin-window.desktop"));
  }

  // The installed README's pictures and links are installed beside it.
  const fs::path docs = prefix / "share/doc/ratolin";
  std::string readme = test::read_bytes(docs / "README.md");
  std::regex link(R"(\]\(([^)#:]+)\))");
  int links = 0;
  for (auto m = std::sregex_iterator(readme.begin(), readme.end(), link); m != std::sregex_iterator(); ++m, ++links)
    EXPECT_TRUE(fs::is_regular_file(docs / (*m)[1].str())) << (*m)[1].str();
  EXPECT_GE(links, 7) << "the five screens, the page and the architecture";

  expect_finds_its_data(prefix / "bin/ratolin", dir / "elsewhere");
  expect_speaks_english(prefix / "bin/ratolin", dir / "elsewhere");

  // The Python module and its stubs, where the interpreter looks for a prefix of one's own.
  if (!python_version().empty()) {
    const fs::path site = prefix / site_packages();
    const fs::path module = site / fs::path(RATOLIN_PYTHON_MODULE).filename();
    EXPECT_TRUE(fs::is_regular_file(module)) << module;
    EXPECT_TRUE(fs::is_regular_file(site / "ratolin-stubs/__init__.pyi"));
    EXPECT_EQ(unstripped_sections(module), std::vector<std::string>{});
    Outcome used = run({RATOLIN_PYTHON, "-c", "import ratolin; print(ratolin.__file__, ratolin.gear(z=20, m=2).Da)"},
                       python_env({"PYTHONPATH=" + site.string()}));
    EXPECT_EQ(used.out, module.string() + " 44.0\n") << used.err;
    // The installed catalogue, found from where the interpreter keeps its modules.
    Outcome english = run({RATOLIN_PYTHON, "-c", "import ratolin; print(ratolin.captions()['Da'])"},
                          python_env({"PYTHONPATH=" + site.string(), "LC_ALL", "LANG=en_US.UTF-8"}));
    EXPECT_EQ(english.out, "Tip diameter [mm]\n") << english.err;
  }

  // ratolin-calc, with no data files to find, and in English its installed catalogue.
  Outcome calc = run({(prefix / "bin/ratolin-calc").string(), "z=20", "m=2", "-f", "csv"});
  EXPECT_TRUE(exited_with(calc.status, 0)) << calc.err;
  EXPECT_NE(calc.out.find("\nA,z m,2,2,2.5,4.5,0.5,40,44,35,20,"), std::string::npos) << calc.out;
  Outcome english = run({(prefix / "bin/ratolin-calc").string(), "z=20", "m=2"}, {"LC_ALL", "LANG=en_US.UTF-8"});
  EXPECT_TRUE(english.out.starts_with("Module series A, variant z, m\n")) << english.out << english.err;

  // The manuals render without a warning of groff's, in a UTF-8 locale and in plain ASCII.
  struct Page {
    const char* file;
    const char* head;
    const char* synopsis;
    std::vector<const char*> sections;
  };
  const Page pages[] = {
      {"man1/ratolin.1.gz", "RATOLIN(1)", "ratolin [-novga] [-noczech] [-nowaits]",
       {"\nOPTIONS\n", "\nKEYS\n", "\nSAVING THE REPORT\n", "\nPRINTING\n", "\nENVIRONMENT\n", "\nFILES\n",
        "\nEXIT STATUS\n", "\nSIGNALS\n", "\nSEE ALSO\n       ratolin-calc(1), lp(1), lpstat(1), locale(7)\n",
        "\n       RATOLIN_LANG\n"}},
      {"man1/ratolin-calc.1.gz", "RATOLIN-CALC(1)", "ratolin-calc -h | --help",
       {"\nOPTIONS\n", "\nOUTPUT\n", "\nEXIT STATUS\n", "\nSEE ALSO\n       ratolin(1)\n"}},
      // The Czech translations, for man -L cs; in plain ASCII without their accents.
      {"cs/man1/ratolin.1.gz", "RATOLIN(1)", "ratolin [-novga] [-noczech] [-nowaits]",
       {"\nSYNTAXE\n", "VESY\n", "\nTISK\n", "\nSOUBORY\n", "\n       RATOLIN_LANG\n",
        "ratolin-calc(1), lp(1), lpstat(1), locale(7)\n"}},
      {"cs/man1/ratolin-calc.1.gz", "RATOLIN-CALC(1)", "ratolin-calc -h | --help",
       {"\nSYNTAXE\n", "\nPOPIS\n", "KLADY\n", "       ratolin(1)\n"}},
  };
  for (const Page& page : pages) {
    if (!have("man")) break;
    for (const char* locale : {"C.UTF-8", "C"}) {
      Outcome man = run({"man", "--warnings", "-l", (prefix / "share/man" / page.file).string()},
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

TEST(Install, EachPlaceIsUninstalledExactlyAsItWasWritten) {
  test::TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const fs::path real = dir.path() / "real", stage = dir.path() / "stage";

  // Root: into the real prefix, then staged for the same prefix, as a package build does.
  Outcome installed = make("install", real);
  ASSERT_TRUE(exited_with(installed.status, 0)) << installed.out << installed.err;
  Outcome staged = make("install", real, stage);
  ASSERT_TRUE(exited_with(staged.status, 0)) << staged.out << staged.err;
  const auto written = contents(real);
  ASSERT_TRUE(written.contains("bin/ratolin"));
  EXPECT_EQ(contents(stage / real.relative_path()), written) << "the staged install is the same files";
  EXPECT_FALSE(fs::exists(fs::path(RATOLIN_BUILD_DIR) / "install_manifest.txt")) << "cmake's list is not left behind";

  // The user's own files in the real prefix, beside and among the installed ones.
  test::write_bytes((real / "notes.txt").string(), "mine\n");
  test::write_bytes((real / "share/ratolin/mine.txt").string(), "mine too\n");
  auto expected = written;
  expected["notes.txt"] = "mine\n";
  expected["share/ratolin/mine.txt"] = "mine too\n";

  Outcome unstaged = make("uninstall", real, stage);
  ASSERT_TRUE(exited_with(unstaged.status, 0)) << unstaged.out << unstaged.err;
  EXPECT_EQ(files_under(stage), std::vector<std::string>{}) << "the staged files are gone";
  EXPECT_EQ(contents(real), expected) << "the real prefix is untouched";

  if (::geteuid() == 0) {
    // Another user, after root: a list of root's left in the build does not
    // stop the user's install, and the user's records stand beside root's.
    const fs::path home = dir.path() / "home", user_stage = dir.path() / "user-stage";
    for (const fs::path& d : {home, user_stage}) {
      fs::create_directory(d);
      ASSERT_EQ(::chown(d.c_str(), kOther, kOther), 0);
    }
    const fs::path cmake_list = fs::path(RATOLIN_BUILD_DIR) / "install_manifest.txt";
    test::write_bytes(cmake_list.string(), "/usr/local/bin/ratolin\n");
    BuildSharedWithOther shared;
    ASSERT_TRUE(shared.ok());
    Outcome own = as_other("make_install.cmake", home / ".local");
    ASSERT_TRUE(exited_with(own.status, 0)) << own.out << own.err;
    EXPECT_EQ(contents(home / ".local"), written);
    Outcome user_staged = as_other("make_install.cmake", "/usr", user_stage);
    ASSERT_TRUE(exited_with(user_staged.status, 0)) << user_staged.out << user_staged.err;
    EXPECT_EQ(contents(user_stage / "usr"), as_in_usr(written));

    // A file changed since the install: nothing is removed, and the file is named.
    const fs::path changed = home / ".local/share/ratolin/info.nfo";
    test::write_bytes(changed.string(), "changed\n");
    Outcome refused = as_other("uninstall.cmake", home / ".local");
    EXPECT_FALSE(exited_with(refused.status, 0));
    EXPECT_NE(refused.err.find(changed.string()), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Nothing removed"), std::string::npos) << refused.err;
    EXPECT_EQ(contents(home / ".local").size(), written.size());
    // Installed again, it is the install's own once more.
    ASSERT_TRUE(exited_with(as_other("make_install.cmake", home / ".local").status, 0));

    for (const auto& [prefix, destdir] : {std::pair{home / ".local", fs::path()}, {fs::path("/usr"), user_stage}}) {
      Outcome gone = as_other("uninstall.cmake", prefix, destdir);
      EXPECT_TRUE(exited_with(gone.status, 0)) << gone.out << gone.err;
    }
    EXPECT_EQ(files_under(home), std::vector<std::string>{});
    EXPECT_EQ(files_under(user_stage), std::vector<std::string>{});
    EXPECT_EQ(contents(real), expected) << "root's install is untouched";
  } else {
    std::cout << "[ SKIPPED part ] another user after root: the test is not run as root\n";
  }

  Outcome removed = make("uninstall", real);
  ASSERT_TRUE(exited_with(removed.status, 0)) << removed.out << removed.err;
  EXPECT_EQ(files_under(real), (std::vector<std::string>{"notes.txt", "share/ratolin/mine.txt"}));
  Outcome again = make("uninstall", real);
  EXPECT_TRUE(exited_with(again.status, 0)) << again.out << again.err;
  EXPECT_NE(again.out.find("Nothing to uninstall in " + real.string()), std::string::npos) << again.out;
  for (const std::string& place : recorded_places())
    EXPECT_EQ(place.find(dir.path().string()), std::string::npos) << "a record left: " << place;
}

}  // namespace
}  // namespace ratolin::test

// The Debian package as make deb writes it: its fields and files, and the
// program unpacked from it, which finds its data files from anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "installed.hpp"
#include "ratolin.hpp"

namespace ratolin::test {
namespace {

namespace fs = std::filesystem;

// The package, made by CPack from the build as it is, into a directory of the test's own.
class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
    Outcome made = run({RATOLIN_CPACK, "--config", std::string(RATOLIN_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                        out_.path().string()});
    ASSERT_TRUE(exited_with(made.status, 0)) << made.out << made.err;
    for (const auto& e : fs::directory_iterator(out_.path()))
      if (e.path().extension() == ".deb") debs_.push_back(e.path());
    ASSERT_EQ(debs_.size(), 1u) << made.out;
    deb_ = debs_.front();
  }

  std::string field(const std::string& name) {
    return trimmed(run({"dpkg-deb", "--field", deb_.string(), name}).out);
  }

  test::TempDir out_;
  std::vector<fs::path> debs_;
  fs::path deb_;
};

TEST_F(Package, FieldsAndFiles) {
  EXPECT_EQ(field("Package"), "ratolin");
  std::string version = field("Version");
  EXPECT_EQ(version, "1.16f") << "the package's version is the program's own";
  std::string arch = trimmed(run({"dpkg", "--print-architecture"}).out);
  EXPECT_EQ(deb_.filename(), "ratolin_" + version + "_" + arch + ".deb");

  // The libraries the binary links, found by dpkg-shlibdeps; the ones loaded
  // only when present merely suggested.
  std::string depends = field("Depends");
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libtinfo6"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("cups"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("pulse"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("sdl"), std::string::npos) << depends;
  std::string suggests = field("Suggests");
  for (const char* lib : {"libcups2", "libpulse0", "libsdl2-2.0-0"}) EXPECT_NE(suggests.find(lib), std::string::npos) << suggests;

  test::TempDir root;
  Outcome x = run({"dpkg-deb", "-x", deb_.string(), root.path().string()});
  ASSERT_TRUE(exited_with(x.status, 0)) << x.err;
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root.path()))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root.path()).string());
  for (const char* f : {"usr/bin/ratolin", "usr/share/ratolin/latin2.fnt", "usr/share/ratolin/logo.wmg",
                        "usr/share/ratolin/info.nfo", "usr/share/ratolin/help.nfo",
                        "usr/share/man/man1/ratolin.1.gz", "usr/share/applications/ratolin.desktop",
                        "usr/share/doc/ratolin/copyright", "usr/share/doc/ratolin/changelog.gz",
                        "usr/share/doc/ratolin/README.md"})
    EXPECT_TRUE(files.contains(f)) << f;
  for (const std::string& f : files) {
    EXPECT_TRUE(f.starts_with("usr/")) << f;
    // Licences belong in the copyright file, not beside it.
    EXPECT_EQ(f.find("LICENSE"), std::string::npos) << f;
    // Every manual page compressed, as Debian wants them.
    if (f.starts_with("usr/share/man/")) {
      EXPECT_TRUE(f.ends_with(".gz")) << f;
    }
  }
  for (const auto& e : fs::directory_iterator(root.path() / "usr/bin"))
    EXPECT_EQ(unstripped_sections(e.path()), std::vector<std::string>{}) << e.path();

  std::string copyright = test::read_bytes(root.path() / "usr/share/doc/ratolin/copyright");
  EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  for (const char* part : {"\nFiles: *\n", "\nFiles: data/latin2.fnt data/cp437.fnt\n", "\nLicense: Expat\n Permission is hereby",
                           "\nLicense: OFL-1.1\n SIL OPEN FONT LICENSE Version 1.1",
                           "OTHER DEALINGS IN THE FONT SOFTWARE.\n"})
    EXPECT_NE(copyright.find(part), std::string::npos) << part;

  Outcome changelog = run({"gzip", "-dc", (root.path() / "usr/share/doc/ratolin/changelog.gz").string()});
  EXPECT_TRUE(changelog.out.starts_with("ratolin (" + version + ") ")) << "the changelog's latest entry is this version\n"
                                                                       << changelog.out;
}

TEST_F(Package, UnpackedProgramStartsFromAnyDirectoryAndFindsItsData) {
  test::TempDir root;
  Outcome x = run({"dpkg-deb", "-x", deb_.string(), root.path().string()});
  ASSERT_TRUE(exited_with(x.status, 0)) << x.err;
  expect_finds_its_data(root.path() / "usr/bin/ratolin", root / "elsewhere");
}

TEST_F(Package, LintianFindsNoError) {
  if (!have("lintian")) GTEST_SKIP() << "lintian is not installed";
  Outcome lint = run({"lintian", "--fail-on", "error", deb_.string()});
  EXPECT_TRUE(exited_with(lint.status, 0)) << lint.out << lint.err;
  EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
}

TEST_F(Package, DesktopEntryIsValid) {
  if (!have("desktop-file-validate", "--help")) GTEST_SKIP() << "desktop-file-validate is not installed";
  test::TempDir root;
  ASSERT_TRUE(exited_with(run({"dpkg-deb", "-x", deb_.string(), root.path().string()}).status, 0));
  fs::path entry = root.path() / "usr/share/applications/ratolin.desktop";
  Outcome v = run({"desktop-file-validate", entry.string()});
  EXPECT_TRUE(exited_with(v.status, 0)) << v.out << v.err;
  EXPECT_EQ(v.out + v.err, "");
  std::string text = test::read_bytes(entry);
  for (const char* line : {"Exec=ratolin\n", "Terminal=true\n", "Name[cs]=", "Comment[cs]=", "Engineering;",
                           "Exec=env RATOLIN_DISPLAY=window ratolin\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace ratolin::test

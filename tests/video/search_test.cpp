#include "video/search.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/messages.hpp"
#include "video/scratch.hpp"

namespace ratolin {
namespace {

namespace fs = std::filesystem;
using test::EnvVar;
using test::Scratch;

std::vector<std::string> g_tried;
void record(const char* cand) { g_tried.emplace_back(cand); }
// Every candidate from now on, and none from an earlier test.
void trace_search() {
  g_tried.clear();
  set_search_trace(record);
}

std::string exe_dir() { return fs::read_symlink("/proc/self/exe").parent_path().string() + "/"; }

std::string find(const char* name) {
  char out[kMaxNativePath] = "untouched";
  int rc = findsoubor(name, out);
  return rc == 0 ? std::string(out) : "-1:" + std::string(out);
}

TEST(Search, DirectoryPart) {
  struct Case {
    const char* name;
    int expected;
  };
  const Case cases[] = {
      {"latin2.fnt", -1}, {"logo", -1},    {".hidden", -1}, {"c:latin2.fnt", -1},  // no drives
      {"data/logo.wmg", 0}, {"data\\logo.wmg", 0}, {"./x", 0}, {"/abs", 0}, {"dir/", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(hascesta(c.name), c.expected) << c.name;
}

TEST(Search, NameWithDirectoryPassesUnsearched) {
  Scratch s;
  trace_search();
  for (const char* name : {"missing/logo.wmg", "sub\\logo.wmg", "./nothing"}) {
    char out[kMaxNativePath] = {};
    EXPECT_EQ(resolvesoubor(name, out), 0);
    EXPECT_STREQ(out, name);
  }
  EXPECT_TRUE(g_tried.empty());
}

TEST(Search, WhereTheFileIs) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<const char*> files;  // relative to the scratch directory
    const char* path;                // PATH; $ stands for the scratch directory
    const char* expected;            // $ as above; "-1": not found
  };
  const Case cases[] = {
      {"current directory first", "f.dat", {"f.dat", "A/f.dat"}, "$/A", "f.dat"},
      {"last PATH directory first", "f.dat", {"A/f.dat", "B/f.dat"}, "$/A:$/B", "$/B/f.dat"},
      {"earlier PATH directory", "f.dat", {"A/f.dat"}, "$/A:$/B", "$/A/f.dat"},
      {"empty components", "f.dat", {"A/f.dat"}, ":$/A::", "$/A/f.dat"},
      {"separator always added", "f.dat", {"A/f.dat"}, "$/A/", "$/A//f.dat"},
      {"dot file in PATH", ".f.dat", {"A/.f.dat"}, "$/A", "$/A/.f.dat"},
      {"nowhere", "f.dat", {"A/g.dat"}, "$/A:$/B", "-1"},
  };
  for (const Case& c : cases) {
    Scratch s;
    auto subst = [&](std::string text) {
      for (std::size_t p; (p = text.find('$')) != std::string::npos;) text.replace(p, 1, s.dir().string());
      return text;
    };
    for (const char* f : c.files) Scratch::write(f, {1});
    EnvVar path("PATH", subst(c.path).c_str());
    std::string expected = std::string(c.expected) == "-1" ? "-1:untouched" : subst(c.expected);
    EXPECT_EQ(find(c.name), expected) << c.what;
  }
}

TEST(Search, OnlyRegularFilesMatch) {
  Scratch s;
  fs::create_directories("B");
  Scratch::write("B/f.dat", {1});
  EnvVar path("PATH", (s.dir() / "B").c_str());

  fs::create_directory("f.dat");  // a directory of that name is passed over
  EXPECT_EQ(find("f.dat"), (s.dir() / "B/f.dat").string());

  ASSERT_EQ(::mkfifo("p.dat", 0600), 0);
  Scratch::write("B/p.dat", {1});
  EXPECT_EQ(find("p.dat"), (s.dir() / "B/p.dat").string());

  fs::create_symlink("gone", "d.dat");  // dangling
  Scratch::write("B/d.dat", {1});
  EXPECT_EQ(find("d.dat"), (s.dir() / "B/d.dat").string());

  Scratch::write("real", {1});
  fs::create_symlink("real", "l.dat");  // a link to a file is the file
  EXPECT_EQ(find("l.dat"), "l.dat");

  Scratch::write("ro.dat", {1});
  ASSERT_EQ(::chmod("ro.dat", 0444), 0);
  EXPECT_EQ(find("ro.dat"), "ro.dat");
  Scratch::write(".dot", {1});
  EXPECT_EQ(find(".dot"), ".dot");
}

// The name itself, then the program's directory and the share directory beside it.
std::vector<std::string> first_candidates(const std::string& name) {
  std::vector<std::string> out = {name};
  for (std::string c : {exe_dir() + name, exe_dir() + "../share/ratolin/" + name})
    if (c.size() < kMaxNativePath) out.push_back(c);
  return out;
}

TEST(Search, CandidateOrder) {
  Scratch s;
  trace_search();
  std::string a = (s.dir() / "A").string(), b = (s.dir() / "B").string();
  EnvVar path("PATH", (a + "::" + b + ":").c_str());
  EXPECT_EQ(find("nic.dat"), "-1:untouched");
  std::vector<std::string> expected = first_candidates("nic.dat");
  expected.insert(expected.end(), {"/nic.dat", b + "/nic.dat", "/nic.dat", a + "/nic.dat"});
  EXPECT_EQ(g_tried, expected);
}

TEST(Search, NoPathEndsAfterTheProgramDirectories) {
  Scratch s;
  trace_search();
  EnvVar path("PATH", nullptr);
  EXPECT_EQ(find("nic.dat"), "-1:untouched");
  EXPECT_EQ(g_tried, first_candidates("nic.dat"));
}

TEST(Search, ProgramDirectoryThenShare) {
  // Files beside the test program itself, named after this process.
  std::string name = "ratolin-search-" + std::to_string(::getpid()) + ".dat";
  fs::path own = exe_dir() + name;
  fs::path share = fs::path(exe_dir()) / "../share/ratolin" / name;
  Scratch s;
  EnvVar path("PATH", nullptr);
  struct Cleanup {
    fs::path a, b;
    ~Cleanup() {
      std::error_code ec;
      fs::remove(a, ec);
      fs::remove(b, ec);
      fs::remove(b.parent_path(), ec);  // only while empty
      fs::remove(b.parent_path().parent_path(), ec);
    }
  } cleanup{own, share};

  Scratch::write(share, {1});
  EXPECT_EQ(find(name.c_str()), share.string());
  Scratch::write(own, {1});
  EXPECT_EQ(find(name.c_str()), own.string());
  Scratch::write(name, {1});
  EXPECT_EQ(find(name.c_str()), name);
}

// A deep install or PATH directory is the system's path, not cut to 80 bytes;
// only one longer than the system allows is skipped.
TEST(Search, DeepDirectoriesAreSearchedOverlongOnesSkipped) {
  Scratch s;
  std::string deep = (s.dir() / std::string(100, 'd') / std::string(100, 'e')).string();
  fs::create_directories(deep);
  fs::create_directories("B");
  Scratch::write(deep + "/f.dat", {1});
  Scratch::write("B/f.dat", {1});
  trace_search();
  {
    EnvVar path("PATH", ((s.dir() / "B").string() + ":" + deep).c_str());
    EXPECT_EQ(find("f.dat"), deep + "/f.dat");
  }
  g_tried.clear();
  EnvVar path("PATH", ((s.dir() / "B").string() + ":/" + std::string(kMaxNativePath, 'x')).c_str());
  EXPECT_EQ(find("f.dat"), (s.dir() / "B/f.dat").string());
  for (const std::string& c : g_tried) EXPECT_LT(c.size(), static_cast<std::size_t>(kMaxNativePath));

  std::string long_name(kMaxNativePath, 'n');
  EXPECT_EQ(find(long_name.c_str()), "-1:untouched");
}

TEST(Search, ResolveReportsNotFound) {
  Scratch s;
  EnvVar path("PATH", nullptr);
  char out[kMaxNativePath] = "x";
  EXPECT_EQ(resolvesoubor("nic.dat", out), -1);
  EXPECT_STREQ(chyba, "Soubor nenalezen");
  // A name with a directory that does not fit is refused, never cut to another name.
  std::string longpath = "d/" + std::string(90, 'x');
  EXPECT_EQ(resolvesoubor(longpath.c_str(), out), -1);
  Scratch::write("f.dat", {1});
  EXPECT_EQ(resolvesoubor("f.dat", out), 0);
  EXPECT_STREQ(out, "f.dat");
}

}  // namespace
}  // namespace ratolin

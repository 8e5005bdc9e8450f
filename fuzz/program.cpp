// The whole program from its entry on, its keys the fuzzer's bytes (see
// keyfeed.hpp): every screen, dialog, save and print. The first byte chooses
// the options and whether the display counts as VGA; the rest are keys.
//
// Each run works in a private temporary directory: the reports are saved
// there (a typed name never holds a path separator) and LPT1 and LPT2 print
// to files there, LPT3 to no printer; the data files are a copy beside it.
// After each run nothing but plain files may stand in it, nothing may have
// appeared beside it, and the working directory must still be it; then it is
// emptied for the next run.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/context.hpp"
#include "calc/gearform.hpp"
#include "keyfeed.hpp"
#include "platform/console/backend.hpp"
#include "platform/console/clock.hpp"
#include "platform/dos/flags.hpp"
#include "platform/dos/krit_hook.hpp"
#include "platform/dos/messages.hpp"
#include "platform/dos/printer.hpp"
#include "report/tisk.hpp"
#include "report/ulozeni.hpp"
#include "screens/moduly.hpp"
#include "screens/tlacitka.hpp"
#include "screens/varianta.hpp"
#include "screens/vypocet.hpp"
#include "shell/mainmenu.hpp"
#include "shell/ratolin.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"
#include "video/font.hpp"
#include "video/image.hpp"
#include "video/search.hpp"
#include "video/vga.hpp"

using namespace ratolin;
namespace fs = std::filesystem;

namespace {

std::string g_root, g_work;
const std::string kProgram = std::string(RATOLIN_BINARY_DIR) + "/ratolin";

void show_screen() {
  const ConsoleState& s = console_state();
  for (int y = 1; y <= kScreenHeight; ++y) {
    std::string row;
    for (int x = 1; x <= kScreenWidth; ++x) append_utf8(row, glyph(s.at(x, y).ch, Charset::cp852));
    std::fprintf(stderr, "%s\n", row.c_str());
  }
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "program: %s; the screen:\n", what.c_str());
  show_screen();
  std::abort();
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) fail("cannot read " + dir);
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  ::closedir(d);
  return names;
}

void remove_root() {
  std::error_code ignored;
  if (!g_root.empty()) fs::remove_all(g_root, ignored);
}

// The state a fresh process starts with, subsystem by subsystem from the
// top layer down (a window gives its blocks back before the allocator goes).
void reset_program_state() {
  reset_main_menu();
  reset_series_screen();
  reset_variant_screen();
  reset_calculation_screen();
  reset_button_screen();
  reset_save_dialog();
  reset_print_dialog();
  reset_context();
  reset_gear_form();
  reset_sline();
  reset_windows();
  reset_vga();
  reset_font();
  reset_image();
  reset_search();
  reset_flags();
  reset_messages();
  reset_critical_hook();
  reset_printer();
  reset_console();
  reset_clock();
}

// What a run left in the working directory: plain files only, and nothing
// beside the directory.
void check_and_empty_work() {
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr || g_work != cwd) fail("the working directory changed");
  std::vector<std::string> beside = entries(g_root);
  if (beside.size() != 2) fail("something was written beside the working directory");
  for (const std::string& name : entries(g_work)) {
    std::string path = g_work + "/" + name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) fail("not a plain file: " + name);
    if (::unlink(path.c_str()) != 0) fail("cannot remove " + name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ratolin-fuzz-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) fail("no temporary directory");
  g_root = buf.data();
  g_work = g_root + "/work";
  if (::mkdir(g_work.c_str(), 0700) != 0 || ::chdir(g_work.c_str()) != 0) fail("no working directory");
  std::atexit(remove_root);
  ::setenv("RATOLIN_LPT1", (g_work + "/lpt1.txt").c_str(), 1);
  ::setenv("RATOLIN_LPT2", (g_work + "/lpt2.txt").c_str(), 1);
  ::setenv("RATOLIN_LPT3", "", 1);
  ::unsetenv("windir");
  // The data files are copied beside the working directory and found through
  // PATH (the program's directory is the fuzzer's): a rebuild meanwhile
  // cannot change them under a long run.
  const std::string data_dir = g_root + "/data";
  std::error_code err;
  fs::create_directory(data_dir, err);
  for (const char* file : {"latin2.fnt", "logo.wmg", "info.nfo", "help.nfo"})
    if (!fs::copy_file(std::string(RATOLIN_BINARY_DIR) + "/" + file, data_dir + "/" + file, err))
      fail(std::string("no data file ") + file);
  ::setenv("PATH", data_dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::string> args = {kProgram};
  if (data[0] & 1) args.push_back("-novga");
  if (data[0] & 2) args.push_back("-noczech");
  if (data[0] & 4) args.push_back("-NoWaits");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  reset_program_state();
  fuzz::KeyFeed keys(data + 1, size - 1);
  keys.vga = (data[0] & 8) == 0;
  // RATOLIN_FUZZ_SHOW=1 shows the screen at every key read, to see where an input goes.
  static const bool show = std::getenv("RATOLIN_FUZZ_SHOW") != nullptr;
  if (show) keys.on_read = [](int key) {
    std::fprintf(stderr, "--- key %#x\n", key);
    show_screen();
  };
  install_backend(&keys);
  int code = ratolin_main(static_cast<int>(args.size()), argv.data());
  if (code != 0 && !(code == 3 && !keys.vga && (data[0] & 1) == 0)) fail("exit code " + std::to_string(code));
  reset_program_state();
  check_and_empty_work();
  return 0;
}

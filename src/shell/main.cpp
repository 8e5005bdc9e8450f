#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lang/tr.hpp"
#include "platform/console/backend.hpp"
#include "platform/console/console.hpp"
#include "platform/pc/cp852.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/open_writes.hpp"
#include "platform/terminal/terminal.hpp"
#include "platform/window/window.hpp"
#include "shell/choose_language.hpp"
#include "shell/ratolin.hpp"

namespace {

std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool has_terminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// RATOLIN_DISPLAY=window or terminal; unset, the window only where there is
// no terminal but a desktop (started from its menu).
bool window_chosen() {
  std::string_view choice = env("RATOLIN_DISPLAY");
  if (choice == "window") return true;
  if (choice == "terminal") return false;
  if (!choice.empty()) {
    std::fprintf(stderr, ratolin::tr_utf8("ratolin: RATOLIN_DISPLAY=%s neznam (terminal nebo window)\n"),
                 ratolin::visible_argument(choice).c_str());
    std::exit(ratolin::kExitFailedStart);
  }
  return (!env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty()) && !has_terminal();
}

void at_exit() { ratolin::close_backend(); }

bool g_in_window = false;
int g_ending_code = -1;  // the code main ends with, once it does
int ending_code() { return g_ending_code; }

// The first path where the module is and does not load says why; none there:
// the last path's reason.
void* load_window_module(const std::vector<std::string>& paths, std::string& why) {
  for (const std::string& p : paths) {
    void* module = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module != nullptr) return module;
    const char* e = dlerror();
    why = e != nullptr ? e : RATOLIN_WINDOW_MODULE " not found";
    if (access(p.c_str(), F_OK) == 0) return nullptr;
  }
  return nullptr;
}

// The window module: beside the program in the build, in its library
// directory once installed. Loaded only for the window, so that the terminal
// program carries none of it.
std::unique_ptr<ratolin::Backend> open_window(std::string& why) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
  dir.erase(dir.find_last_of('/') + 1);  // with its slash; none: the current directory
  void* module = load_window_module(
      {dir + RATOLIN_WINDOW_MODULE, dir + RATOLIN_WINDOW_INSTALLED "/" RATOLIN_WINDOW_MODULE}, why);
  if (module == nullptr) return nullptr;
  auto open = reinterpret_cast<ratolin_open_window_fn>(dlsym(module, kRatolinOpenWindow));
  if (open == nullptr) {
    why = RATOLIN_WINDOW_MODULE " is not the program's window";
    return nullptr;
  }
  static const ratolin::WindowHost host{ratolin::files_being_written, ending_code};
  char reason[256] = "";
  std::unique_ptr<ratolin::Backend> window(open(&host, reason, sizeof reason));
  if (!window) why = reason;
  std::atexit(at_exit);  // exit() from anywhere still closes the window
  return window;
}

// The screen is opened when text mode is first set; without one the program cannot run.
std::unique_ptr<ratolin::Backend> screen_or_exit() {
  if (window_chosen()) {
    std::string why;
    std::unique_ptr<ratolin::Backend> window = open_window(why);
    if (window) {
      g_in_window = true;
      return window;
    }
    // The display asked for is named: a dead one is not the same as none.
    std::string_view display = !env("DISPLAY").empty() ? env("DISPLAY") : env("WAYLAND_DISPLAY");
    if (!display.empty())
      std::fprintf(stderr, ratolin::tr_utf8("ratolin: okno nelze otevrit na displeji %s (%s)\n"),
                   ratolin::visible_argument(display).c_str(), why.c_str());
    else
      std::fprintf(stderr, ratolin::tr_utf8("ratolin: okno nelze otevrit (%s)\n"), why.c_str());
    std::exit(ratolin::kExitFailedStart);
  }
  std::unique_ptr<ratolin::Backend> terminal = ratolin::open_terminal_backend();
  if (!terminal) std::exit(ratolin::kExitFailedStart);
  return terminal;
}

// A failed start in the window: its log goes to standard error too, where
// the terminal that started the program keeps it after the window is gone.
void log_to_stderr() {
  const ratolin::ConsoleState& s = ratolin::console_state();
  for (int y = 1; y <= s.cury && y <= ratolin::kScreenHeight; ++y) {
    std::string row;
    for (int x = 1; x <= ratolin::kScreenWidth; ++x) row += static_cast<char>(s.at(x, y).ch);
    row.erase(row.find_last_not_of(" \0", std::string::npos, 2) + 1);
    if (!row.empty()) std::fprintf(stderr, "%s\n", ratolin::cp852_to_utf8(row).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!ratolin::start_language(argc > 0 ? argv[0] : nullptr)) return ratolin::kExitFailedStart;
  ratolin::set_backend_factory(screen_or_exit);
  int code = ratolin::ratolin_main(argc, argv);
  if (g_in_window && code == ratolin::kExitFailedStart) log_to_stderr();
  g_ending_code = code;
  ratolin::dos_exit(code);
}

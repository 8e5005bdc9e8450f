#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/console/backend.hpp"
#include "platform/dos/dos.hpp"
#include "platform/terminal/terminal.hpp"
#if RATOLIN_WINDOW
#include "platform/window/window.hpp"
#endif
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
    std::fprintf(stderr, "ratolin: RATOLIN_DISPLAY=%.*s neznam (terminal nebo window)\n",
                 static_cast<int>(choice.size()), choice.data());
    std::exit(3);
  }
  return (!env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty()) && !has_terminal();
}

// The screen is opened when text mode is first set; without one the program cannot run.
std::unique_ptr<ratolin::Backend> screen_or_exit() {
  if (window_chosen()) {
#if RATOLIN_WINDOW
    std::string why;
    std::unique_ptr<ratolin::Backend> window = ratolin::open_window_backend(why);
    if (window) return window;
    std::fprintf(stderr, "ratolin: okno nelze otevrit (%s)\n", why.c_str());
#else
    std::fprintf(stderr, "ratolin: tento program je sestaven bez okna (SDL2)\n");
#endif
    std::exit(3);
  }
  std::unique_ptr<ratolin::Backend> terminal = ratolin::open_terminal_backend();
  if (!terminal) std::exit(3);
  return terminal;
}

}  // namespace

int main(int argc, char** argv) {
  ratolin::set_backend_factory(screen_or_exit);
  ratolin::dosexit(ratolin::ratolinmain(argc, argv));
}

#include <cstdlib>

#include "platform/console/backend.hpp"
#include "platform/dos/dos.hpp"
#include "platform/terminal/terminal.hpp"
#include "shell/ratolin.hpp"

namespace {

// The terminal is opened when text mode is first set; without one the program cannot run.
std::unique_ptr<ratolin::Backend> terminal_or_exit() {
  std::unique_ptr<ratolin::Backend> terminal = ratolin::open_terminal_backend();
  if (!terminal) std::exit(3);
  return terminal;
}

}  // namespace

int main(int argc, char** argv) {
  ratolin::set_backend_factory(terminal_or_exit);
  ratolin::dosexit(ratolin::ratolinmain(argc, argv));
}

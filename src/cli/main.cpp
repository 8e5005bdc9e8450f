#include <string>
#include <vector>

#include "cli/ratolin_calc.hpp"
#include "platform/dos/catalogue_file.hpp"

#ifndef RATOLIN_LOCALE_INSTALLED
#define RATOLIN_LOCALE_INSTALLED "../share/locale"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The catalogues beside the build's program, else where they are installed.
  const std::string dir = ratolin::running_program_dir(argc > 0 ? argv[0] : nullptr);
  const std::string dirs[] = {dir + "locale", dir + RATOLIN_LOCALE_INSTALLED};
  return ratolin::cli::ratolin_calc(args, ratolin::speak_wished(dirs));
}

#include <string>
#include <vector>

#include "cli/ratolin_calc.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ratolin::cli::ratolin_calc(args);
}

#include "platform/backend.hpp"
#include "shell/ratolin.hpp"

int main(int argc, char** argv) {
  int code = ratolin::ratolinmain(argc, argv);
  ratolin::close_backend();
  return code;
}

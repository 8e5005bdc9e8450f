// The benchmark's floor: a program that does nothing but what any full-screen
// program must, so that what is left above its figures is the measured
// program's own cost and not the measuring harness's.
//   bench_floor START KEY
// takes its terminal into raw mode, writes START bytes at once, then KEY bytes
// for every read of input, and ends on 'q'.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

void write_all(const std::string& s) {
  const char* p = s.data();
  std::size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string start(std::strtoul(argv[1], nullptr, 10), '.');
  const std::string key(std::strtoul(argv[2], nullptr, 10), '.');
  termios cooked{};
  bool tty = ::tcgetattr(STDIN_FILENO, &cooked) == 0;
  if (tty) {
    termios raw = cooked;
    raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  write_all(start);
  char buf[256];
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0 || buf[0] == 'q') break;
    write_all(key);
  }
  if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
  return 0;
}

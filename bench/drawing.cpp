// ratolin-calc's drawings of a large gear (z = 200, m = 2) and a large pair,
// in each form of their curves: made in the process, and the whole program
// run from start to exit with its output written, each beside its floor:
// the same bytes written to the same sink, or by a process that does
// nothing else into the same file. The aim: a gear of z = 200 as a whole
// process within 2x of its floor, and files a tenth of the polyline's.
// Then the bounds: the largest drawing the form's values allow (z = 1000,
// m = 1000) with its time and peak memory beside a small one's, and what is
// refused for more teeth or a larger module than those, at once. Figures
// for people, not a pass or fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "cli/output.hpp"
#include "timing.hpp"

namespace {

using ratolin::bench::Clock;
using ratolin::bench::median;
using ratolin::bench::ms_since;

constexpr std::size_t kPiece = 64 * 1024;  // as the drawings hand their text on

// points: of a tooth, both sides, in the form's curves.
double in_process_ms(const std::vector<std::string>& args, std::size_t* bytes, std::size_t* points = nullptr) {
  ratolin::cli::Command c;
  auto start = Clock::now();
  if (!ratolin::cli::read_command(args, c).empty()) return -1;
  ratolin::Drawing d;
  if (!ratolin::cli::prepare_drawing(c, d).empty()) return -1;
  ratolin::MemoryStream out;
  ratolin::cli::write_drawing(c, d, out);
  double ms = ms_since(start);
  *bytes = out.text.size();
  if (points != nullptr) {
    const ratolin::GearShape& g = d.gears[0].shape;
    *points = 2 * (g.curves.form == ratolin::CurveForm::beziers ? g.curves.points.size() : g.side().size());
  }
  return ms;
}

// The floor in the process: as many bytes to the same sink, a piece at a time.
double bytes_floor_ms(std::size_t bytes) {
  const std::string piece(kPiece, '.');
  auto start = Clock::now();
  ratolin::MemoryStream out;
  for (std::size_t left = bytes; left > 0;) {
    std::size_t n = left < kPiece ? left : kPiece;
    out.write(piece.data(), n);
    left -= n;
  }
  return ms_since(start);
}

// The floor of a whole run: this program started to write as many bytes
// into a new file and end.
int write_bytes(std::size_t bytes, const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return 2;
  static char piece[kPiece];
  std::memset(piece, '.', sizeof piece);
  for (std::size_t left = bytes; left > 0;) {
    ssize_t n = ::write(fd, piece, left < kPiece ? left : kPiece);
    if (n <= 0) return 2;
    left -= static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0 ? 0 : 2;
}

// Into a real file, as a user's -o does; bytes: the file's size.
ratolin::bench::Run file_run(const char* program, std::vector<std::string> args, const char* output,
                             long long* bytes = nullptr) {
  unlink(output);
  args.push_back("-o");
  args.push_back(output);
  std::fflush(stdout);  // what the program says of a refusal after the lines before it
  ratolin::bench::Run run = ratolin::bench::run_program(program, args, true);
  struct stat st {};
  if (bytes != nullptr) *bytes = stat(output, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  unlink(output);
  return run;
}

double whole_run_ms(const char* program, const std::vector<std::string>& args, const char* output) {
  ratolin::bench::Run run = file_run(program, args, output);
  return run.status == 0 ? run.ms : -1;
}

std::string joined(const std::vector<std::string>& args) {
  std::string name;
  for (const std::string& a : args) name += (name.empty() ? "" : " ") + a;
  return name;
}

// The largest drawings accepted and the smallest, and the refused ones.
void bounds(const char* program, const char* output) {
  std::printf("bounds, whole runs into a file (memory: the largest resident set)\n");
  std::printf("%-48s %10s %10s %14s %6s\n", "drawing", "time", "memory", "bytes", "exit");
  const std::vector<std::vector<std::string>> cases = {
      {"--version"},
      {"z=1000", "m=1000", "-s", "own", "-f", "dxf"},
      {"z=1000", "m=1000", "-s", "own", "-f", "svg"},
      {"z=20", "m=1000", "-s", "own", "-f", "dxf"},
      {"z=1000", "m=0.05", "-s", "own", "-f", "dxf"},
      {"z=1000", "m=1000", "-s", "own", "z2=1000", "-f", "dxf"},
      {"Da=553.4039", "m=0.0001", "-s", "own", "-f", "dxf"},
      {"Wk=1000000000000000000000000000000", "k=3", "z=20", "-s", "own", "-f", "svg"},
  };
  for (const auto& args : cases) {
    long long bytes = 0;
    ratolin::bench::Run run = file_run(program, args, output, &bytes);
    std::printf("%-48s %7.0f ms %6ld KiB %14lld %6d\n", joined(args).substr(0, 48).c_str(), run.ms, run.peak_kib, bytes,
                run.status);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write-bytes") == 0)
    return write_bytes(std::strtoull(argv[2], nullptr, 10), argv[3]);
  const char* program = argc > 1 ? argv[1] : nullptr;
  constexpr int kRounds = 41;
  char output[] = "/tmp/ratolin-bench-drawingXXXXXX";
  int fd = mkstemp(output);
  if (fd >= 0) close(fd);
  // First, while this process is small: a spawned program's largest resident
  // set starts from its parent's.
  if (program != nullptr) bounds(program, output);
  std::printf("\nratolin-calc drawings, median of %d; floor: the same bytes written by a trivial loop\n"
              "(aim: z=200 whole run <= 2x its floor; files a tenth of --curves=lines)\n", kRounds);
  std::printf("%-34s %8s %9s %9s %6s %11s %11s %6s %6s\n", "drawing", "points", "bytes", "in proc", "ratio",
              "whole run", "floor", "ratio", "size");
  const std::vector<std::vector<std::string>> cases = {
      {"z=200", "m=2", "-f", "svg"},
      {"z=200", "m=2", "-f", "dxf"},
      {"z=200", "m=2", "z2=200", "-f", "svg"},
      {"z=200", "m=2", "z2=200", "-f", "dxf"},
  };
  for (const auto& base : cases) {
    std::size_t lines_bytes = 0;
    for (const char* curves : {"lines", "arcs", "spline"}) {
      std::vector<std::string> args = base;
      args.push_back(std::string("--curves=") + curves);
      std::vector<double> inside, floor, whole, whole_floor;
      std::size_t bytes = 0, points = 0;
      for (int i = 0; i < kRounds; ++i) inside.push_back(in_process_ms(args, &bytes, &points));
      for (int i = 0; i < kRounds; ++i) floor.push_back(bytes_floor_ms(bytes));
      if (std::string(curves) == "lines") lines_bytes = bytes;
      for (int i = 0; program != nullptr && i < kRounds; ++i) {
        whole.push_back(whole_run_ms(program, args, output));
        unlink(output);
        whole_floor.push_back(
            ratolin::bench::whole_run_ms(argv[0], {"--write-bytes", std::to_string(bytes), output}, true));
        unlink(output);
      }
      std::printf("%-34s %8zu %9zu %6.3f ms %5.1fx", joined(args).c_str(), points, bytes, median(inside),
                  median(inside) / median(floor));
      if (program != nullptr)
        std::printf(" %8.3f ms %8.3f ms %5.2fx", median(whole), median(whole_floor), median(whole) / median(whole_floor));
      std::printf(" %5.3f\n", double(bytes) / double(lines_bytes));
    }
  }
  unlink(output);
  return 0;
}

// ratolin-calc over a range of 44 rows (z = 17..60, m = 2): the rows
// computed and written in every format in the process, and the whole
// program run from start to exit. Figures for people, not a pass or fail.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.hpp"
#include "computing_floor.hpp"
#include "cli/output.hpp"
#include "timing.hpp"

namespace {

using ratolin::bench::Clock;
using ratolin::bench::median;
using ratolin::bench::ms_since;

double in_process_ms(const std::vector<std::string>& args, std::size_t* bytes) {
  ratolin::cli::Command c;
  auto start = Clock::now();
  if (!ratolin::cli::read_command(args, c).empty()) return -1;
  ratolin::MemoryStream out;
  ratolin::cli::write_rows(c, true, out);
  double ms = ms_since(start);
  *bytes = out.text.size();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 1 ? argv[1] : nullptr;
  constexpr int kRounds = 200;
  std::printf("ratolin-calc, 44 rows (z=17..60 m=2), median of %d\n", kRounds);
  std::printf("%-8s %14s %10s %16s\n", "format", "in process", "bytes", "whole run");
  for (const char* format : {"text", "report", "csv", "json"}) {
    std::vector<std::string> args = {"z=17..60", "m=2", "-f", format};
    std::vector<double> inside, whole;
    std::size_t bytes = 0;
    for (int i = 0; i < kRounds; ++i) inside.push_back(in_process_ms(args, &bytes));
    for (int i = 0; program != nullptr && i < kRounds / 4; ++i) whole.push_back(ratolin::bench::whole_run_ms(program, args, true));
    std::printf("%-8s %11.3f ms %10zu", format, median(inside), bytes);
    if (program != nullptr) std::printf(" %13.3f ms", median(whole));
    std::printf("\n");
  }

  // The tables against their computing floor: the same rows' numbers by the
  // formulas written out plainly, the same bytes (aim: 1.2x at most). In
  // rounds, so that a busy machine slows both alike.
  std::printf("\nratolin-calc's tables against the computing floor (aim: 1.2x at most), median of %d\n", kRounds);
  struct Table {
    int from, to;
    double m;
    const char* m_text;
  } tables[] = {{17, 60, 2, "2"}, {17, 1000, 0.05, "0.05"}};
  for (const Table& tb : tables) {
    std::vector<std::string> args = {"z=" + std::to_string(tb.from) + ".." + std::to_string(tb.to),
                                     std::string("m=") + tb.m_text, "-f", "csv"};
    std::vector<double> calc, floor;
    std::size_t bytes = 0;
    std::string plain;
    for (int i = 0; i < kRounds; ++i) {
      calc.push_back(in_process_ms(args, &bytes));
      auto start = Clock::now();
      plain = ratolin::bench::floor_table(tb.from, tb.to, tb.m);
      floor.push_back(ms_since(start));
    }
    ratolin::cli::Command c;
    ratolin::MemoryStream out;
    if (ratolin::cli::read_command(args, c).empty()) ratolin::cli::write_rows(c, true, out);
    std::printf("z=%d..%d m=%s csv %9.3f ms, floor %9.3f ms: %.2fx (%s bytes)\n", tb.from, tb.to, tb.m_text,
                median(calc), median(floor), median(calc) / median(floor),
                out.text == plain ? "the same" : "NOT THE SAME");
  }

  // The work beyond the form: 1000 rows of gears with their inspection
  // dimensions, a profile shift and a mate (z = 1..1000, m = 0.05, x = 0.3,
  // z2 = 40), and 1000 identified by a span (Wk list, k = 3, z = 20) and by
  // pins (M list, dp = 3.5, z = 20).
  std::printf("\nratolin-calc beyond the form, 1000 rows, median of %d\n", kRounds / 4);
  std::vector<std::string> plain = {"z=1..1000", "m=0.05", "-f", "csv"};
  std::vector<std::string> pairs = {"z=1..1000", "m=0.05", "x=0.3", "z2=40", "-f", "csv"};
  std::vector<std::string> spans = {"k=3", "z=20", "-f", "json"};
  for (int i = 0; i < 1000; ++i) spans.push_back("Wk=" + std::to_string(15.0 + i * 0.001));
  // The same gears' modules (1.96..2.09) from pins of 3.5 mm.
  std::vector<std::string> pins = {"dp=3.5", "z=20", "-f", "json"};
  for (int i = 0; i < 1000; ++i) pins.push_back("M=" + std::to_string(43.6 + i * 0.0025));
  struct {
    const char* what;
    const std::vector<std::string>* args;
    std::vector<double> ms;
    std::size_t bytes = 0;
  } beyond[] = {{"plain csv", &plain, {}}, {"pairs csv", &pairs, {}}, {"spans json", &spans, {}}, {"pins json", &pins, {}}};
  // In rounds, so that spans and pins meet the same load.
  for (int i = 0; i < kRounds / 4; ++i)
    for (auto& b : beyond) b.ms.push_back(in_process_ms(*b.args, &b.bytes));
  for (auto& b : beyond) std::printf("%-10s %9.3f ms %10zu\n", b.what, median(b.ms), b.bytes);
  std::printf("identification over pins against over spans (aim: 1.5x at most) %.2fx\n",
              median(beyond[3].ms) / median(beyond[2].ms));

  // A drawing's allowances on the pairs (the limits of both gears' span and
  // pins, the backlash) against today's inspection rows, the same pairs
  // without allowances and the plain gears: the aim is 2x at most. Measured
  // side by side in rounds, so a busy machine slows all three alike.
  std::vector<std::string> allowed = pairs;
  allowed.insert(allowed.end() - 2, {"As=-0.002,-0.004", "As2=-0.002,-0.004", "Aa=0.003,-0.003"});
  struct {
    const char* what;
    const std::vector<std::string>* args;
    std::vector<double> ms;
    std::size_t bytes = 0;
  } side[] = {{"plain", &plain, {}}, {"pairs", &pairs, {}}, {"allowances", &allowed, {}}};
  for (int i = 0; i < kRounds / 2; ++i)
    for (auto& s : side) s.ms.push_back(in_process_ms(*s.args, &s.bytes));
  std::printf("\n1000 rows with allowances and a pair against today's 1000 inspection rows (aim: 2x at most)\n");
  for (auto& s : side) std::printf("%-10s %9.3f ms %10zu\n", s.what, median(s.ms), s.bytes);
  std::printf("ratio to the pairs %.2fx, to the plain gears %.2fx (bytes %.2fx and %.2fx)\n",
              median(side[2].ms) / median(side[1].ms), median(side[2].ms) / median(side[0].ms),
              double(side[2].bytes) / side[1].bytes, double(side[2].bytes) / side[0].bytes);
  return 0;
}

#include "gear/machining.hpp"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "gear/inspection.hpp"
#include "gear/math.hpp"
#include "gear/worded.hpp"

namespace ratolin {

namespace {

struct CutterRange {
  double number;
  int least, most;
};

// Machinery's Handbook's table of the formed gear cutters (Brown & Sharpe's
// numbers, 1 for 135 teeth to the rack … 8 for 12 and 13, with the half
// numbers of the fifteen-piece set), numbered the other way round as the
// metric module sets are: 1 for the fewest teeth.
constexpr CutterRange kEight[] = {{1, 12, 13}, {2, 14, 16}, {3, 17, 20}, {4, 21, 25},
                                  {5, 26, 34}, {6, 35, 54}, {7, 55, 134}, {8, 135, 0}};
constexpr CutterRange kFifteen[] = {{1, 12, 12},   {1.5, 13, 13}, {2, 14, 14},   {2.5, 15, 16}, {3, 17, 18},
                                    {3.5, 19, 20}, {4, 21, 22},   {4.5, 23, 25}, {5, 26, 29},   {5.5, 30, 34},
                                    {6, 35, 41},   {6.5, 42, 54}, {7, 55, 79},   {7.5, 80, 134}, {8, 135, 0}};

// Plain indexing of n divisions: head/n turns as whole turns and holes on
// the smallest circle that has them. False where no circle does.
bool plain(int n, int head, std::span<const int> circles, Indexing& ix) {
  ix.turns = head / n;
  int rest = head % n;
  ix.holes = ix.circle = 0;
  if (rest == 0) return true;
  for (int c : circles)
    if (c > 0 && static_cast<long long>(c) * rest % n == 0 && (ix.circle == 0 || c < ix.circle)) ix.circle = c;
  if (ix.circle == 0) return false;
  ix.holes = static_cast<int>(static_cast<long long>(ix.circle) * rest / n);
  return true;
}

// A train of the gears (each gear of the set once) of ratio p/q: one pair,
// or two. False where none has it.
bool train(long long p, long long q, std::span<const int> gears, Indexing& ix) {
  const int n = static_cast<int>(gears.size());
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (a != b && gears[a] * q == gears[b] * p) {
        ix.driver1 = gears[a], ix.driven1 = gears[b];
        return true;
      }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      for (int c = a + 1; c < n; ++c)
        for (int d = 0; d < n; ++d) {
          if (a == b || a == d || b == c || b == d || c == d) continue;
          if (static_cast<long long>(gears[a]) * gears[c] * q == static_cast<long long>(gears[b]) * gears[d] * p) {
            ix.driver1 = gears[a], ix.driven1 = gears[b], ix.driver2 = gears[c], ix.driven2 = gears[d];
            return true;
          }
        }
  return false;
}

// Czech counts: 1 otáčka, 2 až 4 otáčky, 5 otáček; each its own format.
std::string counted(int n, const char* one, const char* few, const char* many) {
  return worded(n == 1 ? one : n >= 2 && n <= 4 ? few : many, {std::to_string(n)});
}

}  // namespace

std::string form_cutter(int z, CutterSet set, FormCutter& out) {
  out = {};
  if (z < 12) return "Sada modulových fréz začíná 12 zuby";
  std::span<const CutterRange> table = set == CutterSet::eight ? std::span<const CutterRange>(kEight)
                                                               : std::span<const CutterRange>(kFifteen);
  for (const CutterRange& r : table)
    if (z >= r.least && (r.most == 0 || z <= r.most)) {
      out = {r.number, r.least, r.most};
      break;
    }
  return {};
}

double cutting_depth(double m, double thinning) {
  return (1 + kRackDedendum) * m + thinning / (2 * math::tan(kRackAngle));
}

std::string indexing(int z, std::span<const int> circles, std::span<const int> gears, Indexing& out, int head_ratio) {
  out = {};
  if (z < 2) return "Dělit lze nejméně na 2 díly";
  if (head_ratio < 1) return "Převod dělicího přístroje musí být kladný";
  out.divisions = out.counted = z;
  if (plain(z, head_ratio, circles, out)) return {};
  // Count A divisions the plain way and let the plate make up the
  // difference: turned from the spindle by head·(A − z)/A, it adds to the
  // crank's motion (A > z) or takes from it (A < z).
  for (int d = 1; d < z; ++d)
    for (int a : {z + d, z - d}) {
      Indexing ix = out;
      if (a < 2 || !plain(a, head_ratio, circles, ix)) continue;
      long long p = static_cast<long long>(head_ratio) * std::abs(a - z), q = a, g = std::gcd(p, q);
      if (!train(p / g, q / g, gears, ix)) continue;
      ix.counted = a;
      ix.differential = true;
      ix.plate_with_crank = a > z;
      out = ix;
      return {};
    }
  return "Žádný kruh dělicího kotouče ani výměnná kola nedávají tento počet dílů";
}

std::string indexing_text(const Indexing& ix) {
  std::string turns = ix.turns > 0 ? counted(ix.turns, "%s otáčka", "%s otáčky", "%s otáček") : "";
  std::string s = turns;
  if (ix.holes > 0) {
    std::string holes = worded("%s na kruhu o %s dírách",
                               {counted(ix.holes, "%s díra", "%s díry", "%s děr"), std::to_string(ix.circle)});
    s = ix.turns > 0 ? worded("%s a %s", {turns, holes}) : holes;
  }
  if (!ix.differential) return s;
  std::string train = std::to_string(ix.driver1) + "/" + std::to_string(ix.driven1);
  if (ix.driver2 > 0) train += " · " + std::to_string(ix.driver2) + "/" + std::to_string(ix.driven2);
  return worded(ix.plate_with_crank ? "Diferenciální dělení jako na %s dílů: %s; výměnná kola %s (hnací na vřetenu, "
                                      "hnaná na hřídeli kotouče), kotouč se točí s klikou"
                                    : "Diferenciální dělení jako na %s dílů: %s; výměnná kola %s (hnací na vřetenu, "
                                      "hnaná na hřídeli kotouče), kotouč se točí proti klice",
                {std::to_string(ix.counted), s, train});
}

Machining machining_of(double m, double z, const Limits* as, std::span<const int> circles,
                       std::span<const int> gears) {
  Machining out;
  // Thinner teeth are cut deeper: the lower allowance takes the most.
  out.depth = as != nullptr ? Limits{cutting_depth(m, -as->lower), cutting_depth(m, -as->upper)}
                            : Limits{cutting_depth(m), cutting_depth(m)};
  if (std::floor(z) != z || !(z >= 1)) {
    out.cutter_refused = out.indexing_refused = "Počet zubů není celé číslo: kolo nelze dělit";
    return out;
  }
  if (z > 1e6) {  // more than a dividing head or a set of cutters knows
    out.cutter_refused = out.indexing_refused = "Tolik zubů nelze dělit";
    return out;
  }
  const int teeth = static_cast<int>(z);
  std::string why = form_cutter(teeth, CutterSet::eight, out.eight);
  if (why.empty()) why = form_cutter(teeth, CutterSet::fifteen, out.fifteen);
  out.cutter_refused = why;
  out.indexing_refused = indexing(teeth, circles.empty() ? std::span<const int>(kBrownSharpeCircles) : circles,
                                  gears.empty() ? std::span<const int>(kChangeGears) : gears, out.indexing);
  return out;
}

}  // namespace ratolin

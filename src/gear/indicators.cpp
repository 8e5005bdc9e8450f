#include "gear/indicators.hpp"

#include <cmath>

#include "gear/helical.hpp"
#include "gear/typed.hpp"

namespace ratolin {

bool loses_precision(double v) { return v > 0 && v < 0.0001; }

bool meaningless(double v) { return v <= 0; }

bool needs_correction(double z, double x, double beta) {
  const double teeth = round_as_typed(z);
  return too_few_teeth(HelicalGear{1, teeth, x, beta}) || std::floor(teeth) != teeth;
}

bool out_of_series(const double* table, int count, double m) {
  return !in_series(table, count, round_as_typed(m));
}

Lit decide_indicators(const Values& values, Series series, double x, double beta) {
  Lit lit{};
  for (double v : values) {
    lit[index_of(Indicator::bp)] = lit[index_of(Indicator::bp)] || loses_precision(v);
    lit[index_of(Indicator::bv)] = lit[index_of(Indicator::bv)] || meaningless(v);
  }
  lit[index_of(Indicator::bz)] = needs_correction(values[index_of(Quantity::z)], x, beta);
  std::span<const double> table = series_values(series);
  if (!table.empty())
    lit[index_of(Indicator::bm)] =
        out_of_series(table.data(), static_cast<int>(table.size()), values[index_of(Quantity::m)]);
  return lit;
}

}  // namespace ratolin

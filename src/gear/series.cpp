#include "gear/series.hpp"

#include "gear/numbers.hpp"
#include "gear/worded.hpp"

namespace ratolin {

const std::array<double, kSeriesASize> radaa = {0.05, 0.06, 0.08, 0.1, 0.12, 0.15, 0.2, 0.25, 0.3, 0.4, 0.5, 0.6,
                                                0.8,  1,    1.25, 1.5, 2,    2.5,  3,   4,    5,   6,   8,   10,
                                                12,   16,   20,   25,  32,   40,   50,  60,   80,  100};

const std::array<double, kSeriesBSize> radab = {0.055, 0.07, 0.09, 0.11,  0.14,  0.18, 0.22, 0.28, 0.35, 0.45, 0.55,
                                                0.7,   0.9,  1.125, 1.375, 1.75, 2.25, 2.75, 3.5,  4.5,  5.5,  7,
                                                9,     11,   14,    18,    22,   28,   36,   45,   55,   70,   90};

std::span<const double> series_values(Series s) {
  switch (s) {
    case Series::a:
      return radaa;
    case Series::b:
      return radab;
    case Series::own:
      break;
  }
  return {};
}

const char* series_key(Series s) { return s == Series::a ? "A" : s == Series::b ? "B" : "own"; }

std::int16_t first_index_of(const double* table, double value, std::int16_t count) {
  if (table == nullptr) return 0;
  for (std::int16_t i = 0; i < count; ++i)
    if (table[i] == value) return i;
  return 0;
}

bool in_series(const double* table, int count, double x) {
  if (table == nullptr || count <= 0) return false;
  return first_index_of(table, x, static_cast<std::int16_t>(count)) != 0 || table[0] == x;
}

NearestModules nearest_modules(const double* table, int count, double x) {
  NearestModules n{nullptr, nullptr};
  for (int i = 0; i < count; ++i) {
    if (table[i] < x) n.below = &table[i];
    if (table[i] > x && n.above == nullptr) n.above = &table[i];
  }
  return n;
}

std::string series_refusal(Series s, double m) {
  std::span<const double> values = series_values(s);
  int count = static_cast<int>(values.size());
  if (values.empty() || in_series(values.data(), count, m)) return {};
  NearestModules n = nearest_modules(values.data(), count, m);
  const std::string shown = shown_number(m);
  if (n.below != nullptr && n.above != nullptr)
    return worded("Modul %s není v řadě %s; nejbližší hodnoty řady: %s a %s",
                  {shown, series_key(s), shown_number(*n.below), shown_number(*n.above)});
  return worded("Modul %s není v řadě %s; nejbližší hodnoty řady: %s",
                {shown, series_key(s), shown_number(n.below != nullptr ? *n.below : *n.above)});
}

}  // namespace ratolin

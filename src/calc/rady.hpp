// The standard module series A and B, in ascending order, and what the
// choice of a series makes of the module "m".
#pragma once

#include <array>

#include "ui/policko.hpp"

namespace ratolin {

inline constexpr int kSeriesASize = 34;
inline constexpr int kSeriesBSize = 33;

extern const std::array<double, kSeriesASize> radaa;
extern const std::array<double, kSeriesBSize> radab;

// The items of the series menu.
inline constexpr int kSeriesA = 1;
inline constexpr int kSeriesB = 2;
inline constexpr int kSeriesOwn = 3;

// The series menu's items: text and status-line text, in item order.
struct SeriesText {
  const char* text;
  const char* helptext;
};
extern const SeriesText series_texts[3];

// A series makes "m" a list field of its values; a module of one's own a
// numeric field without a table, at 0.0. The value of a series module is left
// to the variant.
void choose_series(policko* m, int item);

// Whether x is a value of the table, by exact comparison: indexof's 0 stands
// for no match too, so the first entry is compared itself.
bool in_series(const double* table, int count, double x);

// The series values nearest to x: the greatest below and the least above it
// (null where the series has none).
struct NearestModules {
  const double* below;
  const double* above;
};
NearestModules nearest_modules(const double* table, int count, double x);

}  // namespace ratolin

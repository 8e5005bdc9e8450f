// The four indicators of a calculation and the rules that light them. The
// rules judge values as the form holds them, so that the program's form and
// every other surface light the same ones.
#pragma once

#include <array>
#include <cstddef>

#include "gear/quantities.hpp"
#include "gear/series.hpp"

namespace ratolin {

// In the order of the form's indicators.
enum class Indicator { bz, bm, bv, bp };
inline constexpr std::size_t kIndicators = 4;

struct IndicatorName {
  const char* name;     // as the form names it
  const char* caption;  // on the screen, in Czech (UTF-8)
  const char* ascii;    // in the report, without diacritics
};

inline constexpr std::array<IndicatorName, kIndicators> kIndicatorNames = {{
    {"bz", "Nutná korekce", "Nutna korekce"},
    {"bm", "Modul mimo řadu", "Modul mimo radu"},
    {"bv", "Nesmyslný výsledek", "Nesmyslny vysledek"},
    {"bp", "Ztráta přesnosti", "Ztrata presnosti"},
}};

constexpr std::size_t index_of(Indicator i) { return static_cast<std::size_t>(i); }

// "Ztráta přesnosti": a value lost in the four decimals shown, strictly
// between 0 and 0.0001.
bool loses_precision(double v);
// "Nesmyslný výsledek": a value of zero or below.
bool meaningless(double v);
// "Nutná korekce": too few teeth for the profile shift x (below 14, or below
// the least x), or teeth that are not whole. z is judged as the form shows
// it, so that a quotient such as 18.999999999999996 counts as 19.
// A helical gear (beta in radians) by its virtual teeth z / cos³β.
bool needs_correction(double z, double x, double beta = 0);
// "Modul mimo řadu": a module, judged as the form shows it, that is no value
// of the table.
bool out_of_series(const double* table, int count, double m);

// Which indicators are lit, by index_of(Indicator).
using Lit = std::array<bool, kIndicators>;

// The four decided for the thirteen values of one calculation, as the
// program's form decides them after a recalculation: a module of one's own
// has no series to be out of.
Lit decide_indicators(const Values& values, Series series, double x, double beta = 0);

}  // namespace ratolin

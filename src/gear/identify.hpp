// A worn or unknown gear identified the workshop's way. The span over one
// tooth more adds one base pitch, pb = W(k+1) − W(k) = π·m·cos α, whatever
// the shift, the wear or the allowance: two spans give the module. The
// flanks (spans, pins) then give the tooth's thickness, and the diameters
// (tip, root) the shift; the thinning is what the flanks lack against the
// shift's tooth. Every standard module is tried against every measurement,
// and the most consistent comes first.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gear/inspection.hpp"

namespace ratolin {

inline constexpr double kMillimetresPerInch = 25.4;
// Diametral pitches [teeth per inch of diameter] an inch gear is likely to
// have: the form cutters' pitches and the fine pitches.
extern const std::array<double, 37> kDiametralPitches;

// What was measured on the gear [mm]; 0: not measured. z is counted.
struct Measurements {
  double z = 0;
  int k = 0;          // teeth of the first span
  double wk = 0;      // span over k teeth
  double wk1 = 0;     // span over k + 1 teeth
  double da = 0;      // tip diameter
  double df = 0;      // root diameter
  double dp = 0;      // pin diameter
  double mp = 0;      // dimension over the two pins
  // How far a reading may be off: the instrument's step and the gear's own
  // scatter. A root is as the cutter left it, and a thinning cut by feeding
  // deeper lowers it by thinning/tan α: hence its larger default.
  double flank_uncertainty = 0.002;  // spans and pins
  double tip_uncertainty = 0.02;
  double root_uncertainty = 0.1;
};

enum class PitchKind { series_a, series_b, diametral };

// Measurements less the candidate's value [mm]; NaN: not measured.
struct Residuals {
  double wk = NAN, wk1 = NAN, da = NAN, df = NAN, mp = NAN;
};

struct Candidate {
  PitchKind kind = PitchKind::series_a;
  double m = 0;                // the module; 25.4/DP for an inch gear
  double diametral_pitch = 0;  // DP of an inch gear, else 0
  bool x_measured = false;     // x comes from the diameters
  double x = 0;                // the shift; 0 when no diameter was measured
  // Taken off the tooth's thickness on the reference circle against the
  // shift's tooth (positive: thinner), and the shift whose unthinned tooth
  // has the same flanks; NaN when no flank was measured.
  double thinning = NAN;
  double flank_shift = NAN;
  Residuals residual;
  double misfit = 0;  // root mean square of the residuals in their uncertainties
};

// Beyond this misfit the measurements are not of one gear of any candidate:
// the best's residuals are more than three times what a reading may be off.
inline constexpr double kMostMisfit = 3;

struct Identification {
  // Best first, then the candidates nearly as good (within three
  // uncertainties of it); empty when the measurements cannot tell modules apart.
  std::vector<Candidate> candidates;
  double base_pitch = 0;              // W(k+1) − W(k), with both spans
  double module_from_base_pitch = 0;  // pb / (π·cos α)
  // Every module fits what was measured (one span, or one span and Da):
  // a span over k + 1 teeth tells them apart.
  bool needs_second_span = false;
  double module_at_zero_shift = 0;  // from the one span (or the pins) with x = 0
};

// A tooth thinned by more than this part of the module is no worn gear of
// that module.
inline constexpr double kMostWear = 0.1;

// One span (or the pins) of a gear whose module at x = 0 is off the series,
// read as the workshop reads a worn gear: the least module of series A or B
// at or above at_zero_shift, with x = 0 and the tooth thinned by what the
// flank lacks; none where that thinning is above kMostWear·m. The thinning
// grows with the module, so the least module above is the least wear.
std::optional<Candidate> worn_reading(const Measurements& in, double at_zero_shift, std::span<const double> series_a,
                                      std::span<const double> series_b);

// Why the measurements cannot be of one gear, or empty (what identify
// refuses before it tries a module).
std::string measurements_refusal(const Measurements& in);

// series_a, series_b: the standard modules to try. Empty, or why the
// measurements are refused (in the program's Czech, UTF-8).
std::string identify(const Measurements& in, std::span<const double> series_a, std::span<const double> series_b,
                     Identification& out);

}  // namespace ratolin

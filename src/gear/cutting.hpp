// Whether the cutter makes the gear: one judgement for the numbers and the
// drawings alike. The cutter is the basic rack of gear/inspection.hpp.
#pragma once

#include "gear/cut.hpp"
#include "gear/helical.hpp"
#include "gear/verdict.hpp"

namespace ratolin {

Cut cut(const Gear& g);             // with its own tip, m·(z + 2 + 2x)
Cut cut(const Gear& g, double da);  // with a tip of its own (a pair's shortened one)
// A helical gear, judged in the transverse section that the transverse
// section of its rack generates; too few teeth by the virtual teeth z/cos³β.
Cut cut(const HelicalGear& g);
Cut cut(const HelicalGear& g, double da);

// The profile shifts that clear "too few teeth" and keep a tooth, for a
// gear of z teeth: from the least x of the program's rule, x_min =
// (14 − z)/17, up to where the tip becomes thin and then pointed; all
// within the accepted x.
struct ShiftRange {
  double least = 0;    // max(x_min, the least accepted x)
  double thin = 0;     // from here on sa < 0.2·m (the most accepted x when never)
  double pointed = 0;  // from here on sa ≤ 0 (the most accepted x when never)
  Verdict advice;      // sound: "x from … to …"; warning: only with a thin tip; unsound: no x
};
// With beta, of a helical gear: x_min of its virtual teeth, the tip's
// thickness in the normal section.
ShiftRange shift_range(double z, double beta = 0);

}  // namespace ratolin

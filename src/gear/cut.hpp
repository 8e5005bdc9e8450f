// How the cutter made a gear: the value the judgement of gear/cutting.hpp
// gives, on its own so that a pair's mesh can carry its gears' cuts to
// whatever measures them next.
#pragma once

#include "gear/verdict.hpp"

namespace ratolin {

// Below this tip thickness a tip counts as practically pointed: the usual
// least tip thickness of a generated spur gear, 0.2·m (of a helical gear in
// the normal section, 0.2·mn).
inline constexpr double kLeastTipThickness = 0.2;  // times m

struct Cut {
  double form_diameter = 0;  // where the usable involute begins (NaN without a tooth)
  bool undercut = false;     // the fillet cuts into the involute above the base circle
  double sa = 0;             // tip thickness at the tip made (transverse)
  double san = 0;            // the same in the normal section (sa for a spur gear)
  Verdict made;   // unsound when the cutter leaves no tooth, and why
  Verdict shift;  // warning: too few teeth for this x, with the x that would do
  Verdict tip;    // warning: a practically pointed tip (a pointed one is not made)
};

}  // namespace ratolin

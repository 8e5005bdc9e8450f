// Inside the gear room: numbers in the reasons as the form shows them.
#pragma once

#include <string>

#include "gear/worded.hpp"

namespace ratolin {

// Four decimals, trailing zeros dropped; the exponent form when too long.
std::string shown(double v);
// The same, rounded up or down at the fourth decimal, so that a bound shown
// lies inside the range it bounds.
std::string shown_up(double v);
std::string shown_down(double v);

}  // namespace ratolin

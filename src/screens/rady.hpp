// The standard module series A and B, in ascending order.
#pragma once

#include <array>

namespace ratolin {

inline constexpr int kRadaA = 34;
inline constexpr int kRadaB = 33;

extern const std::array<double, kRadaA> radaa;
extern const std::array<double, kRadaB> radab;

}  // namespace ratolin

// The gear form as the start-up leaves it, and one recalculation pass done by
// hand, for the engine's and the report's tests.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "calc/context.hpp"
#include "calc/gearform.hpp"

namespace ratolin::test {

inline constexpr std::array<const char*, NPROMENNYCH> kPassOrder = {
    "m", "D", "z", "Da", "Df", "ha", "hf", "h", "ca", "t", "b", "alfa", "tb"};

inline void setup_gear_form() {
  initvypocet(tabfunkce, NPROMENNYCH, promenne, NPROMENNYCH);
  initfunkce();
  initpolicka();
}

using Inputs = std::vector<std::pair<const char*, double>>;

// Resets the form, enters the inputs and calls every formula once in pass
// order; the results come back in that order.
inline std::array<int, NPROMENNYCH> calculate(const Inputs& inputs) {
  freeall();
  clearvysledky();
  for (const auto& [name, value] : inputs) {
    setpromenna(name, value);
    fixpromenna(name);
  }
  clearvysledky();
  std::array<int, NPROMENNYCH> results{};
  for (std::size_t i = 0; i < kPassOrder.size(); ++i) results[i] = callfunkce(kPassOrder[i]);
  return results;
}

}  // namespace ratolin::test

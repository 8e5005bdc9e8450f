// A test case prints as its name in gtest's messages, so a failing row of a
// table says which row it is (instead of "40-byte object <...>"). A file
// brings it into the namespace of its cases with `using test::PrintTo;`.
#pragma once

#include <ostream>
#include <string_view>

namespace ratolin::test {

template <class Case>
  requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

template <class Case>
  requires(requires(const Case& c) { std::string_view(c.label); } && !requires(const Case& c) { c.name; })
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.label;
}

}  // namespace ratolin::test

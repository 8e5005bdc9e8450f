// A whole number text judged by the numeric field's rules, for values that
// come from elsewhere than its editor: what the editor would store, or why
// the field would not take it.
#pragma once

#include <string>
#include <string_view>

#include "ui/policko.hpp"

namespace ratolin {

// '.' and the decimal comma.
constexpr bool is_decimal_point(char c) { return c == '.' || c == ','; }

// Empty when the field takes the text: digits with at most one decimal point
// (none in an integer field), at most the editor's length, not above max,
// not zero (once rounded) in a nonzero field; *value is then the number as the editor
// stores it, rounded to four decimals. Otherwise the reason, in code page 852.
std::string number_refusal(const policko& field, std::string_view text, double* value);

}  // namespace ratolin

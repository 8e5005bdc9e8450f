// A solved row as a JSON object, and text as a JSON string: ASCII whatever
// the locale, every other character escaped, so a reader in any character
// set gets the same text.
#pragma once

#include <string>
#include <string_view>

#include "format/sheet.hpp"
#include "gear/solve.hpp"

namespace ratolin::format {

// Appends utf8 quoted, with \", \\, control characters and every non-ASCII
// character as \u escapes (beyond U+FFFF a surrogate pair); a byte that
// begins no well-formed UTF-8 sequence becomes U+FFFD.
void append_json_string(std::string& out, std::string_view utf8);

// The row's fields (fields.hpp) as one object, appended to out.
void append_json_object(std::string& out, const Sheet& s, const Request& r, const Result& g);

}  // namespace ratolin::format

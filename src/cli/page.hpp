// What the workshop page asks of ratolin-calc besides its answer
// (ratolin_calc.hpp): the tables the page is built from, and the drawing
// of a command as the page draws it live. So the page knows no name,
// caption or series of its own: a new column or argument shows there too.
#pragma once

#include <string>
#include <vector>

#include "cli/ratolin_calc.hpp"

namespace ratolin::cli {

// json: {"version", "arguments": [NAME...], "options": [{"name", "value"}]
// (the long options that say what is computed: --machine, and whether each
// takes a value), "columns": [{"key", "caption",
// "unit", "part"}], "indicators": [{"name", "caption"}], "series": [{"key",
// "name", "values": [...]}], "variants": [{"text", "first", "second"}]}, in
// the order ratolin-calc reads and writes them; the captions and names in the
// language spoken.
std::string catalogue();

// The drawing of the command's one gear or pair (drawing/picture.hpp), in
// out; refused as ratolin-calc -f svg refuses it. A format may not be given.
Answer picture(const std::vector<std::string>& args);

}  // namespace ratolin::cli

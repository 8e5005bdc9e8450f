// ratolin-calc's outputs: every row of a command solved by the engine and
// handed to its format (format/, report_text/) as the bytes to write, and
// the drawing of its one gear.
#pragma once

#include <string>

#include "cli/command.hpp"
#include "drawing/drawing.hpp"
#include "platform/dos/stream.hpp"

namespace ratolin::cli {

struct Written {
  bool sensible = true;  // no row's result is "Nesmyslný výsledek"
  std::string refused;   // why a row gave no gear (UTF-8); the rows after it are not written
};

// Writes every row of the command in its format, in the language spoken;
// utf8: the locale's character set for the text format and csv's units
// (else ASCII).
Written write_rows(const Command& c, bool utf8, OutStream& out);

// The drawing of the command's one gear (or pair), decided before anything
// is written: empty when it can be drawn, else why not (UTF-8).
std::string prepare_drawing(const Command& c, Drawing& d);
// Writes it in the command's format, its outline as it is generated.
void write_drawing(const Command& c, const Drawing& d, OutStream& out);

}  // namespace ratolin::cli

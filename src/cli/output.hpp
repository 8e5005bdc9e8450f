// The rows of a request computed on the gear form and written in one of the
// four formats.
#pragma once

#include "cli/request.hpp"
#include "platform/dos/stream.hpp"

namespace ratolin::cli {

// Sets the gear form up once, as the program's start-up does.
void setup_form();

// Computes one row into the gear form as the program leaves it after the
// same inputs were typed: series chosen, variant prepared, indicators dark,
// the two values entered and recalculated.
void compute_row(const Request& r, double first, double second);

// Writes every row of the request in its format; utf8: the locale's
// character set for the text format (else ASCII). True when no row's result
// is meaningless ("Nesmyslný výsledek").
bool write_rows(const Request& r, bool utf8, OutStream& out);

// UTF-8 text in the locale's character set: as it is, or ASCII stand-ins.
std::string for_locale(const std::string& text, bool utf8);

}  // namespace ratolin::cli

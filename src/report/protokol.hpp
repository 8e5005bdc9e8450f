// The calculation report: a plain-ASCII record of the gear form, its entered
// and computed values and its lit indicators, written for a file or a printer.
#pragma once

#include "platform/dos/stream.hpp"

namespace ratolin {

inline constexpr int kValueTextSize = 100;

// x with four decimals, trailing zeros and a bare point turned into blanks;
// one static buffer, overwritten by the next call.
const char* formathodnota(double x);

// Writes the whole report with "\n" line ends and flushes the stream; the
// caller opens and closes it and learns of failures from the stream.
void writeprotokol(OutStream& out);

}  // namespace ratolin

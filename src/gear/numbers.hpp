// Numbers as text, one way for each purpose, for every surface alike: as the
// report shows a value, the shortest text that reads back as the same
// double, and a length in a drawing. Pure: nothing is kept between calls.
#pragma once

#include <string>

namespace ratolin {

// As the report shows a value: "%.4f", its trailing zeros and then a bare
// point turned into blanks, so the text keeps the length of the "%.4f" form.
// What rounds to zero is 0 whatever its sign; a value whose fixed form would
// not fit 99 characters is given in the exponent form.
std::string report_number(double v);
// The same without its trailing blanks: a value in a line of text, a
// message or a title block.
std::string shown_number(double v);

// The double shown_number's text reads back as, by arithmetic where it is
// exact (a value short of 1e9): v to the nearest of four decimals, a tie to
// even as printf rounds, and what rounds to zero +0 as the text says "0".
double shown_value(double v);

// A value the user typed, named back to them: as shown_number, but one that
// would show as 0 only because it is small in its shortest fixed form, so
// that 0.00001 is not named 0.
std::string entered_number(double v);

// The shortest text that reads back as the same double (csv, json, a DXF
// bulge); appended in place, as a thousand rows of forty numbers add up.
std::string shortest_number(double v);
void append_shortest(std::string& out, double v);
// The same text made with printf alone, for a C++ library without the
// floating to_chars (the browser's): the fewest digits that read back, in
// the shorter of the fixed and the exponent form, the fixed one on a tie.
std::string shortest_by_printf(double v);

// v to `decimals` places (0 to 9), the text printf's "%.*f" gives, appended
// in place: exact to the last digit shown, a half to even. Made from the
// double's bits, so a drawing's hundred thousand numbers do not each take
// the general path of printf or to_chars.
void append_fixed(std::string& out, double v, int decimals);

// A length in a drawing: millimetres to 1e-7 mm, trailing zeros after the
// point trimmed, never "-0".
std::string millimetres(double v);
void append_millimetres(std::string& out, double v);

}  // namespace ratolin

// A text with values in it, as every room puts together what it says: each
// %s of the format takes the next value, "%%" is a percent sign. The format
// is the text's entry in a language's catalogue, so the surface that shows
// the text can give the whole of it translated (lang/tr.hpp: tr_said).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ratolin {

std::string worded(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace ratolin

// ASCII stand-ins for glyphs, for a terminal or a stream whose locale is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace ratolin {

// The ASCII character that stands for a glyph: letters lose their diacritics,
// box drawing becomes + - |, half blocks " and _, other blocks #, anything else
// without a likeness ?.
char to_ascii(char32_t u);

// UTF-8 text with each character as its stand-in; a byte that begins no
// well-formed sequence is ?.
std::string to_ascii(std::string_view utf8);

}  // namespace ratolin

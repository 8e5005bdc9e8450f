// The Czech screen font (code page 852) from latin2.fnt.
//
// The file is 4099 bytes: 0xFF, the character height (16), one free byte,
// then 256 patterns of 16 bytes. Installing the font loads the patterns into
// the console's character generator (the picture of the VGA draws them; a
// terminal shows its own glyphs) and switches the console to the code page 852
// character set; the standard-font restore (resetfont) switches both back.
#pragma once

#include <cstdint>

namespace ratolin {

inline constexpr int kFontBufferSize = 5000;
inline constexpr long kFontFileSize = 4099;

extern std::uint8_t cestina;  // set while the Czech font is installed

// Each 0, or -1 with the reason in the message slot (plain ASCII texts).
int allocfont();                 // the buffer, unless it exists
int loadfont(const char* name);  // reads and checks the file into the buffer
int setfont();                   // installs it; sets cestina
int freefont();                  // releases the buffer

// The buffer (null while there is none).
const std::uint8_t* font_data();

// No buffer and cestina 0, as at start (tests).
void reset_font();

}  // namespace ratolin

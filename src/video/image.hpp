// Screen images (logo.wmg): a rectangle of character codes without colours.
//
// The file: W, H, two free bytes, then H rows of W characters and two free
// bytes each; exactly 4 + H * (W + 2) bytes. An image at column x, row y must
// keep x + W <= 80 and y + H <= 24. The cells take the text attribute that
// is current when the file is loaded.
//
// One image is held in memory after it was drawn; a later draw under the
// same name (letter case aside) comes from memory without opening the file.
#pragma once

#include <cstdint>

namespace ratolin {

inline constexpr int kImageNameSize = 100;  // the part of a name compared

// Checks the whole file for the position; draws and keeps nothing.
int checkobrazek(const char* name, std::uint8_t x, std::uint8_t y);
// Draws the image, loading it first unless it is held under this name.
int putobrazek(const char* name, std::uint8_t x, std::uint8_t y);

// No image held (tests).
void reset_image();

}  // namespace ratolin

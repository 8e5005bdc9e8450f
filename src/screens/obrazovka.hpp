// What every screen of the program does the same way.
#pragma once

#include "ui/menu.hpp"
#include "ui/okno.hpp"

namespace ratolin {

// A full-screen window: double frame in colour 3, the inside in 7.
constexpr okno fullscreen_okno(std::uint8_t keep) {
  okno w{};
  w.x1 = 1;
  w.x2 = 80;
  w.y1 = 1;
  w.y2 = 25;
  w.attr = 7;
  w.frameattr = 3;
  w.style = 2;
  w.keep = keep;
  return w;
}

// The logo at column 21, row 2 in white; a failure is reported and the screen carries on.
void drawlogo();

// Copies an item's texts, cut to their fields.
void setpolozka(polozka& item, const char* text, const char* helptext);

void waitkey();  // one key, read whole
void waitesc();  // until Esc; every other key is read and ignored

}  // namespace ratolin

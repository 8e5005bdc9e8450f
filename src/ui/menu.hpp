// Vertical menus: one highlighted item, moved with the arrows, chosen with
// Enter; the highlighted item's help text goes to the status line.
#pragma once

#include <cstdint>

namespace ratolin {

inline constexpr int MINITMENUSIZE = 3;  // the smallest item width
inline constexpr int kPolozkaTextSize = 82;
inline constexpr int kPolozkaHelpSize = 81;

struct polozka {
  char text[kPolozkaTextSize];
  char helptext[kPolozkaHelpSize];
};

struct menu {
  polozka* items;
  std::int8_t count;
  std::int8_t width;    // an item takes width + 1 columns
  std::int8_t current;  // highlighted item, from 1; kept across choices
  std::int8_t spacing;  // empty rows between items, 0..5
  std::uint8_t showhelp;  // 1: help texts go to the status line
  std::int8_t x;        // first column of the items, 1-based absolute
  std::int8_t y;        // row of the first item
};

// Item i (from 1), highlighted or not. 0, or -1 with a text in chyba.
int drawpolozka(menu* m, int i, int highlighted);
// Validates the menu and draws all its items. 0, or -1.
int drawmenu(menu* m);
// KEYENTER, KEYESC or KEYF1; current holds the highlighted item. -1 for an invalid menu.
int choosemenu(menu* m);

}  // namespace ratolin

// What every screen of the program does the same way.
#pragma once

#include "ui/menu.hpp"
#include "ui/okno.hpp"

namespace ratolin {

// A full-screen window: double frame in colour 3, the inside in 7.
constexpr okno fullscreen_window(std::uint8_t keep) { return make_window(1, 1, 80, 25, 7, 3, 2, keep); }

// The logo at column 21, row 2 in white; a failure is reported and the screen carries on.
void draw_logo();

// Lets the user choose from the menu; F1 shows the help and the choice goes
// on. KEYENTER or KEYESC.
int choose_from_menu(menu* m);

// The module "m" is missing from the form: the message at column 10, row 20,
// the warning, a wait for Esc, and the screen's window closed. Always -1.
int missing_module(okno* w);

// Copies an item's texts, cut to their fields.
void set_item(polozka& item, const char* text, const char* helptext);


}  // namespace ratolin

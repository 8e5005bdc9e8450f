// The seven input variants: which two variables the user enters, and the
// gear form made ready for one of them.
#pragma once

namespace ratolin {

struct Variant {
  const char* text;      // the menu item, also the names as the user knows them
  const char* helptext;  // its status-line text
  const char* first;     // the inputs, marked in this order
  const char* second;
};

inline constexpr int kVariants = 7;
inline constexpr int kFirstWithoutModule = 5;  // from this item on the module is computed

// Items 1 to 7 in menu order.
extern const Variant variants[kVariants];

// Resets the form for item (1..7) as the variant screen does before the
// calculation screen opens: every variable computed and 0.0, the module at
// its starting value (a series module at 1.0 when the series has it, else
// at its first value; one's own at 1.0; computed for items 5 to 7), and the
// two inputs marked. -1 when "m" is missing (the text is in chyba).
int prepare_variant(int item);

}  // namespace ratolin

// List fields: one value out of a table of doubles, stepped through with '+'
// and '-', shown centred between two marker cells.
#pragma once

#include <cstdint>

#include "ui/policko.hpp"

namespace ratolin {

// 0, or -1 with a text in chyba; value is not changed.
int drawlist(policko* field);
// The result code of the key that ended the edit, or -1. The entry shown is
// stored into value on every ending.
int editlist(policko* field);
// Draws entry index of the table into the current text window.
void showlist(const double* table, int size, int index, int editing, int input);
// Index of the first entry exactly equal to value; 0 when none is (or count <= 0).
std::int16_t indexof(const double* table, double value, std::int16_t count);

}  // namespace ratolin

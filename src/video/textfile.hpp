// Text files (info.nfo, help.nfo): ready-made screen contents.
//
// No header; pages of 23 rows of 78 cells, each cell a character and its
// attribute. A valid file is a non-zero whole number of pages. The rows of
// all pages form one document, shown 23 rows at a time in the screen
// rectangle (2, 2)-(79, 24), the inside of a full-screen framed window.
//
// Nothing of a file is kept between two draws: each draw checks the length,
// opens, reads and closes it. Rows and offsets are 64-bit, so a file of any
// length can be scrolled to its end.
#pragma once

#include <cstdint>

namespace ratolin {

inline constexpr int kTextCols = 78;
inline constexpr int kTextRows = 23;
inline constexpr int kTextRowBytes = kTextCols * 2;            // 156
inline constexpr int kTextPageBytes = kTextRowBytes * kTextRows;  // 3588

// 0 with the number of pages stored through pages (when given); -1 otherwise,
// with the reason in the message slot and 0 stored when the format is wrong.
int countobrazovky(const char* name, std::int64_t* pages);
int checkobrazovky(const char* name);
// Draws document rows line .. line + 22 (line from 1); 0 or -1.
int putobrazovka(const char* name, std::int64_t line);

}  // namespace ratolin

// Framed windows that save the screen under them and give it back on close,
// so screens and dialogs nest like the calls that open them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ratolin {

struct okno {
  // Filled in by the caller.
  std::int8_t x1, x2, y1, y2;  // the rectangle, frame included, 1-based absolute
  std::uint16_t attr;          // inside; low byte used
  std::uint16_t frameattr;
  std::uint8_t style;          // 0 blanks, 1 single line, 2 double line; others draw blanks
  std::uint8_t keep;           // 1: the inside is not cleared on opening
  // Filled in by the operations.
  std::uint8_t* buffer;        // the cells under the rectangle, from open to close
  std::uint8_t curx, cury;     // cursor before opening, relative to the old window
  std::uint16_t oldattr;
  std::uint8_t oldleft, oldright, oldtop, oldbottom;
  std::uint8_t curx2, cury2;   // the snapshot's cursor and attribute
  std::uint16_t attr2;
  std::uint8_t* buffer2;       // the snapshot of the rectangle
};

// A closed window record for the rectangle x1,y1 - x2,y2 (frame included).
constexpr okno make_window(int x1, int y1, int x2, int y2, std::uint16_t attr, std::uint16_t frameattr,
                       std::uint8_t style, std::uint8_t keep) {
  okno w{};
  w.x1 = static_cast<std::int8_t>(x1);
  w.x2 = static_cast<std::int8_t>(x2);
  w.y1 = static_cast<std::int8_t>(y1);
  w.y2 = static_cast<std::int8_t>(y2);
  w.attr = attr;
  w.frameattr = frameattr;
  w.style = style;
  w.keep = keep;
  return w;
}

// 0, or -1 with the reason in chyba.
int openokno(okno* w);
int closeokno(okno* w);
int saveokno(okno* w);
int restoreokno(okno* w);

// openokno for a screen or dialog: when the window cannot be opened, the
// failure is reported (printchyba, beepchyba) and false returned; the caller
// then leaves at once, drawing nothing over the screen below.
bool open_or_report(okno* w);

// Where the save blocks come from; tests swap it to see a failed allocation.
using WindowAlloc = void* (*)(std::size_t);
void set_window_alloc(WindowAlloc alloc);  // null: malloc; blocks are released with free

// Frees a window's blocks without drawing and leaves the record closed.
void discard_window(okno* w);
// Blocks from malloc again (tests).
void reset_windows();

}  // namespace ratolin

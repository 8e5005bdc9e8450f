// Small helpers for the toolkit's tests: field records (support/fields.hpp)
// and screen snapshots.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/console/console.hpp"
#include "support/fields.hpp"
#include "ui/policko.hpp"

namespace ratolin::test {

// The text window, cursor and attribute, to see that a routine gave them back.
struct TextState {
  int left, top, right, bottom, x, y, attr;
  static TextState now() {
    const ConsoleState& s = console_state();
    return {s.winleft, s.wintop, s.winright, s.winbottom, s.curx, s.cury, s.attr};
  }
  friend bool operator==(const TextState&, const TextState&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TextState& t) {
    return os << "window " << t.left << "," << t.top << "-" << t.right << "," << t.bottom << " cursor " << t.x
              << "," << t.y << " attr " << t.attr;
  }
};

// Some caller's text window, cursor and attribute, for a routine to give back.
inline TextState caller_state() {
  window(3, 3, 50, 20);
  gotoxy(4, 5);
  textattr(0x5A);
  return TextState::now();
}

// A recognisable screen, so that any cell a routine touches shows.
inline void fill_screen() {
  for (int y = 1; y <= kScreenHeight; ++y)
    for (int x = 1; x <= kScreenWidth; ++x) {
      const std::uint8_t cell[2] = {static_cast<std::uint8_t>('a' + (x + y) % 26), 0x4F};
      puttext(x, y, x, y, cell);
    }
}

using screen = std::array<Cell, kScreenWidth * kScreenHeight>;
inline screen cells() { return console_state().cells; }

// Succeeds when the screen equals the one taken before; else names the first changed cell.
inline testing::AssertionResult unchanged(const screen& before) {
  const screen& now = console_state().cells;
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!(now[i] == before[i]))
      return testing::AssertionFailure() << "cell " << i % kScreenWidth + 1 << "," << i / kScreenWidth + 1
                                         << " is " << int(now[i].ch) << "/" << int(now[i].attr) << ", was "
                                         << int(before[i].ch) << "/" << int(before[i].attr);
  return testing::AssertionSuccess();
}

}  // namespace ratolin::test

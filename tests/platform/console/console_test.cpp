/*
 * Tests the console's windowed output, cursor, attributes, cell copies and DOS standard output,
 * mostly from tables of cases. The console is driven through free functions on shared state, so
 * each test first makes a HeadlessBackend and sets the mode with textmode, and only then changes
 * windows, attributes or the cursor. Results are read back as text and attributes from the screen,
 * or from console_state. Window calls count cells from 1, and cputs and gotoxy work relative to
 * the window, whereas row_text, attr_at, gettext and puttext take screen positions.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "support/print.hpp"

namespace ratolin {
namespace {

using test::PrintTo;

// Every cell the same character and attribute.
void fill_screen(char ch, std::uint8_t attr) {
  // Two bytes per cell, character then attribute, row after row: the layout puttext reads.
  std::vector<std::uint8_t> cells;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    cells.push_back(static_cast<std::uint8_t>(ch));
    cells.push_back(attr);
  }
  puttext(1, 1, kScreenWidth, kScreenHeight, cells.data());
}

// --- Output inside the window -------------------------------------------
// The window is columns 10..14, rows 5..7 (5 x 3), cleared in 0x1E over a
// screen of '.'; rows shows rows 4..8, columns 9..15: the window and the ring
// around it, which output never touches.
struct WriteCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters and
  // digits.
  const char* name;
  int x, y;  // start, relative to the window
  const char* text;
  // Five strings of seven characters each; the test indexes all five without checking.
  std::vector<std::string> rows;
  // Where the cursor ends, relative to the window like the start.
  int curx, cury;
  int bells = 0;
};

class ConsoleWrite : public ::testing::TestWithParam<WriteCase> {};

// The screen is filled with attribute 7 before the window exists, and the window is then cleared
// in 0x1E, so afterwards the attribute alone tells which cells were written as part of the window.
TEST_P(ConsoleWrite, StaysInTheWindow) {
  const WriteCase& c = GetParam();
  HeadlessBackend term;
  textmode(C80);
  fill_screen('.', 7);
  window(10, 5, 14, 7);
  textattr(0x1E);
  clrscr();
  gotoxy(c.x, c.y);
  cputs(c.text);

  for (int i = 0; i < 5; ++i) EXPECT_EQ(row_text(4 + i, 9, 15), c.rows[i]) << "row " << 4 + i;
  EXPECT_EQ(wherex(), c.curx);
  EXPECT_EQ(wherey(), c.cury);
  EXPECT_EQ(term.bells, c.bells);
  for (int y = 1; y <= kScreenHeight; ++y)
    for (int x = 1; x <= kScreenWidth; ++x) {
      // Covers the whole screen, since stray output could land beyond the ring that rows shows.
      // The assertion stops at the first wrong cell instead of reporting up to 2000.
      bool inside = x >= 10 && x <= 14 && y >= 5 && y <= 7;
      ASSERT_EQ(attr_at(x, y), inside ? 0x1E : 7) << x << "," << y;
    }
}

// A row just above or below the window: columns 9..15, untouched.
const std::string kRing = ".......";

// A full row wraps at once: after "abcde" the cursor is already at 1, 2. Fifteen characters fill
// all three rows, so the last one also wraps, scrolling "abcde" away and leaving row 3 blank with
// the cursor at 1, 3. Backspace only moves, so in "ab\bc" the c replaces the b. A line feed keeps
// the column: x at 2, 3 scrolls up to row 2, and y lands at column 3 of row 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleWrite,
    ::testing::Values(
        WriteCase{"AtTheCursor", 1, 1, "abc", {kRing, ".abc  .", ".     .", ".     .", kRing}, 4, 1},
        WriteCase{"LastColumnWrapsAtOnce", 1, 1, "abcde", {kRing, ".abcde.", ".     .", ".     .", kRing}, 1, 2},
        WriteCase{"WrapsToTheWindowsLeftEdge", 4, 1, "xyz", {kRing, ".   xy.", ".z    .", ".     .", kRing}, 2, 2},
        WriteCase{"WrapBelowScrolls",
                  1, 1, "abcdefghijklmno", {kRing, ".fghij.", ".klmno.", ".     .", kRing}, 1, 3},
        WriteCase{"BackspaceMovesLeft", 1, 1, "ab\bc", {kRing, ".ac   .", ".     .", ".     .", kRing}, 3, 1},
        WriteCase{"BackspaceStopsAtTheLeftEdge",
                  1, 2, "\b\bx", {kRing, ".     .", ".x    .", ".     .", kRing}, 2, 2},
        WriteCase{"LineFeedKeepsTheColumn", 1, 1, "ab\ncd", {kRing, ".ab   .", ".  cd .", ".     .", kRing}, 5, 2},
        WriteCase{"CarriageReturnToTheLeftEdge",
                  1, 1, "abc\rX", {kRing, ".Xbc  .", ".     .", ".     .", kRing}, 2, 1},
        WriteCase{"BellWritesNothing", 2, 2, "\a", {kRing, ".     .", ".     .", ".     .", kRing}, 2, 2, 1},
        WriteCase{"LineFeedOnTheLastRowScrolls",
                  2, 3, "x\ny", {kRing, ".     .", ". x   .", ".  y  .", kRing}, 4, 3}),
    [](const auto& p) { return std::string(p.param.name); });

// --- The window -------------------------------------------------------------
struct WindowCase {
  const char* name;
  int left, top, right, bottom;
  // Whether window() accepts the rectangle; a refused one must change nothing.
  bool taken;
};

class ConsoleWindow : public ::testing::TestWithParam<WindowCase> {};

// Starts from a known window with the cursor away from its corner. An accepted call then shows by
// the cursor going home to 1, 1, and a refused one by both window and cursor staying as they were.
TEST_P(ConsoleWindow, TakenOrIgnored) {
  const WindowCase& c = GetParam();
  HeadlessBackend term;
  textmode(C80);
  window(2, 3, 40, 20);
  gotoxy(5, 6);
  window(c.left, c.top, c.right, c.bottom);

  text_info ti{};
  gettextinfo(&ti);
  if (c.taken) {
    EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom}),
              (std::vector<int>{c.left, c.top, c.right, c.bottom}));
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
  } else {
    EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom}),
              (std::vector<int>{2, 3, 40, 20}));
    EXPECT_EQ(wherex(), 5);
    EXPECT_EQ(wherey(), 6);
  }
}

// Each refused case is wrong by a single step, such as column 81 or a right edge of 9 with the
// left at 10. OneCell shows that equal edges are accepted, right up to the screen's last cell.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleWindow,
                         ::testing::Values(WindowCase{"WholeScreen", 1, 1, 80, 25, true},
                                           WindowCase{"OneCell", 80, 25, 80, 25, true},
                                           WindowCase{"LeftOffScreen", 0, 1, 10, 10, false},
                                           WindowCase{"TopOffScreen", 1, 0, 10, 10, false},
                                           WindowCase{"RightOffScreen", 1, 1, 81, 10, false},
                                           WindowCase{"BottomOffScreen", 1, 1, 10, 26, false},
                                           WindowCase{"ReversedColumns", 10, 5, 9, 6, false},
                                           WindowCase{"ReversedRows", 10, 5, 12, 4, false}),
                         [](const auto& p) { return std::string(p.param.name); });

struct GotoCase {
  int x, y;
  int curx, cury;  // where the cursor is afterwards
};
// googletest calls this to describe the parameter; these cases have no name of their own to show
// in a failure.
void PrintTo(const GotoCase& c, std::ostream* os) { *os << "gotoxy(" << c.x << ", " << c.y << ")"; }

class ConsoleGoto : public ::testing::TestWithParam<GotoCase> {};

// The first move to 2, 2 gives a refused one something to leave in place that differs from the
// corner.
TEST_P(ConsoleGoto, InsideTheWindowOnly) {
  const GotoCase& c = GetParam();
  HeadlessBackend term;
  textmode(C80);
  window(10, 5, 14, 7);
  gotoxy(2, 2);
  gotoxy(c.x, c.y);
  EXPECT_EQ(wherex(), c.curx);
  EXPECT_EQ(wherey(), c.cury);
}

// In this 5 x 3 window 5, 3 is the last valid position. One bad coordinate refuses the whole move
// without clamping: 6, 1 leaves the cursor at 2, 2, not at 5, 1.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleGoto,
                         ::testing::Values(GotoCase{1, 1, 1, 1}, GotoCase{5, 3, 5, 3}, GotoCase{6, 1, 2, 2},
                                           GotoCase{1, 4, 2, 2}, GotoCase{0, 1, 2, 2}, GotoCase{1, 0, 2, 2}));

// --- Attributes, cursor shape, text info -------------------------------------
enum class AttrOp { color, background, whole };

struct AttrCase {
  std::uint8_t before;
  AttrOp op;
  int value;
  // The attribute expected on a character written after the change.
  std::uint8_t after;
};
void PrintTo(const AttrCase& c, std::ostream* os) { *os << "attr " << int(c.before) << " op " << int(c.op) << " value " << c.value; }

class ConsoleAttr : public ::testing::TestWithParam<AttrCase> {};

// The attribute is checked on a written cell, so the test covers both the change and its use by
// cputs.
TEST_P(ConsoleAttr, ChangesItsBitsOnly) {
  const AttrCase& c = GetParam();
  HeadlessBackend term;
  textmode(C80);
  textattr(c.before);
  switch (c.op) {
    case AttrOp::color: textcolor(c.value); break;
    case AttrOp::background: textbackground(c.value); break;
    case AttrOp::whole: textattr(c.value); break;
  }
  cputs("x");
  EXPECT_EQ(attr_at(1, 1), c.after);
}

// The low four bits are the text colour, bits 4..6 the background and bit 7 blink. textcolor
// replaces colour and blink together: 0x9F with 2 keeps only the background and gives 0x12.
// textbackground keeps blink and cuts its value to three bits: 12 becomes 4, so 0x9E turns into
// 0xCE.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleAttr,
                         ::testing::Values(AttrCase{0x17, AttrOp::color, 14, 0x1E},
                                           AttrCase{0x17, AttrOp::color, 14 | 128, 0x9E},  // blink bit
                                           AttrCase{0x9F, AttrOp::color, 2, 0x12},
                                           AttrCase{0x1E, AttrOp::background, 4, 0x4E},
                                           AttrCase{0x9E, AttrOp::background, 12, 0xCE},  // bits 4..6 only
                                           AttrCase{0x1E, AttrOp::whole, 0x4F, 0x4F}));

// The numbers 3 and -1 are expected to read back as SOLIDCURSOR. NORMALCURSOR comes last, so it
// has to replace a solid cursor and cannot pass merely as the starting state.
TEST(Console, CursorShape) {
  HeadlessBackend term;
  textmode(C80);
  struct {
    int shape, expected;
  } cases[] = {{NOCURSOR, NOCURSOR}, {SOLIDCURSOR, SOLIDCURSOR}, {3, SOLIDCURSOR}, {-1, SOLIDCURSOR},
               {NORMALCURSOR, NORMALCURSOR}};
  EXPECT_EQ(console_state().cursor, NORMALCURSOR);  // as the mode set leaves it
  for (auto c : cases) {
    setcursortype(c.shape);
    EXPECT_EQ(console_state().cursor, c.expected) << "shape " << c.shape;
  }
}

TEST(Console, TextInfo) {
  HeadlessBackend term;
  textmode(C80);
  window(3, 4, 50, 20);
  textattr(0x4F);
  gotoxy(5, 6);
  text_info ti{};
  gettextinfo(&ti);
  // The cursor is reported relative to the window: 5, 6 here, where screen positions would be 7
  // and 9. normattr stays at the mode's 7 although the current attribute is 0x4F.
  EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom, ti.attribute, ti.normattr,
                              ti.currmode, ti.screen_height, ti.screenwidth, ti.curx, ti.cury}),
            (std::vector<int>{3, 4, 50, 20, 0x4F, 7, C80, 25, 80, 5, 6}));
}

// --- Copy out and copy in ---------------------------------------------------
struct RectCase {
  const char* name;
  int left, top, right, bottom;
  // What both gettext and puttext return: 1 when the cells were copied, 0 when the rectangle was
  // refused.
  int result;
};

class ConsoleRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(ConsoleRect, RefusesBadRectangles) {
  const RectCase& c = GetParam();
  HeadlessBackend term;
  textmode(C80);
  // Room for the whole screen and 16 bytes more. The 0xAB filling shows whether a refused gettext
  // wrote anything.
  std::vector<std::uint8_t> buffer(2 * kScreenWidth * kScreenHeight + 16, 0xAB);

  EXPECT_EQ(gettext(c.left, c.top, c.right, c.bottom, buffer.data()), c.result);
  if (c.result == 0) {
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(buffer.size(), 0xAB));
  }

  // A copy, not a reference, or the comparison below would set the screen against itself.
  auto before = console_state().cells;
  // Refilled because a successful gettext has overwritten the buffer. With one value for every
  // byte, each copied cell is 0x5A as both character and attribute, whatever the rectangle's
  // shape.
  std::fill(buffer.begin(), buffer.end(), 0x5A);
  EXPECT_EQ(puttext(c.left, c.top, c.right, c.bottom, buffer.data()), c.result);
  if (c.result == 0) {
    EXPECT_EQ(console_state().cells, before);
  } else {
    // The two opposite corners show that both edges of the rectangle are included.
    EXPECT_EQ(console_state().at(c.left, c.top), (Cell{0x5A, 0x5A}));
    EXPECT_EQ(console_state().at(c.right, c.bottom), (Cell{0x5A, 0x5A}));
  }
}

// The same limits as for window(): one step past each screen edge, and edges reversed by one.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleRect,
                         ::testing::Values(RectCase{"WholeScreen", 1, 1, 80, 25, 1},
                                           RectCase{"OneCell", 80, 25, 80, 25, 1},
                                           RectCase{"LeftOffScreen", 0, 1, 5, 5, 0},
                                           RectCase{"TopOffScreen", 1, 0, 5, 5, 0},
                                           RectCase{"RightOffScreen", 1, 1, 81, 1, 0},
                                           RectCase{"BottomOffScreen", 1, 1, 1, 26, 0},
                                           RectCase{"ReversedColumns", 5, 1, 4, 1, 0},
                                           RectCase{"ReversedRows", 1, 5, 1, 4, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Console, CopyOutAndInKeepsCharactersAndAttributes) {
  HeadlessBackend term;
  textmode(C80);
  gotoxy(3, 2);
  textattr(0x1E);
  cputs("ab");
  textattr(0x4F);
  cputs("c");

  // Two rows of three cells at two bytes each, 12 bytes. Both corners count as inside, so columns
  // 3..5 are three cells.
  std::uint8_t cells[2 * 3 * 2];
  ASSERT_EQ(gettext(3, 2, 5, 3, cells), 1);
  // The first six bytes are row 2, where the attribute changes between b and c.
  EXPECT_EQ((std::vector<std::uint8_t>(cells, cells + 6)), (std::vector<std::uint8_t>{'a', 0x1E, 'b', 0x1E, 'c', 0x4F}));
  // The target must have the same 3 x 2 shape, as the buffer itself carries no dimensions.
  ASSERT_EQ(puttext(70, 20, 72, 21, cells), 1);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(console_state().at(70 + dx, 20 + dy), console_state().at(3 + dx, 2 + dy));
}

// --- DOS standard output on the screen ---------------------------------------
// A screen of '.' in 0x1E with markers '1' and '2' at the start of rows 1 and
// 2; the text goes out at the cursor (window and cursor given). Every cell
// keeps its attribute.
struct TeletypeCase {
  const char* name;
  int left, top, right, bottom;  // the text window
  int x, y;                      // the cursor, relative to it
  const char* text;
  // A stretch of text expected on one row, starting at x, y in screen positions, not relative to
  // the window.
  struct Fragment {
    int x, y;
    std::string text;
  };
  std::vector<Fragment> expect;
  int curx, cury;  // absolute
};

class Teletype : public ::testing::TestWithParam<TeletypeCase> {};

// The window and the attribute 0x70 are set after the screen is filled, so any influence of theirs
// on dos_puts would show as text or attributes in the wrong place.
TEST_P(Teletype, WritesAtTheCursor) {
  const TeletypeCase& c = GetParam();
  HeadlessBackend term;
  // Sends DOS standard output to the screen; the last check makes sure that none of it was also
  // collected in stdout_text.
  term.screen_stdout = true;
  textmode(C80);
  fill_screen('.', 0x1E);
  textattr(0x1E);
  // The carriage return is needed because a line feed in cputs keeps the column, which would put
  // the 2 at column 2.
  cputs("1\r\n2");
  window(c.left, c.top, c.right, c.bottom);
  textattr(0x70);  // the window's attribute plays no part
  gotoxy(c.x, c.y);
  dos_puts(c.text);

  for (const auto& f : c.expect)
    EXPECT_EQ(row_text(f.y, f.x, f.x + static_cast<int>(f.text.size()) - 1), f.text) << "at " << f.x << "," << f.y;
  EXPECT_EQ(console_state().curx, c.curx);
  EXPECT_EQ(console_state().cury, c.cury);
  for (int y = 1; y <= kScreenHeight; ++y)
    for (int x = 1; x <= kScreenWidth; ++x) ASSERT_EQ(attr_at(x, y), 0x1E) << x << "," << y;
  EXPECT_EQ(term.stdout_text, "");
}

// Unlike cputs, a line feed here also returns to screen column 1: from 11, 5 "ab\ncd" continues at
// 1, 6. In the scroll case the window puts the cursor on row 5, and twenty line feeds bring it to
// row 25. The one after "top" scrolls the screen once, so the marker 2 moves to row 1 and "top" to
// row 24. The blank after "end" shows that the new row is cleared, not filled with dots.
INSTANTIATE_TEST_SUITE_P(
    Cases, Teletype,
    ::testing::Values(
        TeletypeCase{"UnconfinedByTheWindow", 10, 5, 14, 7, 1, 1, "abcdefgh", {{9, 5, ".abcdefgh."}}, 18, 5},
        TeletypeCase{"LineFeedIsCrLf", 10, 5, 14, 7, 2, 1, "ab\ncd", {{11, 5, "ab"}, {1, 6, "cd."}}, 3, 6},
        TeletypeCase{"WrapsAtColumn80", 1, 1, 80, 25, 79, 3, "xyz", {{78, 3, ".xy"}, {1, 4, "z."}}, 2, 4},
        TeletypeCase{"ControlCharacters", 1, 1, 80, 25, 1, 10, "ab\bc\rd\a", {{1, 10, "dc."}}, 2, 10},
        TeletypeCase{"ScrollsTheWholeScreenAtRow25",
                     10, 5, 14, 7, 1, 1, "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\ntop\nend",
                     {{1, 1, "2."}, {1, 24, "top."}, {1, 25, "end "}}, 4, 25}),
    [](const auto& p) { return std::string(p.param.name); });

// screen_stdout is left unset here, so the text is collected in stdout_text with its line feed
// unchanged, and neither the cells nor the cursor's column may move.
TEST(Teletype, RedirectedOutputLeavesTheScreen) {
  HeadlessBackend term;
  textmode(C80);
  auto before = console_state();
  dos_printf("%s: %d\n", "x", 5);
  EXPECT_EQ(term.stdout_text, "x: 5\n");
  EXPECT_EQ(console_state().cells, before.cells);
  EXPECT_EQ(console_state().curx, before.curx);
}

}  // namespace
}  // namespace ratolin

// The picture of the VGA: what a monitor shows of the console in the 80x25
// text mode. 720x400 pixels, 9 across a character cell and 16 down; the dots
// come from the character generator's font, the colours from the attribute
// map and the DAC. A pure function of the console's state and a frame count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/pc/text_mode.hpp"

namespace ratolin {

inline constexpr int kCellWidth = 9;
inline constexpr int kPictureWidth = kScreenWidth * kCellWidth;       // 720
inline constexpr int kPictureHeight = kScreenHeight * kGlyphHeight;   // 400
inline constexpr std::size_t kPictureBytes = std::size_t{kPictureWidth} * kPictureHeight * 4;

// The blink phases, in frames of the 70 Hz clock: the cursor is shown for 8
// frames and hidden for 8; blinking characters for 16 and 16.
inline constexpr unsigned kCursorBlinkFrames = 8;
inline constexpr unsigned kTextBlinkFrames = 16;

// The scan lines the cursor covers (first, last) in each shape.
inline constexpr int kUnderlineFirst = 13, kUnderlineLast = 14;
inline constexpr int kBlockFirst = 0, kBlockLast = kGlyphHeight - 1;

// R, G, B of a colour number 0..15: attribute map, DAC register, 6 bits to 8.
std::array<std::uint8_t, 3> vga_colour(const ConsoleState& s, int colour);

// Draws the screen into rgba: kPictureBytes, row by row from the top left,
// four bytes a pixel (R, G, B, 255). frame sets the blink phases; frame 0 has
// the cursor and the blinking characters shown. font is the character
// generator's contents (a state's own is *s.font).
void draw_vga(const ConsoleState& s, const FontPatterns& font, unsigned frame, std::uint8_t* rgba);
inline void draw_vga(const ConsoleState& s, unsigned frame, std::uint8_t* rgba) {
  draw_vga(s, *s.font, frame, rgba);
}

// Only the cells marked (index (y - 1) * 80 + x - 1), the others left as they
// are: for a picture kept from one frame to the next.
using CellMask = std::array<bool, kScreenWidth * kScreenHeight>;
void draw_vga_cells(const ConsoleState& s, const FontPatterns& font, unsigned frame, const CellMask& cells,
                    std::uint8_t* rgba);

// A picture kept from one present to the next: each update redraws only the
// cells whose look changed (their cell, the cursor on them, their blink
// phase); a new font, palette or blink mode redraws them all.
class KeptPicture {
 public:
  // The columns from the first to the last cell redrawn in a row; first -1: none.
  struct RowSpan {
    int first = -1, last = -1;
  };
  // The scan lines of the redrawn cells that can have changed.
  struct Lines {
    int first = 0, last = kGlyphHeight - 1;
  };

  KeptPicture() : rgba_(kPictureBytes) {}
  // The cells redrawn to bring the picture to s at frame.
  const CellMask& update(const ConsoleState& s, unsigned frame);
  // The same for s unchanged since the last update, at another frame: only
  // the blink phases can have turned, so only the cursor's cells and (when
  // the text's phase turns) the blinking ones are looked at. A blink of the
  // cursor costs one cell, not a comparison of the screen.
  const CellMask& advance(const ConsoleState& s, unsigned frame);
  // The same by rows (0 the top one), for copying only what changed.
  const std::array<RowSpan, kScreenHeight>& rows() const { return rows_; }
  // All of a cell's, but for a blink of the cursor alone: its own lines.
  const Lines& lines() const { return lines_; }
  const std::uint8_t* rgba() const { return rgba_.data(); }

 private:
  void clear_changed();
  void mark(int cell);

  std::vector<std::uint8_t> rgba_;
  CellMask changed_{};
  std::array<RowSpan, kScreenHeight> rows_{};
  Lines lines_;
  bool drawn_ = false;
  std::array<Cell, kScreenWidth * kScreenHeight> cells_{};
  FontPatterns font_{};
  std::array<std::array<std::uint8_t, 3>, 16> colours_{};
  bool blink_ = false, text_shown_ = false;
  int cursor_at_ = -1, cursor_shape_ = 0;  // the cell the cursor is shown on, or -1
};

// The same as a new buffer.
std::vector<std::uint8_t> vga_picture(const ConsoleState& s, unsigned frame = 0);

}  // namespace ratolin

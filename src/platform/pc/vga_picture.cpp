#include "platform/pc/vga_picture.hpp"

#include <algorithm>
#include <cstring>

namespace ratolin {

namespace {

// 63 -> 255: the six bits repeated into the low two, as a VGA's DAC ramps.
constexpr std::uint8_t widen(std::uint8_t v) {
  v &= 0x3F;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// The character codes whose ninth column repeats the eighth (line graphics).
constexpr bool line_graphics(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// The scan lines the cursor covers in a shape.
constexpr KeptPicture::Lines cursor_lines(int shape) {
  return shape == SOLIDCURSOR ? KeptPicture::Lines{kBlockFirst, kBlockLast}
                              : KeptPicture::Lines{kUnderlineFirst, kUnderlineLast};
}

}  // namespace

std::array<std::uint8_t, 3> vga_colour(const ConsoleState& s, int colour) {
  const auto& reg = s.dac[kPaletteMap[colour & 15]];
  return {widen(reg[0]), widen(reg[1]), widen(reg[2])};
}

namespace {

// What a frame shows of every cell: the colours, the blink phase, the cursor.
class CellPainter {
 public:
  CellPainter(const ConsoleState& s, const FontPatterns& font, unsigned frame) : s_(s), font_(font) {
    for (int i = 0; i < 16; ++i) {
      auto c = vga_colour(s, i);
      const std::uint8_t rgba[4] = {c[0], c[1], c[2], 255};
      std::memcpy(&colours_[i], rgba, 4);
    }
    text_shown_ = (frame / kTextBlinkFrames) % 2 == 0;
    cursor_shown_ = (frame / kCursorBlinkFrames) % 2 == 0 && s.cursor != NOCURSOR && s.curx >= 1 &&
                    s.curx <= kScreenWidth && s.cury >= 1 && s.cury <= kScreenHeight;
    cursor_first_ = cursor_lines(s.cursor).first;
    cursor_last_ = cursor_lines(s.cursor).last;
  }

  void draw(int x, int y, std::uint8_t* rgba) const {
    const Cell& cell = s_.at(x, y);
    const auto& fg = colours_[cell.attr & 15];
    // Bit 7 is either the blink or the background's intensity.
    const auto& bg = colours_[(cell.attr >> 4) & (s_.blink ? 7 : 15)];
    const bool dots_shown = !(s_.blink && (cell.attr & 0x80) && !text_shown_);
    const bool cursor_here = cursor_shown_ && x == s_.curx && y == s_.cury;
    const std::uint8_t* glyph = &font_[cell.ch * kGlyphHeight];
    for (int line = 0; line < kGlyphHeight; ++line) {
      unsigned bits = dots_shown ? glyph[line] : 0;
      bits <<= 1;  // nine dots: the eighth again or blank
      if (line_graphics(cell.ch)) bits |= (bits >> 1) & 1;
      if (cursor_here && line >= cursor_first_ && line <= cursor_last_) bits = 0x1FF;
      std::uint8_t* out =
          rgba + ((std::size_t{static_cast<unsigned>(y - 1)} * kGlyphHeight + line) * kPictureWidth +
                  std::size_t{static_cast<unsigned>(x - 1)} * kCellWidth) * 4;
      for (int dot = 0; dot < kCellWidth; ++dot, out += 4) std::memcpy(out, (bits & (0x100u >> dot)) ? &fg : &bg, 4);
    }
  }

 private:
  const ConsoleState& s_;
  const FontPatterns& font_;
  std::array<std::uint32_t, 16> colours_;  // R, G, B, 255 in memory order
  bool text_shown_, cursor_shown_;
  int cursor_first_, cursor_last_;
};

}  // namespace

void draw_vga(const ConsoleState& s, const FontPatterns& font, unsigned frame, std::uint8_t* rgba) {
  CellPainter painter(s, font, frame);
  for (int y = 1; y <= kScreenHeight; ++y)
    for (int x = 1; x <= kScreenWidth; ++x) painter.draw(x, y, rgba);
}

void draw_vga_cells(const ConsoleState& s, const FontPatterns& font, unsigned frame, const CellMask& cells,
                    std::uint8_t* rgba) {
  CellPainter painter(s, font, frame);
  for (int y = 1; y <= kScreenHeight; ++y)
    for (int x = 1; x <= kScreenWidth; ++x)
      if (cells[static_cast<std::size_t>((y - 1) * kScreenWidth + x - 1)]) painter.draw(x, y, rgba);
}

const CellMask& KeptPicture::update(const ConsoleState& s, unsigned frame) {
  std::array<std::array<std::uint8_t, 3>, 16> colours;
  for (int i = 0; i < 16; ++i) colours[i] = vga_colour(s, i);
  const bool text_shown = (frame / kTextBlinkFrames) % 2 == 0;
  const bool cursor_shown = (frame / kCursorBlinkFrames) % 2 == 0 && s.cursor != NOCURSOR && s.curx >= 1 &&
                            s.curx <= kScreenWidth && s.cury >= 1 && s.cury <= kScreenHeight;
  const int cursor_at = cursor_shown ? (s.cury - 1) * kScreenWidth + (s.curx - 1) : -1;

  const bool all = !drawn_ || colours != colours_ || s.blink != blink_ || *s.font != font_;
  const bool blink_turned = s.blink && text_shown != text_shown_;
  changed_.fill(all);
  lines_ = Lines{};
  if (!all) {
    // Most rows of most frames are as they were: a row at a time, cell by cell only where it differs.
    for (std::size_t row = 0; row < kScreenHeight; ++row) {
      const Cell* now = &s.cells[row * kScreenWidth];
      const Cell* was = &cells_[row * kScreenWidth];
      if (!blink_turned && std::equal(now, now + kScreenWidth, was)) continue;
      for (std::size_t col = 0; col < kScreenWidth; ++col)
        changed_[row * kScreenWidth + col] = now[col] != was[col] || (blink_turned && (now[col].attr & 0x80));
    }
    if (cursor_at != cursor_at_ || (cursor_at >= 0 && s.cursor != cursor_shape_)) {
      if (cursor_at_ >= 0) changed_[static_cast<std::size_t>(cursor_at_)] = true;
      if (cursor_at >= 0) changed_[static_cast<std::size_t>(cursor_at)] = true;
    }
  }
  bool any = false;
  for (std::size_t row = 0; row < kScreenHeight; ++row) {
    RowSpan span;
    for (int col = 0; col < kScreenWidth; ++col)
      if (changed_[row * kScreenWidth + static_cast<std::size_t>(col)]) {
        if (span.first < 0) span.first = col;
        span.last = col;
      }
    rows_[row] = span;
    any = any || span.first >= 0;
  }
  if (any) draw_vga_cells(s, *s.font, frame, changed_, rgba_.data());

  drawn_ = true;
  cells_ = s.cells;
  font_ = *s.font;
  colours_ = colours;
  blink_ = s.blink;
  text_shown_ = text_shown;
  cursor_at_ = cursor_at;
  cursor_shape_ = s.cursor;
  return changed_;
}

void KeptPicture::clear_changed() {
  for (std::size_t row = 0; row < kScreenHeight; ++row) {
    RowSpan& span = rows_[row];
    if (span.first >= 0)
      std::fill(changed_.begin() + static_cast<std::ptrdiff_t>(row * kScreenWidth + span.first),
                changed_.begin() + static_cast<std::ptrdiff_t>(row * kScreenWidth + span.last + 1), false);
    span = RowSpan{};
  }
}

void KeptPicture::mark(int cell) {
  changed_[static_cast<std::size_t>(cell)] = true;
  RowSpan& span = rows_[static_cast<std::size_t>(cell / kScreenWidth)];
  int col = cell % kScreenWidth;
  if (span.first < 0 || col < span.first) span.first = col;
  if (col > span.last) span.last = col;
}

const CellMask& KeptPicture::advance(const ConsoleState& s, unsigned frame) {
  if (!drawn_) return update(s, frame);
  const bool text_shown = (frame / kTextBlinkFrames) % 2 == 0;
  const bool cursor_shown = (frame / kCursorBlinkFrames) % 2 == 0 && s.cursor != NOCURSOR && s.curx >= 1 &&
                            s.curx <= kScreenWidth && s.cury >= 1 && s.cury <= kScreenHeight;
  const int cursor_at = cursor_shown ? (s.cury - 1) * kScreenWidth + (s.curx - 1) : -1;
  clear_changed();
  // The same state: the cursor, on or off in its one cell, changes only its lines.
  lines_ = cursor_lines(s.cursor);
  if (cursor_at != cursor_at_) {
    if (cursor_at_ >= 0) mark(cursor_at_);
    if (cursor_at >= 0) mark(cursor_at);
  }
  if (s.blink && text_shown != text_shown_) {
    lines_ = Lines{};
    for (int cell = 0; cell < kScreenWidth * kScreenHeight; ++cell)
      if (s.cells[static_cast<std::size_t>(cell)].attr & 0x80) mark(cell);
  }
  CellPainter painter(s, *s.font, frame);
  for (int row = 0; row < kScreenHeight; ++row) {
    const RowSpan& span = rows_[static_cast<std::size_t>(row)];
    for (int col = span.first; col >= 0 && col <= span.last; ++col)
      if (changed_[static_cast<std::size_t>(row * kScreenWidth + col)]) painter.draw(col + 1, row + 1, rgba_.data());
  }
  text_shown_ = text_shown;
  cursor_at_ = cursor_at;
  return changed_;
}

std::vector<std::uint8_t> vga_picture(const ConsoleState& s, unsigned frame) {
  std::vector<std::uint8_t> rgba(kPictureBytes);
  draw_vga(s, frame, rgba.data());
  return rgba;
}

}  // namespace ratolin

// A backend whose keys are the fuzzer's bytes, for the targets that run the
// editors, the screens or the whole program. Every key read first checks
// that the console is sane. Past the last byte every read is Esc, which
// leaves every editor, dialog and screen, so a run ends by the program's own
// way out; a program that still reads keys long after that has hung.
//
// Bytes: 0x00 then b is the extended key with scan code b; 0xE0 then b is one
// of the keys the screens know (arrows, F1, F10, ...); any other byte is that
// character, except the path separators, which are not typed unless asked
// for, so that a file name can only name a file in the working directory.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/console/backend.hpp"
#include "platform/console/console.hpp"

namespace ratolin::fuzz {

inline constexpr int kEsc = 27;
inline constexpr std::array<int, 14> kScreenScans = {15, 59, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 60};

[[noreturn]] inline void insane(const char* what) {
  std::fprintf(stderr, "console state: %s\n", what);
  std::abort();
}

// What must hold at every key read, whatever the keys were.
inline void check_console(const ConsoleState& s) {
  if (s.mode != C80) insane("not in text mode 3");
  if (s.winleft < 1 || s.winright > kScreenWidth || s.winleft > s.winright || s.wintop < 1 ||
      s.winbottom > kScreenHeight || s.wintop > s.winbottom)
    insane("text window outside the screen");
  if (s.curx < 1 || s.curx > kScreenWidth || s.cury < 1 || s.cury > kScreenHeight)
    insane("cursor outside the screen");
  if (s.cursor != NOCURSOR && s.cursor != SOLIDCURSOR && s.cursor != NORMALCURSOR) insane("cursor shape");
  if (s.charset != Charset::cp437 && s.charset != Charset::cp852) insane("character set");
  for (const auto& rgb : s.dac)
    for (std::uint8_t c : rgb)
      if (c > 63) insane("a DAC register beyond 6 bits");
}

class KeyFeed final : public Backend {
 public:
  // After the bytes, this many Esc keys at most before the run counts as hung.
  static constexpr int kEscLimit = 2000;

  KeyFeed(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void present(const ConsoleState&) override {}
  int read_key() override {
    const ConsoleState& s = console_state();
    check_console(s);
    ++reads;
    int key = next_key();
    if (on_read) on_read(key);
    return key;
  }
  void wait_frame() override {}
  void delay(unsigned) override {}
  void play(const Tone*, int) override {}
  void bell() override {}
  bool vga_capable() override { return vga; }
  bool stdout_is_screen() override { return true; }
  void write_stdout(std::string_view) override {}
  void close(const ConsoleState&) override {}

  bool vga = true;
  void (*on_read)(int key) = nullptr;  // sees each key as it is given
  bool separators = false;  // true: '/' and '\\' are typed as they are
  long reads = 0;

 private:
  int next_key() {
    if (pos_ >= size_) {
      if (++escapes_ > kEscLimit) insane("keys are still read long after the input ended: a hang");
      return kEsc;
    }
    int b = data_[pos_++];
    if ((b == 0x00 || b == 0xE0) && pos_ < size_) {
      int scan = data_[pos_++];
      return kExtendedKey | (b == 0 ? scan : kScreenScans[scan % kScreenScans.size()]);
    }
    if (b == 0x00 || b == 0xE0) return kEsc;
    if (!separators && (b == '/' || b == '\\')) return '_';
    return b;
  }

  const std::uint8_t* data_;
  std::size_t size_, pos_ = 0;
  int escapes_ = 0;
};

}  // namespace ratolin::fuzz

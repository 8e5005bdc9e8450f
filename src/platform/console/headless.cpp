#include "platform/console/headless.hpp"

#include <cmath>

namespace ratolin {

HeadlessBackend::HeadlessBackend() { install_backend(this); }

HeadlessBackend::~HeadlessBackend() {
  if (backend() == this) install_backend(nullptr);
}

HeadlessBackend& HeadlessBackend::keys(std::string_view chars) {
  for (unsigned char c : chars) script_.push_back(c);
  return *this;
}

HeadlessBackend& HeadlessBackend::key(int code) {
  script_.push_back(code);
  return *this;
}

void HeadlessBackend::present(const ConsoleState&) { ++presents; }

int HeadlessBackend::read_key() {
  if (on_read) on_read(console_state());
  if (next_ >= script_.size())
    throw ScriptExhausted("the program read a key after the end of the script; the screen:\n" + screen_dump());
  return script_[next_++];
}

void HeadlessBackend::wait_frame() {
  ++frames;
  frame_clock_ += 1000.0 / 70.0;
  clock_ms = static_cast<std::uint64_t>(std::llround(frame_clock_));
}

void HeadlessBackend::delay(unsigned ms) {
  frame_clock_ += ms;
  clock_ms = static_cast<std::uint64_t>(std::llround(frame_clock_));
}

void HeadlessBackend::play(const Tone* tones, int count) {
  for (int i = 0; i < count; ++i) {
    sounds.push_back(Sound{tones[i].hz, tones[i].ms});
    delay(tones[i].ms);
  }
}

std::string row_text(int y, int x1, int x2) {
  std::string out;
  for (int x = x1; x <= x2; ++x) out += static_cast<char>(console_state().at(x, y).ch);
  return out;
}

std::uint8_t attr_at(int x, int y) { return console_state().at(x, y).attr; }

std::string screen_dump() {
  const ConsoleState& s = console_state();
  std::string out;
  for (int y = 1; y <= kScreenHeight; ++y) {
    for (int x = 1; x <= kScreenWidth; ++x) append_utf8(out, glyph(s.at(x, y).ch, Charset::cp852));
    out += '\n';
  }
  return out;
}

}  // namespace ratolin

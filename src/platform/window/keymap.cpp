#include "platform/window/keymap.hpp"

#include "platform/console/backend.hpp"
#include "platform/console/cp852.hpp"
#include "platform/console/keys.hpp"

namespace ratolin {

namespace {

struct ExtKey {
  SDL_Keycode sym;
  int scan[4];  // plain, with Shift, with Ctrl, with Alt
};

// The BIOS scan codes, as a PC keyboard gives them.
constexpr ExtKey kExtKeys[] = {
    {SDLK_UP, {72, 72, 141, 152}},        {SDLK_DOWN, {80, 80, 145, 160}},
    {SDLK_LEFT, {75, 75, 115, 155}},      {SDLK_RIGHT, {77, 77, 116, 157}},
    {SDLK_HOME, {71, 71, 119, 151}},      {SDLK_END, {79, 79, 117, 159}},
    {SDLK_PAGEUP, {73, 73, 132, 153}},    {SDLK_PAGEDOWN, {81, 81, 118, 161}},
    {SDLK_INSERT, {82, 82, 146, 162}},    {SDLK_DELETE, {83, 83, 147, 163}},
    {SDLK_F1, {59, 84, 94, 104}},         {SDLK_F2, {60, 85, 95, 105}},
    {SDLK_F3, {61, 86, 96, 106}},         {SDLK_F4, {62, 87, 97, 107}},
    {SDLK_F5, {63, 88, 98, 108}},         {SDLK_F6, {64, 89, 99, 109}},
    {SDLK_F7, {65, 90, 100, 110}},        {SDLK_F8, {66, 91, 101, 111}},
    {SDLK_F9, {67, 92, 102, 112}},        {SDLK_F10, {68, 93, 103, 113}},
    {SDLK_F11, {133, 135, 137, 139}},     {SDLK_F12, {134, 136, 138, 140}},
    {SDLK_KP_8, {72, 72, 141, 152}},      {SDLK_KP_2, {80, 80, 145, 160}},
    {SDLK_KP_4, {75, 75, 115, 155}},      {SDLK_KP_6, {77, 77, 116, 157}},
    {SDLK_KP_7, {71, 71, 119, 151}},      {SDLK_KP_1, {79, 79, 117, 159}},
    {SDLK_KP_9, {73, 73, 132, 153}},      {SDLK_KP_3, {81, 81, 118, 161}},
    {SDLK_KP_0, {82, 82, 146, 162}},      {SDLK_KP_PERIOD, {83, 83, 147, 163}},
};

}  // namespace

int bios_key(SDL_Keycode sym, Uint16 mod) {
  const bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_LALT;
  // Alt+1 .. Alt+0 stand for F1 .. F10, as in the terminal.
  if (alt && !ctrl) {
    if (sym >= SDLK_1 && sym <= SDLK_9) return kExtendedKey | (kScanF1 + (sym - SDLK_1));
    if (sym == SDLK_0) return kExtendedKey | kScanF10;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_TAB:
      return shift ? kExtendedKey | kScanShiftTab : kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_ESCAPE:
      return kKeyEsc;
    default:
      break;
  }
  // The keypad's digits are text while Num Lock is on.
  bool keypad = sym >= SDLK_KP_1 && sym <= SDLK_KP_PERIOD;
  if (keypad && (mod & KMOD_NUM)) return -1;
  for (const ExtKey& k : kExtKeys)
    if (k.sym == sym) return kExtendedKey | k.scan[alt ? 3 : ctrl ? 2 : shift ? 1 : 0];
  return -1;
}

std::vector<int> text_keys(const char* utf8) {
  std::vector<int> out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    char32_t u;
    int extra = *s < 0x80 ? 0 : (*s & 0xE0) == 0xC0 ? 1 : (*s & 0xF0) == 0xE0 ? 2 : (*s & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      ++s;
      continue;
    }
    u = extra == 0 ? *s : *s & (0x3F >> extra);
    ++s;
    bool whole = true;
    for (int k = 0; k < extra; ++k, ++s) {
      if ((*s & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      u = (u << 6) | (*s & 0x3F);
    }
    if (!whole || u < 0x20 || u == 0x7F) continue;
    std::uint8_t code = unicode_to_cp852(u);
    if (code != 0) out.push_back(code);
  }
  return out;
}

}  // namespace ratolin

// The keys of a window or a web page, by HID usage and modifiers, as the BIOS
// reports them; and typed characters as code page 852.
#include <gtest/gtest.h>

#include "platform/console/backend.hpp"
#include "platform/console/keymap.hpp"
#include "platform/console/keys.hpp"

namespace ratolin {
namespace {

constexpr int ext(int scan) { return kExtendedKey | scan; }

TEST(KeyMap, KeysAsTheBiosGivesThem) {
  struct {
    int usage;
    unsigned mods;
    int bios;
  } cases[] = {
      {kUsageEnter, 0, kKeyEnter},       {kUsageKeypadEnter, 0, kKeyEnter},  {kUsageEsc, 0, kKeyEsc},
      {kUsageBackspace, 0, kKeyBackspace}, {kUsageTab, 0, kKeyTab},         {kUsageTab, kModShift, ext(kScanShiftTab)},
      {kUsageF1, 0, ext(kScanF1)},        {kUsageF1 + 9, 0, ext(kScanF10)},  {kUsageF1 + 10, 0, ext(kScanF11)},
      {kUsageF12, 0, ext(kScanF12)},      {kUsageF1, kModShift, ext(kScanF1)},
      {kUsageUp, 0, ext(kScanUp)},        {kUsageDown, 0, ext(kScanDown)},   {kUsageLeft, 0, ext(kScanLeft)},
      {kUsageRight, 0, ext(kScanRight)},  {kUsageHome, 0, ext(kScanHome)},   {kUsageEnd, 0, ext(kScanEnd)},
      {kUsagePageUp, 0, ext(kScanPgUp)},  {kUsagePageDown, 0, ext(kScanPgDn)}, {kUsageInsert, 0, ext(kScanIns)},
      {kUsageDelete, 0, ext(kScanDel)},
      // Alt+digit stands for the F-key, Alt+0 for F10; a digit alone is typed, not a key.
      {kUsageDigit1, kModAlt, ext(kScanF1)}, {kUsageDigit1 + 4, kModAlt, ext(scan_f(5))},
      {kUsageDigit0, kModAlt, ext(kScanF10)}, {kUsageDigit0, kModAlt | kModShift, ext(kScanF10)},
      {kUsageDigit1, 0, 0},               {kUsageDigit0, kModCtrl, 0},
      {0x04, 0, 0} /* A */,               {0x39, 0, 0} /* Caps Lock */,      {0xE2, kModAlt, 0} /* Alt itself */,
  };
  for (const auto& c : cases)
    EXPECT_EQ(bios_key(c.usage, c.mods), c.bios) << "usage 0x" << std::hex << c.usage << " mods " << c.mods;
}

TEST(KeyMap, TypedCharactersInCodePage852) {
  struct {
    char32_t c;
    int bios;
  } cases[] = {
      {U'a', 'a'}, {U'Z', 'Z'}, {U'0', '0'}, {U' ', ' '}, {U'+', '+'}, {U'.', '.'}, {U'\\', '\\'},
      {U'č', 0x9F}, {U'ř', 0xFD}, {U'Ž', 0xA6}, {U'ů', 0x85}, {U'é', 0x82},
      {U'€', 0}, {U'ß', 0xE1}, {U'\r', 0}, {U'\t', 0}, {U'\x1b', 0}, {U'😀', 0},
  };
  for (const auto& c : cases) EXPECT_EQ(bios_char(c.c), c.bios) << "U+" << std::hex << static_cast<unsigned>(c.c);
}

}  // namespace
}  // namespace ratolin

#include "platform/console/keymap.hpp"

#include "platform/console/backend.hpp"
#include "platform/console/cp852.hpp"
#include "platform/console/keys.hpp"

namespace ratolin {

namespace {

struct NamedKey {
  int usage;
  int scan;
};
constexpr NamedKey kNamedKeys[] = {
    {kUsageInsert, kScanIns}, {kUsageHome, kScanHome},   {kUsagePageUp, kScanPgUp}, {kUsageDelete, kScanDel},
    {kUsageEnd, kScanEnd},    {kUsagePageDown, kScanPgDn}, {kUsageRight, kScanRight}, {kUsageLeft, kScanLeft},
    {kUsageDown, kScanDown},  {kUsageUp, kScanUp},
};

}  // namespace

int bios_key(int usage, unsigned mods) {
  if ((mods & kModAlt) && usage >= kUsageDigit1 && usage <= kUsageDigit0)
    return kExtendedKey | scan_f(usage - kUsageDigit1 + 1);
  if (usage >= kUsageF1 && usage <= kUsageF12) return kExtendedKey | scan_f(usage - kUsageF1 + 1);
  switch (usage) {
    case kUsageEnter:
    case kUsageKeypadEnter: return kKeyEnter;
    case kUsageEsc: return kKeyEsc;
    case kUsageBackspace: return kKeyBackspace;
    case kUsageTab: return (mods & kModShift) ? kExtendedKey | kScanShiftTab : kKeyTab;
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.usage == usage) return kExtendedKey | k.scan;
  return 0;
}

int bios_char(char32_t c) { return c >= 0x20 ? unicode_to_cp852(c) : 0; }

}  // namespace ratolin

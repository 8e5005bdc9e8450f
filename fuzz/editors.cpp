// The number and file-name line editors fed any keys, on fields of any
// geometry and flags. Whatever the keys: the console stays sane at every key
// read (keyfeed.hpp), the editor ends, the name stays within its buffer with
// at most limit - 1 characters, and a numeric field's value is a number.
//   byte 0: bit 0 the name line, else a numeric field
//   numeric: size, x, y, flags, max (a byte: 0..255 or 10^k), value (a byte)
//   name: the line's left, width and row, limit, length of the name already typed
//   the rest: keys
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "keyfeed.hpp"
#include "platform/console/console.hpp"
#include "platform/dos/messages.hpp"
#include "report/ulozeni.hpp"
#include "ui/okno.hpp"
#include "ui/sline.hpp"
#include "ui/numfield.hpp"
#include "ui/policko.hpp"

using namespace ratolin;

namespace {

int g_helps = 0;
void help() { ++g_helps; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  reset_sline();
  reset_windows();
  reset_messages();
  reset_console();
  textmode(C80);
  setcursortype(NOCURSOR);
  fuzz::KeyFeed keys(data + 7, size - 7);
  keys.separators = true;
  install_backend(&keys);
  if (data[0] & 1) {
    char name[kFileNameSize + 8];
    std::memset(name, 0, sizeof name);
    int limit = 1 + data[4] % kFileNameSize;
    int typed = data[5] % limit;
    std::memset(name, 'a', static_cast<std::size_t>(typed));
    name[kFileNameSize] = 'Z';  // beyond the buffer the dialog gives
    int left = 1 + data[1] % kScreenWidth;
    int right = left + data[2] % (kScreenWidth - left + 1);
    int r = editjmeno(name, left, right, 1 + data[3] % kScreenHeight, static_cast<std::int16_t>(limit),
                      data[6] & 1 ? help : nullptr);
    if (r != 0 && r != -1) std::abort();
    if (name[kFileNameSize] != 'Z') std::abort();
    std::size_t len = strnlen(name, kFileNameSize);
    if (static_cast<int>(len) > limit - 1) std::abort();
  } else {
    policko f{};
    f.typ = TYPNUM;
    f.size = static_cast<std::int8_t>(data[1] % 90);
    f.x = static_cast<std::int8_t>(data[2] % 90);
    f.y = static_cast<std::int8_t>(data[3] % 30);
    f.flags = flags_of(data[4]);
    std::memcpy(f.helptext, "help", 5);
    f.max = data[5] & 0x80 ? std::pow(10.0, data[5] & 7) : data[5];
    f.value = data[6] & 0x80 ? -(data[6] & 0x7F) / 8.0 : data[6] / 4.0;
    int r = editnum(&f);
    if (r < -1 || r > 10) std::abort();
    if (std::isnan(f.value)) std::abort();
  }
  install_backend(nullptr);
  return 0;
}

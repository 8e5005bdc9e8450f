// The font loader. Input: the file.
#include <cstdint>

#include "platform/console/console.hpp"
#include "scratch_file.hpp"
#include "video/font.hpp"
#include "video/vga.hpp"

using namespace ratolin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile file;
  static const int allocated = allocfont();
  if (allocated != 0) __builtin_trap();
  file.write(data, size);

  textmode(C80);
  bool valid = size == kFontFileSize && data[0] == 0xFF && data[1] == 16;
  if ((loadfont(file.path()) == 0) != valid) __builtin_trap();
  if (valid) {
    setfont();
    resetfont();
  }
  return 0;
}

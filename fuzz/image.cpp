// The screen-image loader. Input: the column, the row, then the file.
#include <cstdint>
#include <cstring>

#include "platform/console/console.hpp"
#include "scratch_file.hpp"
#include "video/image.hpp"

using namespace ratolin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ScratchFile file;
  if (size < 2) return 0;
  std::uint8_t x = data[0], y = data[1];
  file.write(data + 2, size - 2);

  textmode(C80);
  int checked = checkobrazek(file.path(), x, y);
  int drawn = putobrazek(file.path(), x, y);
  if (checked != drawn) __builtin_trap();  // the check and the load must agree
  if (drawn == 0) {
    // Held now: drawn again from memory, and let go by a failing load.
    putobrazek(file.path(), x, y);
    file.write(nullptr, 0);
    if (putobrazek(file.path(), x, y) != 0) __builtin_trap();
    putobrazek("/nonexistent/ratolin.wmg", x, y);
  }
  return 0;
}

#include "platform/dos/stream.hpp"

#include <cerrno>
#include <cstdio>

namespace ratolin {

void append_crlf(std::string& out, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') out += '\r';
    out += data[i];
  }
}

int OutStream::vprintf(const char* fmt, va_list ap) {
  char small[256];
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) {
    fail(EINVAL);
    return -1;
  }
  if (static_cast<std::size_t>(n) < sizeof small) return write(small, static_cast<std::size_t>(n)) ? n : -1;
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, ap);
  return write(big.data(), static_cast<std::size_t>(n)) ? n : -1;
}

int OutStream::printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vprintf(fmt, ap);
  va_end(ap);
  return n;
}

bool OutStream::write(const char* data, std::size_t size) {
  if (failed()) return false;
  if (int err = do_write(data, size); err != 0) fail(err);
  return !failed();
}

bool OutStream::flush() {
  if (failed()) return false;
  if (int err = do_flush(); err != 0) fail(err);
  return !failed();
}

}  // namespace ratolin

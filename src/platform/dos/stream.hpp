// Output streams for the report: a file, a printer port, a print queue, or
// memory. Every write is checked; the first failure sticks, so a caller can
// write a whole text and ask once whether all of it arrived.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace ratolin {

// Appends data to out with each "\n" as CR LF, as DOS text mode writes it.
void append_crlf(std::string& out, const char* data, std::size_t size);

class OutStream {
 public:
  virtual ~OutStream() = default;

  int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  int vprintf(const char* fmt, va_list ap);
  bool write(const char* data, std::size_t size);
  bool flush();

  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // errno of the first failure, 0 while none

 protected:
  // Return 0, or the errno of the failure.
  virtual int do_write(const char* data, std::size_t size) = 0;
  virtual int do_flush() { return 0; }
  void fail(int err) {
    if (error_ == 0) error_ = err;
  }

 private:
  int error_ = 0;
};

// Collects the text in memory.
class MemoryStream : public OutStream {
 public:
  std::string text;

 protected:
  int do_write(const char* data, std::size_t size) override {
    text.append(data, size);
    return 0;
  }
};

}  // namespace ratolin

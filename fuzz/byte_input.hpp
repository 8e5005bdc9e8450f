// Terminal input from the fuzzer: even positions are the bytes, odd ones the
// pause in ms before each, so that timeouts inside sequences are reached.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/console/backend.hpp"
#include "platform/terminal/keydecoder.hpp"

namespace ratolin::fuzz {

class PacedBytes final : public ratolin::ByteSource {
 public:
  PacedBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next(int timeout_ms) override {
    if (pos_ + 1 >= size_) return timeout_ms < 0 ? kClosed : kTimeout;
    int gap = data_[pos_ + 1] - waited_;
    if (timeout_ms >= 0 && gap > timeout_ms) {
      waited_ += timeout_ms;
      return kTimeout;
    }
    waited_ = 0;
    int b = data_[pos_];
    pos_ += 2;
    return b;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, pos_ = 0;
  int waited_ = 0;
};

inline bool dos_key(int key) {
  return (key >= 1 && key <= 0xFF) || (key > ratolin::kExtendedKey && key <= (ratolin::kExtendedKey | 0xFF));
}

}  // namespace ratolin::fuzz

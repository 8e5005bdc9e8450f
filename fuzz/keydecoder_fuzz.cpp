// Terminal input of any bytes at any pace: the key decoder ends, and gives
// only DOS keys, never more keys than bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/console/backend.hpp"
#include "platform/terminal/keydecoder.hpp"

namespace {

// Even positions of the input are the bytes, odd ones the pause in ms before each.
class FuzzInput final : public ratolin::ByteSource {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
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

bool dos_key(int key) {
  return (key >= 1 && key <= 0xFF) || (key > ratolin::kExtendedKey && key <= (ratolin::kExtendedKey | 0xFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ratolin::KeyDecoder decoder;
  FuzzInput in(data, size);
  std::size_t keys = 0;
  for (int key; (key = decoder.next(in)) != ratolin::kKeyClosed;)
    if (!dos_key(key) || ++keys > size / 2) std::abort();
  return 0;
}

// The terminal's answers to the start-up queries, mixed with typed keys and
// noise: what is taken out is only whole answers, the rest stays in order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/tty.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  std::string rest = in;
  ratolin::TermReplies r = ratolin::take_replies(rest);
  // What is left is the input with pieces taken out, never anything new.
  std::size_t j = 0;
  for (std::size_t i = 0; i < in.size() && j < rest.size(); ++i)
    if (in[i] == rest[j]) ++j;
  if (j != rest.size()) std::abort();
  if (r.row < 0 || r.col < 0 || r.sync < -1) std::abort();
  // Without an escape sequence's start nothing is taken.
  if (in.find('\x1b') == std::string::npos && rest != in) std::abort();
  // Taking again finds nothing new in what was left alone.
  std::string again = rest;
  ratolin::take_replies(again);
  if (again.size() > rest.size()) std::abort();
  return 0;
}

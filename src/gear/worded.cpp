#include "gear/worded.hpp"

namespace ratolin {

std::string worded(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(format.size() + 16 * values.size());
  const std::string_view* next = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
    } else if (format[++i] == 's') {
      if (next != values.end()) out += *next++;
    } else {
      out += format[i];  // "%%"
    }
  }
  return out;
}

}  // namespace ratolin

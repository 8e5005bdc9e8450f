#include "platform/dos/flags.hpp"

namespace ratolin {

std::uint8_t novga = 0;
std::uint8_t noczech = 0;
std::uint8_t nowaits = 0;
char progpath[kProgpathSize] = {};
std::uint8_t kritchyba = 0;

void reset_flags() {
  novga = noczech = nowaits = kritchyba = 0;
  progpath[0] = '\0';
}

}  // namespace ratolin

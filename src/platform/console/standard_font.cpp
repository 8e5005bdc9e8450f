#include "platform/console/console.hpp"

namespace ratolin {

// Made by the build from data/cp437.fnt (tools/fnt2inc.py).
const FontPatterns kStandardFont = {
#include "standard_font.inc"
};

}  // namespace ratolin

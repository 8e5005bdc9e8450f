#include "platform/window/tone.hpp"

#include <cmath>

namespace ratolin {

std::vector<std::int16_t> square_wave(const Tone* tones, int count, int rate) {
  std::vector<std::int16_t> out;
  std::uint64_t phase = 0;  // in 1/rate of a period: exact, whatever the frequency
  for (int i = 0; i < count; ++i) {
    auto n = static_cast<std::size_t>(std::llround(static_cast<double>(tones[i].ms) * rate / 1000.0));
    if (tones[i].hz == 0) {
      out.insert(out.end(), n, 0);
      phase = 0;
      continue;
    }
    const auto period = static_cast<std::uint64_t>(rate);
    for (std::size_t k = 0; k < n; ++k) {
      out.push_back(2 * phase < period ? kToneLevel : static_cast<std::int16_t>(-kToneLevel));
      phase = (phase + tones[i].hz) % period;
    }
  }
  return out;
}

}  // namespace ratolin

// The PC speaker's tones as samples: square waves of the exact frequency,
// silence for a pause.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/console.hpp"

namespace ratolin {

inline constexpr int kToneRate = 48000;       // samples a second
inline constexpr std::int16_t kToneLevel = 6000;  // a quarter of full scale, as loud as a speaker

// Mono signed 16-bit samples of the tones one after another, each exactly
// its length; the wave's phase runs on across tones of the same frequency.
std::vector<std::int16_t> square_wave(const Tone* tones, int count, int rate = kToneRate);

}  // namespace ratolin

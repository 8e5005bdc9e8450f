// Tones of the exact frequency and length: through the sound server when one
// answers (PulseAudio's simple API, loaded at the first tone, so the program
// runs without it), else the Linux console's own bell tuned to the tone, else
// one terminal bell for each long tone and none for the short click.
// Every tone blocks for its full length.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.hpp"

namespace ratolin {

class Speaker {
 public:
  using Output = std::function<void(std::string_view)>;  // bytes to the terminal, at once
  Speaker(bool linux_console, Output out);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void play(const Tone* tones, int count);

 private:
  struct Pulse;  // the library's calls and the open stream
  bool connect();
  bool play_on_server(const Tone* tones, int count);
  void disconnect();

  bool linux_console_;
  Output out_;
  enum class Server { untried, connected, absent } server_ = Server::untried;
  std::unique_ptr<Pulse> pulse_;
};

inline constexpr unsigned kSampleRate = 44100;

// The Linux console's bell at hz for ms, rung once.
std::string console_tone(unsigned hz, unsigned ms);
// Whether a terminal bell stands for these tones: not for a click.
bool rings_bell(const Tone* tones, int count);
// A square wave, as the PC speaker makes, of exactly the tones' lengths.
std::vector<std::int16_t> tone_samples(const Tone* tones, int count, unsigned rate);

}  // namespace ratolin

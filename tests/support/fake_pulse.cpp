// A stand-in for PulseAudio's simple API (libpulse-simple.so.0), for the
// speaker's tests: it notes each call in the file $FAKE_PULSE_LOG and lets
// $FAKE_PULSE_WRITES writes succeed (all when unset); after those the server
// has gone away.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int g_writes = 0;

void note(const std::string& line) {
  const char* log = std::getenv("FAKE_PULSE_LOG");
  if (log == nullptr) return;
  if (std::FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

}  // namespace

extern "C" {

void* pa_simple_new(const char*, const char*, int, const char*, const char*, const void* format, const void*,
                    const void*, int*) {
  // The sample format the stream asks for: encoding, rate, channels.
  struct SampleFormat {
    int format;
    unsigned rate;
    unsigned char channels;
  };
  const auto* s = static_cast<const SampleFormat*>(format);
  note("new " + std::to_string(s->format) + " " + std::to_string(s->rate) + " " + std::to_string(s->channels));
  static int stream;
  return &stream;
}

int pa_simple_write(void*, const void*, std::size_t bytes, int* error) {
  const char* allowed = std::getenv("FAKE_PULSE_WRITES");
  if (allowed != nullptr && g_writes >= std::atoi(allowed)) {
    note("write refused");
    if (error != nullptr) *error = 1;
    return -1;
  }
  ++g_writes;
  note("write " + std::to_string(bytes));
  return 0;
}

int pa_simple_drain(void*, int*) { return 0; }

void pa_simple_free(void*) { note("free"); }
}

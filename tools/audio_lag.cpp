// audio_lag FILE PERIOD_FRAMES [RATE]: where a recording of the sound device (raw 16-bit stereo, as
// SDL's disk audio driver writes it) repeats itself. It finds the first sound, takes 1.5 s of it
// from half a second on, and looks for the lag near PERIOD_FRAMES at which that passage comes again
// most alike. Prints "start FRAME lag FRAMES match CORRELATION"; a looping song without a gap
// repeats at exactly its length. Exits with 3 while the recording is too short for that, so a
// script can wait for a driver that is still writing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_system.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: audio_lag FILE PERIOD_FRAMES [RATE]\n");
    return 2;
  }
  std::string raw;
  if (!plat::ReadWholeFile(argv[1], raw)) {
    std::fprintf(stderr, "audio_lag: cannot read %s\n", argv[1]);
    return 2;
  }
  const long period = std::atol(argv[2]);
  const long rate = argc > 3 ? std::atol(argv[3]) : 44100;
  std::vector<float> x(raw.size() / 4);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + 4 * i);
    const auto l = static_cast<std::int16_t>(p[0] | p[1] << 8);
    const auto r = static_cast<std::int16_t>(p[2] | p[3] << 8);
    x[i] = (l + r) / 65536.0f;
  }
  long start = 0;
  while (start < static_cast<long>(x.size()) && std::fabs(x[static_cast<std::size_t>(start)]) < 0.01f) ++start;
  const long from = start + rate / 2;
  const long length = rate * 3 / 2;
  const long search = 2000;
  if (start >= static_cast<long>(x.size()) || from + length + period + search > static_cast<long>(x.size())) {
    std::fprintf(stderr, "audio_lag: the recording is too short (sound from frame %ld of %zu)\n", start, x.size());
    return 3;
  }
  double energy = 0;
  for (long i = 0; i < length; ++i)
    energy += double(x[static_cast<std::size_t>(from + i)]) * x[static_cast<std::size_t>(from + i)];
  long best = period;
  double bestMatch = -2;
  for (long lag = period - search; lag <= period + search; ++lag) {
    double dot = 0, other = 0;
    for (long i = 0; i < length; ++i) {
      const double a = x[static_cast<std::size_t>(from + i)];
      const double b = x[static_cast<std::size_t>(from + i + lag)];
      dot += a * b;
      other += b * b;
    }
    const double match = energy > 0 && other > 0 ? dot / std::sqrt(energy * other) : 0;
    if (match > bestMatch) {
      bestMatch = match;
      best = lag;
    }
  }
  std::printf("start %ld lag %ld match %.4f\n", start, best, bestMatch);
  return 0;
}

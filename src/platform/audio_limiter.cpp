#include "platform/audio_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace plat {

static_assert(PeakLimiter::kGlideFrames * PeakLimiter::kAttackStep >= 1.0f,
              "the glide reaches any gain from 1 inside its frames");

PeakLimiter::PeakLimiter()
    : m_line(2 * static_cast<std::size_t>(kDelayFrames), 0.0f),
      m_need(kDelayFrames, 1.0f),
      m_held(kGlideFrames, 1.0f) {}

void PeakLimiter::Process(float* samples, int frames, int rate) {
  if (frames <= 0) return;
  constexpr std::size_t kDelay = kDelayFrames;
  constexpr std::size_t kHold = kHoldFrames;
  constexpr std::size_t kGlide = kGlideFrames;
  const auto n = static_cast<std::size_t>(frames);
  // The line: the frames still held back, then this block.
  m_line.resize(2 * (kDelay + n));
  m_need.resize(kDelay + n);
  std::copy(samples, samples + 2 * n, m_line.begin() + 2 * kDelay);
  bool quiet = true;
  for (std::size_t i = 0; i < n; ++i) {
    const float peak = std::max(std::fabs(samples[2 * i]), std::fabs(samples[2 * i + 1]));
    const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
    m_need[kDelay + i] = need;
    if (need < 1.0f) quiet = false;
  }
  for (std::size_t i = 0; quiet && i < kDelay; ++i) quiet = m_need[i] == 1.0f;
  for (std::size_t i = 0; quiet && i < kGlide; ++i) quiet = m_held[i] == 1.0f;

  if (quiet) {
    // The usual case: the gain is 1 and stays 1, the frames only wait their turn.
    std::copy(m_line.begin(), m_line.begin() + static_cast<std::ptrdiff_t>(2 * n), samples);
  } else {
    // Held gain: the least any frame up to kHoldFrames ahead needs, recovering after a drop.
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate))));
    m_held.resize(n + kGlide);
    for (std::size_t i = kGlide; i < n + kGlide; ++i) {
      float ahead = m_need[i];
      for (std::size_t k = 1; k <= kHold; ++k) ahead = std::min(ahead, m_need[i + k]);
      float g = m_held[i - 1];
      g += (1.0f - g) * release;
      if (g > 0.9999f) g = 1.0f;
      m_held[i] = std::min(g, ahead);
    }
    // Given out: the gain glides down into each drop instead of stepping.
    for (std::size_t i = 0; i < n; ++i) {
      float g = m_held[i];
      for (std::size_t k = 1; k <= kGlide; ++k) g = std::min(g, m_held[i + k] + static_cast<float>(k) * kAttackStep);
      samples[2 * i] = m_line[2 * i] * g;
      samples[2 * i + 1] = m_line[2 * i + 1] * g;
    }
    std::copy(m_held.begin() + static_cast<std::ptrdiff_t>(n), m_held.end(), m_held.begin());
    m_held.resize(kGlide);
  }
  std::copy(m_line.begin() + static_cast<std::ptrdiff_t>(2 * n), m_line.end(), m_line.begin());
  m_line.resize(2 * kDelay);
  std::copy(m_need.begin() + static_cast<std::ptrdiff_t>(n), m_need.end(), m_need.begin());
  m_need.resize(kDelay);
}

}  // namespace plat

#include "platform/audio_limiter.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// The gain is already down this many frames ahead of a peak (within the block), so a crest above
// the ceiling is scaled as a whole rather than flattened, and it falls at most kAttackStep a frame
// on the way: a full drop takes 32 frames (0.7 ms), short enough for a drum's attack, long enough
// not to click.
constexpr int kLookAhead = 32;
constexpr float kAttackStep = 1.0f / 32.0f;
// It recovers towards 1 with a time constant of 60 ms, slow enough not to bend a bass wave.
constexpr double kReleaseSeconds = 0.06;

}  // namespace

void PeakLimiter::Process(float* samples, int frames, int rate) {
  if (frames <= 0) return;
  float loudest = 0.0f;
  for (int i = 0; i < 2 * frames; ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  if (m_gain == 1.0f && loudest <= kCeiling) return;  // the usual case: nothing to do

  const auto n = static_cast<std::size_t>(frames);
  if (m_need.size() < n) {
    m_need.resize(n);
    m_gains.resize(n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float peak = std::max(std::fabs(samples[2 * i]), std::fabs(samples[2 * i + 1]));
    m_need[i] = peak > kCeiling ? kCeiling / peak : 1.0f;
  }
  // Forward: the least gain the next kLookAhead frames need, and the recovery after a drop.
  const float release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate))));
  float g = m_gain;
  for (std::size_t i = 0; i < n; ++i) {
    float ahead = m_need[i];
    for (std::size_t j = i + 1; j < std::min(n, i + kLookAhead + 1); ++j) ahead = std::min(ahead, m_need[j]);
    g += (1.0f - g) * release;
    if (g > 0.9999f) g = 1.0f;
    g = std::min(g, ahead);
    m_gains[i] = g;
  }
  m_gain = g;
  // Backward: the gain glides down into each drop instead of stepping.
  for (std::size_t i = n - 1; i-- > 0;) m_gains[i] = std::min(m_gains[i], m_gains[i + 1] + kAttackStep);
  for (std::size_t i = 0; i < n; ++i) {
    samples[2 * i] *= m_gains[i];
    samples[2 * i + 1] *= m_gains[i];
  }
}

}  // namespace plat

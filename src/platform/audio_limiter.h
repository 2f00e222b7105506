// The end of the mix: a peak limiter instead of a hard clip. Where the sum of the sources would pass
// the ceiling, the whole stereo frame is turned down just enough, the gain gliding down ahead of the
// peak (within the block) and back up afterwards, so a loud moment is a little quieter rather than
// flattened into a crackle. Below the ceiling the samples pass untouched.
#pragma once
#include <vector>

namespace plat {

class PeakLimiter {
 public:
  // The largest magnitude that leaves the limiter: just under full scale.
  static constexpr float kCeiling = 0.97f;

  // Limits `frames` interleaved stereo frames in place; `rate` sets the release time.
  void Process(float* samples, int frames, int rate);

 private:
  float m_gain = 1.0f;  // where the last block ended
  std::vector<float> m_need, m_gains;
};

}  // namespace plat

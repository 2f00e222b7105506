// The end of the mix: a peak limiter instead of a hard clip. Where the sum of the sources would pass
// the ceiling, the whole stereo frame is turned down just enough, the gain gliding down ahead of the
// peak and back up afterwards, so a loud moment is a little quieter rather than flattened into a
// crackle. Below the ceiling the samples pass untouched.
//
// To see a peak coming whatever block it falls in, the limiter gives out every frame kDelayFrames
// frames after it came in: the gain of a frame is decided once the frames that follow it up to
// that distance are known, across the edges of the device's blocks.
#pragma once
#include <vector>

namespace plat {

class PeakLimiter {
 public:
  // The largest magnitude that leaves the limiter: just under full scale.
  static constexpr float kCeiling = 0.97f;
  // The gain is already down this many frames ahead of a peak, so a crest above the ceiling is
  // scaled as a whole rather than flattened.
  static constexpr int kHoldFrames = 32;
  // On the way down the gain falls at most this much from one frame to the next: a full drop takes
  // 32 frames (0.7 ms), short enough for a drum's attack, long enough not to click.
  static constexpr float kAttackStep = 1.0f / 32.0f;
  static constexpr int kGlideFrames = 32;
  // How late a frame leaves: far enough ahead to hold the gain down and glide into it.
  static constexpr int kDelayFrames = kHoldFrames + kGlideFrames;
  // After a peak the gain recovers towards 1 with this time constant, slow enough not to bend a
  // bass wave: from one frame to the next it rises at most by 1 - exp(-1 / (rate * kReleaseSeconds)).
  static constexpr double kReleaseSeconds = 0.06;

  PeakLimiter();
  // Limits `frames` interleaved stereo frames in place; what comes out is the input delayed by
  // kDelayFrames. `rate` sets the release time.
  void Process(float* samples, int frames, int rate);

 private:
  // The frames not given out yet (kDelayFrames of them between blocks) with this block behind them,
  // and the gain each frame needs to stay under the ceiling.
  std::vector<float> m_line;
  std::vector<float> m_need;
  // The gain held down ahead of peaks and recovering after them, for the line's first frames
  // (kGlideFrames of them between blocks); the glide into each drop is added on the way out.
  std::vector<float> m_held;
};

}  // namespace plat

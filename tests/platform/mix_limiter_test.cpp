// The limiter at the end of the mix, driven through the mixer in device blocks of 1024 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio_mixer.h"

namespace {

constexpr int kBlock = 1024;

// What the limiter is held to, from what is heard. A gain that changes abruptly from one frame to
// the next is heard as a click: the one-frame drop from 1.000 to 0.731 (0.27) was one, and so is a
// glide of a few frames at 0.3 a frame. A drop spread over 20 frames or more (half a millisecond for
// the whole way down) is not: at most 0.05 a frame.
constexpr float kMostFallPerFrame = 0.05f;
// On the way back up the gain must be slower still, or it would bend the waves of low notes within
// one of their periods: at most 0.001 a frame, half the gain back in no less than 500 frames (11 ms).
constexpr float kMostRisePerFrame = 0.001f;
// Full scale: a sample there or beyond is cut by the conversion to 16 bits.
constexpr float kFullScale = 1.0f;
// A limiter turns a peak down to just under full scale, not further: within 1 dB of it.
constexpr float kLeastPeakOut = 0.89f;
// Sound up to 0.97 (0.26 dB under full scale) needs no limiting and passes untouched.
constexpr float kUntouchedLevel = 0.97f;
// The look-ahead delays every sound by less than 5 ms (220 frames), too little to hear against
// the picture, and the gain is untouched until that long before a peak.
constexpr int kMostDelayFrames = 220;

// A steady level of 0.5 on both channels with one frame of 2.0 (twice full scale) at `peakAt`
// frames from the source's start; the gain the limiter puts on a frame is what comes out over what
// went in.
class LevelWithOnePeak final : public plat::AudioSource {
 public:
  explicit LevelWithOnePeak(std::int64_t peakAt) : m_peakAt(peakAt) {}
  void MixInto(float* out, int frames, int) override {
    for (int i = 0; i < frames; ++i, ++m_pos) {
      const float v = m_pos == m_peakAt ? kPeak : kLevel;
      out[2 * i] += v;
      out[2 * i + 1] += v;
    }
  }
  static constexpr float kLevel = 0.5f;
  static constexpr float kPeak = 2.0f;

 private:
  std::int64_t m_peakAt;
  std::int64_t m_pos = 0;
};

std::vector<float> RenderBlocks(int blocks) {
  std::vector<float> out;
  std::vector<float> buf(2 * kBlock);
  for (int b = 0; b < blocks; ++b) {
    plat::AudioRender(buf.data(), kBlock);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  return out;
}

// The gain on each frame of the source, from the frame it comes out at: a block of the source's
// frames rendered from a silent, settled mixer, the source starting on a block edge.
struct GainRun {
  std::vector<float> gain;  // by source frame
  std::vector<float> left;  // what came out, by source frame
};

// The frames the mix comes out late by: where the source, which starts on a block edge after
// silence, is first heard.
std::size_t DelayOf(const std::vector<float>& out) {
  std::size_t f = 0;
  while (2 * f < out.size() && out[2 * f] == 0.0f) ++f;
  return f;
}

GainRun PlayWithPeakAt(std::int64_t peakAt, int blocks) {
  RenderBlocks(60);  // over a second of silence: whatever came before has gone and the gain is 1
  LevelWithOnePeak source(peakAt);
  plat::AudioAddSource(&source);
  const std::vector<float> out = RenderBlocks(blocks);
  plat::AudioRemoveSource(&source);
  GainRun r;
  const std::size_t delay = DelayOf(out);
  EXPECT_LT(delay, static_cast<std::size_t>(kMostDelayFrames));
  for (std::size_t f = delay; 2 * f < out.size(); ++f) {
    const auto at = static_cast<std::int64_t>(f - delay);
    const float in = at == peakAt ? LevelWithOnePeak::kPeak : LevelWithOnePeak::kLevel;
    EXPECT_EQ(out[2 * f], out[2 * f + 1]);
    r.left.push_back(out[2 * f]);
    r.gain.push_back(out[2 * f] / in);
  }
  return r;
}

// A peak anywhere in a block, at its start above all, where the look-ahead once ended at the block's
// edge, is met by the same glide as one in the middle: the gain never moves from one frame to the
// next by a click's step, the peak comes out just under full scale and nothing reaches it, and the
// level around the peak is untouched until shortly before it and again after it.
TEST(MixLimiter, APeakAnywhereInABlockIsMetByTheSameGlide) {
  ASSERT_EQ(plat::AudioRate(), 44100) << "the limits in frames are for 44100 frames a second";
  constexpr float kSlack = 1e-6f;
  const int blocks = 30;  // the gain is back to 1 well inside these 0.7 s

  const GainRun middle = PlayWithPeakAt(kBlock + 512, blocks);
  std::vector<int> offsets;
  for (int p = 0; p <= 40; ++p) offsets.push_back(p);
  for (int p = kBlock - 40; p < kBlock; ++p) offsets.push_back(p);
  for (int p : offsets) {
    SCOPED_TRACE("peak at offset " + std::to_string(p) + " of its block");
    const std::int64_t peakAt = kBlock + p;
    const GainRun run = PlayWithPeakAt(peakAt, blocks);
    const auto peak = static_cast<std::size_t>(peakAt);
    EXPECT_GE(std::fabs(run.left[peak]), kLeastPeakOut) << "the peak";
    for (std::size_t f = 0; f < run.left.size(); ++f) {
      ASSERT_LT(std::fabs(run.left[f]), kFullScale) << "frame " << f << " (peak at " << peak << ")";
    }
    for (std::size_t f = 1; f < run.gain.size(); ++f) {
      const float step = run.gain[f] - run.gain[f - 1];
      ASSERT_GE(step, -kMostFallPerFrame - kSlack) << "frame " << f << " (peak at " << peak << ")";
      ASSERT_LE(step, kMostRisePerFrame + kSlack) << "frame " << f << " (peak at " << peak << ")";
    }
    // Untouched before the glide and after the recovery.
    for (std::size_t f = 0; f + kMostDelayFrames <= peak; ++f) ASSERT_EQ(run.gain[f], 1.0f) << f;
    EXPECT_EQ(run.gain.back(), 1.0f);
    // The same gain around the peak as for the peak in the middle of its block.
    const std::size_t mid = kBlock + 512;
    for (int d = -100; d < 4000; ++d) {
      ASSERT_NEAR(run.gain[peak + static_cast<std::size_t>(d)], middle.gain[mid + static_cast<std::size_t>(d)], 1e-6f)
          << d << " frames from the peak";
    }
  }
}

// Under the ceiling the mix passes bit for bit, only later by the declared delay, whatever the
// sizes of the blocks it is asked for.
TEST(MixLimiter, QuietSoundPassesUntouchedAcrossBlocksOfAnySize) {
  RenderBlocks(60);
  class Ramp final : public plat::AudioSource {
   public:
    void MixInto(float* out, int frames, int) override {
      for (int i = 0; i < frames; ++i, ++pos) {
        out[2 * i] += Value(pos);
        out[2 * i + 1] -= Value(pos);
      }
    }
    static float Value(int n) { return kUntouchedLevel * std::sin(0.01f * static_cast<float>(n)); }
    int pos = 0;
  } source;
  plat::AudioAddSource(&source);
  std::vector<float> out;
  for (int size : {1, 7, 64, 63, 65, 1024, 3, 500, 2048}) {
    std::vector<float> buf(2 * static_cast<std::size_t>(size));
    plat::AudioRender(buf.data(), size);
    out.insert(out.end(), buf.begin(), buf.end());
  }
  plat::AudioRemoveSource(&source);
  const std::size_t frames = out.size() / 2;
  for (std::size_t f = 0; f < frames; ++f) {
    const int at = static_cast<int>(f) - plat::kMixerDelayFrames;
    const float expected = at < 0 ? 0.0f : Ramp::Value(at);
    ASSERT_EQ(out[2 * f], expected) << f;
    ASSERT_EQ(out[2 * f + 1], -expected) << f;
  }
}

}  // namespace

// The limiter at the end of the mix, driven through the mixer in device blocks of 1024 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio_limiter.h"
#include "platform/audio_mixer.h"

namespace {

constexpr int kBlock = 1024;

// A steady level of 0.5 on both channels with one frame of 2.0 (twice the ceiling) at `peakAt`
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

GainRun PlayWithPeakAt(std::int64_t peakAt, int blocks) {
  RenderBlocks(60);  // over a second of silence: whatever came before has gone and the gain is 1
  LevelWithOnePeak source(peakAt);
  plat::AudioAddSource(&source);
  const std::vector<float> out = RenderBlocks(blocks);
  plat::AudioRemoveSource(&source);
  GainRun r;
  for (std::size_t f = plat::kMixerDelayFrames; 2 * f < out.size(); ++f) {
    const auto at = static_cast<std::int64_t>(f) - plat::kMixerDelayFrames;
    const float in = at == peakAt ? LevelWithOnePeak::kPeak : LevelWithOnePeak::kLevel;
    EXPECT_EQ(out[2 * f], out[2 * f + 1]);
    r.left.push_back(out[2 * f]);
    r.gain.push_back(out[2 * f] / in);
  }
  return r;
}

// A peak anywhere in a block, at its start above all, where the look-ahead once ended at the block's
// edge, is met by the same glide as one in the middle: the gain falls at most the declared step a
// frame, rises no faster than the declared release, brings the peak under the ceiling, and is 1
// again for the level around it.
TEST(MixLimiter, APeakAnywhereInABlockIsMetByTheSameGlide) {
  const int rate = plat::AudioRate();
  const float rise = static_cast<float>(1.0 - std::exp(-1.0 / (rate * plat::PeakLimiter::kReleaseSeconds)));
  const float fall = plat::PeakLimiter::kAttackStep;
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
    EXPECT_LE(std::fabs(run.left[peak]), plat::PeakLimiter::kCeiling + kSlack) << "the peak";
    EXPECT_NEAR(run.gain[peak], plat::PeakLimiter::kCeiling / LevelWithOnePeak::kPeak, 1e-4f);
    for (std::size_t f = 1; f < run.gain.size(); ++f) {
      const float step = run.gain[f] - run.gain[f - 1];
      ASSERT_GE(step, -fall - kSlack) << "frame " << f << " (peak at " << peak << ")";
      ASSERT_LE(step, rise + kSlack) << "frame " << f << " (peak at " << peak << ")";
    }
    // Untouched before the glide and after the recovery.
    EXPECT_EQ(run.gain[peak - plat::PeakLimiter::kHoldFrames - plat::PeakLimiter::kGlideFrames - 1], 1.0f);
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
    static float Value(int n) { return plat::PeakLimiter::kCeiling * std::sin(0.01f * static_cast<float>(n)); }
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

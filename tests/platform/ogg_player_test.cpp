// The Ogg player mixed on real files that libvorbis encodes here: files of a higher rate than the
// mixer's keep their pitch (an independent truth: the tone the file was made of, counted in zero
// crossings of what the mixer gave out), and the files it must refuse are refused once, at load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/midi_stream_out.h"
#include "platform/ogg_player.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace ogg_player_test {
namespace {

// Renders `seconds` of the mix in device-sized blocks, after the mixer's delay.
std::vector<float> Render(double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * plat::kMixerRate) * 2);
  std::vector<float> skip(2 * plat::kMixerDelayFrames);
  plat::AudioRender(skip.data(), plat::kMixerDelayFrames);
  const int frames = static_cast<int>(out.size() / 2);
  for (int at = 0; at < frames; at += 1024) plat::AudioRender(out.data() + 2 * at, std::min(1024, frames - at));
  return out;
}

// Zero crossings of the left channel a second, counted with a margin about zero.
double ToneOf(const std::vector<float>& mix) {
  int crossings = 0;
  int side = 0;
  const std::size_t frames = mix.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = mix[2 * i];
    const int now = v > 0.05f ? 1 : v < -0.05f ? -1 : 0;
    if (now != 0 && side != 0 && now != side) ++crossings;
    if (now != 0) side = now;
  }
  return crossings / 2.0 / (static_cast<double>(frames) / plat::kMixerRate);
}

float PeakOf(const std::vector<float>& mix) {
  float p = 0;
  for (float v : mix) p = std::max(p, std::fabs(v));
  return p;
}

class OggPlayerRates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Music another test left ringing would add its own crossings.
    std::vector<float> buf(2 * 1024);
    for (int i = 0; i < 1000 && plat::MidiSynthSounding(); ++i) plat::AudioRender(buf.data(), 1024);
    ASSERT_FALSE(plat::MidiSynthSounding());
    plat::TakeVoxRefusal();
    player = plat::CreateVox();
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override {
    if (player) player->Release();
  }
  TempDir dir;
  plat::IVoxPlayer* player = nullptr;
};

// A looping sine of 1000 Hz at each rate, from the common rates to ones several times the mixer's
// (where one frame of the mix steps over several of the file), is heard at 1000 Hz for its whole
// length and beyond the loop. libvorbis encodes up to 192 kHz: a higher rate is a file encoded at
// 192 kHz whose header says the higher one, its tone lowered to become 1000 Hz at that rate.
TEST_F(OggPlayerRates, EveryRateKeepsItsPitchAcrossTheLoop) {
  for (int rate : {22050, 44100, 48000, 96000, 132300, 192000, 384000, 768000}) {
    SCOPED_TRACE(rate);
    const int encoded = std::min(rate, 192000);
    const std::string name = "tone" + std::to_string(rate) + ".ogg";
    std::string file = EncodeOggVorbis(SineFrames(0.7, 1000.0 * encoded / rate, 0.5f, 2, encoded), 2, encoded);
    ASSERT_FALSE(file.empty()) << "libvorbis encodes nothing at this rate";
    if (encoded != rate) {
      ASSERT_TRUE(SetOggHeaderRate(file, static_cast<std::uint32_t>(rate)));
    }
    dir.Write(name, file);
    ASSERT_TRUE(player->Load(name.c_str()));
    player->SetLoop(plat::kVoxLoopForever);
    player->Play();
    const std::vector<float> mix = Render(2.0);
    EXPECT_NEAR(ToneOf(mix), 1000.0, 10.0);
    EXPECT_NEAR(PeakOf(mix), 0.5f, 0.1f);
    player->Stop();
  }
}

// Played once, a file of four times the mixer's rate lasts its own length and ends in silence.
TEST_F(OggPlayerRates, AHighRateFilePlayedOnceLastsItsLength) {
  dir.Write("once.ogg", EncodeOggVorbis(SineFrames(0.5, 1000.0, 0.5f, 2, 176400), 2, 176400));
  ASSERT_TRUE(player->Load("once.ogg"));
  player->SetLoop(0);
  player->Play();
  const std::vector<float> mix = Render(1.0);
  const std::size_t half = plat::kMixerRate / 2;
  EXPECT_NEAR(ToneOf(std::vector<float>(mix.begin() + 2000, mix.begin() + 2 * (half - 1000))), 1000.0, 12.0);
  EXPECT_EQ(PeakOf(std::vector<float>(mix.begin() + 2 * (half + 1000), mix.end())), 0.0f);
}

// A file whose header claims a rate beyond any sound device's is refused before it is mixed, and
// says so once; a real file of the highest studio rates still plays.
TEST_F(OggPlayerRates, RatesBeyondAnyDeviceAreRefusedAtLoad) {
  const std::string file = EncodeOggVorbis(SineFrames(0.5, 1000.0, 0.5f, 2, 48000), 2, 48000);
  struct Case {
    std::uint32_t rate;
    bool plays;
  };
  for (const Case c : {Case{384000, true}, Case{768000, true}, Case{768001, false}, Case{2147483648u, false},
                       Case{4294967295u, false}}) {
    SCOPED_TRACE(c.rate);
    std::string changed = file;
    ASSERT_TRUE(SetOggHeaderRate(changed, c.rate));
    dir.Write("claims.ogg", changed);
    EXPECT_EQ(player->Load("claims.ogg"), c.plays);
    const plat::VoxRefusalInfo refusal = plat::TakeVoxRefusal();
    if (c.plays) {
      EXPECT_EQ(refusal.reason, plat::VoxRefusal::kNone);
      player->SetLoop(plat::kVoxLoopForever);
      player->Play();
      // Bounded however fast the file runs past: a few blocks of the mix, and the song sounds.
      EXPECT_GT(PeakOf(Render(0.2)), 0.3f);
      player->Stop();
    } else {
      EXPECT_EQ(refusal.reason, plat::VoxRefusal::kRateTooHigh);
      EXPECT_EQ(refusal.rate, static_cast<long>(c.rate));
      EXPECT_EQ(plat::TakeVoxRefusal().reason, plat::VoxRefusal::kNone) << "said once";
    }
  }
}

// A file with valid headers and no sample, asked to loop, is refused at load rather than read
// again and again by the mixer; a file that cannot be opened is no such refusal.
TEST_F(OggPlayerRates, AFileWithoutSamplesIsRefusedAtLoad) {
  const std::string empty = EncodeOggVorbis({}, 2, 44100);
  ASSERT_FALSE(empty.empty());
  dir.Write("empty.ogg", empty);
  player->SetLoop(plat::kVoxLoopForever);
  ASSERT_FALSE(player->Load("empty.ogg"));
  EXPECT_EQ(plat::TakeVoxRefusal().reason, plat::VoxRefusal::kNoSamples);
  player->Play();
  EXPECT_EQ(PeakOf(Render(0.1)), 0.0f);
  EXPECT_FALSE(player->Load("missing.ogg"));
  EXPECT_EQ(plat::TakeVoxRefusal().reason, plat::VoxRefusal::kNone);
  // The player goes on to the next song as before.
  dir.Write("tone.ogg", EncodeOggVorbis(SineFrames(0.3, 1000.0, 0.5f, 2, 44100), 2, 44100));
  ASSERT_TRUE(player->Load("tone.ogg"));
  player->Play();
  EXPECT_NEAR(ToneOf(Render(0.25)), 1000.0, 10.0);
}

// A song of one sample, looped, is that sample for as long as it plays, however fast its rate makes
// the mix run through it: the sample is what the song played once gives first, and the mix gives it
// at every frame. The song is held whole from its load on, so its loop reads the file no more: the
// file, emptied once loaded, would otherwise end the song at its first pass.
TEST_F(OggPlayerRates, AOneSampleSongLoopsWithoutReadingItsFileAgain) {
  for (std::uint32_t rate : {44100u, 768000u}) {
    SCOPED_TRACE(rate);
    std::string file = EncodeOggVorbis({0.5f, -0.25f}, 2, 44100);
    ASSERT_FALSE(file.empty());
    if (rate != 44100) {
      ASSERT_TRUE(SetOggHeaderRate(file, rate));
    }
    dir.Write("blip.ogg", file);
    ASSERT_TRUE(player->Load("blip.ogg"));
    player->SetLoop(0);
    player->Play();
    const std::vector<float> once = Render(0.1);
    const float left = once[0];
    const float right = once[1];
    ASSERT_GT(std::fabs(left - right), 0.1f) << "a sample of two channels that tell each other apart";
    EXPECT_EQ(PeakOf(std::vector<float>(once.begin() + 2, once.end())), 0.0f) << "played once: one frame";

    ASSERT_TRUE(player->Load("blip.ogg"));
    player->SetLoop(plat::kVoxLoopForever);
    player->Play();
    std::filesystem::resize_file(dir.Path() + "/blip.ogg", 0);
    const std::vector<float> looped = Render(1.0);
    int wrong = 0;
    for (std::size_t i = 0; i < looped.size(); i += 2) {
      if (looped[i] != left || looped[i + 1] != right) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "of " << looped.size() / 2 << " frames";
    player->Stop();
  }
}

}  // namespace
}  // namespace ogg_player_test

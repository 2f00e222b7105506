// End to end through SDL's disk audio driver: a system sound, a MIDI song and an Ogg song played
// by the program's own sound and music code reach the device in that order. The driver writes what
// the device plays to a file in real time, or slower on a busy machine; each phase is found by the
// file's size when it began, and lasts until the device has written its length of sound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

#include "midi_fixture.h"
#include "platform/audio_mixer.h"
#include "platform/midi_stream_out.h"
#include "shell/bgm.h"
#include "shell/sound.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "wave_fixture.h"

namespace {

long FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Waits until the device has written `ms` milliseconds of sound (16-bit stereo at 44100 Hz) after
// byte `from` of its file; returns the file's size then.
long WaitForSound(const std::string& file, long from, long ms) {
  const long bytes = 44100 * 4 * ms / 1000;
  EXPECT_TRUE(WaitUntil([&] { return FileSize(file) >= from + bytes; }))
      << "the device wrote " << FileSize(file) - from << " of " << bytes << " bytes";
  return FileSize(file);
}

// Peak of the 16-bit stereo samples between two byte offsets.
double Peak(const std::string& raw, long from, long to) {
  double peak = 0;
  for (long i = std::max(0L, from) & ~3L; i + 1 < to && i + 1 < static_cast<long>(raw.size()); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]) |
                                             static_cast<unsigned char>(raw[static_cast<std::size_t>(i) + 1]) << 8);
    peak = std::max(peak, std::fabs(v / 32768.0));
  }
  return peak;
}

// The disk driver for one test: the tests after it in the same process open the dummy driver again
// (its file goes with the test's folder).
struct DiskAudioDriver {
  explicit DiskAudioDriver(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    plat::AudioClose();  // a device tried earlier in this process (under the dummy driver) is tried again
  }
  ~DiskAudioDriver() {
    plat::AudioClose();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

TEST(SoundDiskE2E, SystemSoundThenMidiThenOggReachTheDevice) {
  TempDir dir;
  StartFreshReport();
  const std::string out = dir.Path() + "/device.raw";
  const DiskAudioDriver disk(out);

  std::vector<std::string> names;
  for (int i = 0; i <= 16; ++i) names.push_back("se" + std::to_string(i) + ".wav");
  dir.Write("se3.wav", PcmWave(1, 22050, 8, Square8(4410, 100)));  // 0.2 s
  dir.Write("bgm/song.mid", DenseSong(64, 24));
  dir.Write("bgm/tone.ogg", EncodeOggVorbis(SineFrames(1.0, 440.0, 0.5f, 2, 44100), 2, 44100));

  BuildSoundTables(names, {"none.wav"});
  ASSERT_TRUE(SoundStartUp(nullptr, 10));
  // Debian's SDL has the disk driver built in: a start without a device here is a fault, not a moot test.
  if (!plat::AudioHasDevice()) {
    SoundRelease();
    FAIL() << "the sound started without a device: SDL's disk audio driver did not open";
  }
  const long soundAt = WaitForSound(out, 0, 300);  // silence first
  SoundPlay(&SoundSlots[3], 0);
  WaitForSound(out, soundAt, 500);

  BGMENTRY ogg[kBgmSlots];
  BGMENTRY mid[kBgmSlots];
  for (int i = 0; i < kBgmSlots; ++i) {
    ogg[i] = BgmOggTable[i];
    mid[i] = BgmMidiTable[i];
  }
  cBgm bgm;
  bgm.Init(1, ogg, mid, kBgmSlots);
  const long midiAt = FileSize(out);
  bgm.SetTrack(4, "bgm\\song.mid", 100);
  ASSERT_EQ(bgm.Play(0, 4, 1, 0, 1), 1);
  WaitForSound(out, midiAt, 800);
  const long oggAt = FileSize(out);
  bgm.SetTrack(0, "bgm\\tone.ogg", 100);
  ASSERT_EQ(bgm.Play(0, 0, 1, 0, 1), 1);
  WaitForSound(out, oggAt, 800);
  const long stopAt = FileSize(out);
  bgm.Stop();
  WaitForSound(out, stopAt, 700);
  bgm.Release();
  SoundRelease();
  plat::AudioClose();

  std::ifstream in(out, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  // One device buffer (1024 frames, 4096 bytes) may lie between a call and its first samples.
  const long slack = 3 * 4096;
  EXPECT_EQ(Peak(raw, 0, soundAt), 0.0) << "silence before the first sound";
  EXPECT_GT(Peak(raw, soundAt, midiAt), 0.5) << "the system sound";
  EXPECT_TRUE(MidiSynthHasSoundFont());
  EXPECT_GT(Peak(raw, midiAt + slack, oggAt), 0.02) << "the MIDI song";
  EXPECT_GT(Peak(raw, oggAt + slack, stopAt), 0.3) << "the Ogg song";
  EXPECT_LT(Peak(raw, stopAt + 2 * slack + 4096 * 8, static_cast<long>(raw.size())), 0.05) << "silence after stop";
}

}  // namespace

#include "platform/ogg_player.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/file_system.h"

namespace plat {
namespace {

// The reason of the last refused Load, for the thread that loads (the music manager's).
VoxRefusalInfo& Refusal() {
  thread_local VoxRefusalInfo refusal;
  return refusal;
}

// A song of at most this many frames is decoded whole once and looped from memory (512 KB of
// frames). Streamed, every pass of its loop takes a seek back to the start of the file, a bisection
// of its pages and the decoding of the first packets again: a song of one sample would cost that
// for every frame the device plays, and a device at 44.1 kHz playing a file that claims 768 kHz
// would want seventeen of them a frame. Above this length, a pass costs one seek for at least
// 65,536 frames decoded (1.5 s at 44.1 kHz, 85 ms at 768 kHz), like the seeks any long song takes.
constexpr std::size_t kHeldFrames = 65536;

class VoxPlayer final : public IVoxPlayer, public AudioSource {
 public:
  VoxPlayer() { AudioAddSource(this); }

  bool Load(const char* fileName) override {
    {
      std::lock_guard<std::recursive_mutex> g(AudioLock());
      Close();
    }
    Refusal() = {};
    // Closed, the player is no longer mixed, so the file is opened and tried without the mixer's
    // lock: a long file that has to be read to its end holds up the device no longer than it
    // holds up this thread.
    std::FILE* f = OpenFile(fileName ? fileName : "", "rb");
    if (!f) return false;
    if (ov_open_callbacks(f, &m_file, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) {
      std::fclose(f);
      return false;
    }
    vorbis_info* info = ov_info(&m_file, -1);
    bool usable = info && info->rate > 0 && info->channels >= 1;
    // A chained file has a header for each link, and any link may be the one at a strange rate.
    const long links = ov_streams(&m_file);
    for (long i = 0; usable && i < links; ++i) {
      const vorbis_info* link = ov_info(&m_file, static_cast<int>(i));
      if (!link || link->rate <= 0 || link->channels < 1) {
        usable = false;
      } else if (link->rate > kVoxHighestRate) {
        Refusal() = {VoxRefusal::kRateTooHigh, link->rate};
        usable = false;
      }
    }
    if (!usable) {
      ov_clear(&m_file);
      return false;
    }
    m_rate = info->rate;
    m_open = true;
    Rewind();
    // The start of the song is decoded now. A file without any sample is refused here, once,
    // rather than found empty by the mixer on every pass of its loop; a song that ends within
    // kHeldFrames is kept whole (below).
    long n = 0;
    while (Frames() <= kHeldFrames) {
      n = ReadPacket();
      if (n < 0 && n != OV_HOLE) m_ended = true;
      if (n <= 0 && n != OV_HOLE) break;
    }
    if (Frames() == 0) {
      Refusal() = {VoxRefusal::kNoSamples, 0};
      ov_clear(&m_file);
      m_open = false;
      m_buffer.clear();
      return false;
    }
    if (n == 0) {
      // The whole song is decoded: its loop is played from memory, and the file is not read again.
      m_song.swap(m_buffer);
      m_held = true;
      Rewind();
    }
    return true;
  }

  void Play() override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    if (m_open) m_playing = true;
  }

  void Stop() override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_playing = false;
    if (m_open) Rewind();
  }

  void Close() override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    // The next file starts at full volume unless it is given its own.
    m_volume = 1.0f;
    m_playing = false;
    if (m_open) ov_clear(&m_file);
    m_open = false;
    m_held = false;
    m_buffer.clear();
    std::vector<float>().swap(m_song);
  }

  void SetLoop(std::int32_t count) override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_loops = std::max<std::int32_t>(0, count);
    m_loopsLeft = m_loops;
  }

  void SetVolume(float factor) override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_volume = std::clamp(factor, 0.0f, 1.0f);
  }

  void Release() override {
    AudioRemoveSource(this);
    Close();
    delete this;
  }

  void MixInto(float* out, int frames, int rate) override {
    if (!m_playing || rate <= 0) return;
    const double step = static_cast<double>(m_rate) / rate;
    for (int i = 0; i < frames; ++i) {
      std::size_t index = static_cast<std::size_t>(m_pos);
      while (index + 1 >= Frames() && !m_ended) Decode();
      if (index >= Frames()) {
        // The last sample has been played.
        m_playing = false;
        Rewind();
        return;
      }
      const float t = static_cast<float>(m_pos - static_cast<double>(index));
      const std::size_t next = std::min(index + 1, Frames() - 1);
      for (int c = 0; c < 2; ++c) {
        const float a = m_buffer[2 * index + static_cast<std::size_t>(c)];
        const float b = m_buffer[2 * next + static_cast<std::size_t>(c)];
        out[2 * i + c] += (a + (b - a) * t) * m_volume;
      }
      m_pos += step;
    }
    // Drop what has been played, keeping the frame the next interpolation starts from. A file of a
    // higher rate than the device's steps more than one frame at a time, so the position may lie
    // past the frames decoded so far: then all of them are dropped, and the position keeps how far
    // past it lies.
    const std::size_t played = std::min(static_cast<std::size_t>(m_pos), Frames());
    if (played > 8192) {
      m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(2 * played));
      m_pos -= static_cast<double>(played);
    }
  }

 private:
  std::size_t Frames() const { return m_buffer.size() / 2; }

  void Rewind() {
    m_buffer.clear();
    m_pos = 0;
    m_ended = false;
    m_loopsLeft = m_loops;
    m_passFrames = 0;
    m_songAt = 0;
    if (!m_held) ov_pcm_seek(&m_file, 0);
  }

  bool MoreLoops() const { return m_loops == kVoxLoopForever || m_loopsLeft > 0; }
  void CountLoop() {
    if (m_loops != kVoxLoopForever) --m_loopsLeft;
  }

  // Appends the next stretch of the song as stereo frames; at its end goes back to its start while
  // loops are left, so the samples of the next pass follow the last ones directly. A streamed pass
  // that gave no frame ends the song: looping it again would give none either, without end.
  void Decode() {
    if (m_held) {
      Repeat();
      return;
    }
    const long n = ReadPacket();
    if (n == OV_HOLE || n > 0) return;
    if (n == 0 && MoreLoops() && m_passFrames > 0 && ov_pcm_seek(&m_file, 0) == 0) {
      CountLoop();
      m_passFrames = 0;
      return;
    }
    m_ended = true;
  }

  // A song held in memory: up to 4096 frames of it, over as many of its passes as that takes, so
  // that however short the song is, a frame of the mix costs no more than a frame of a long one.
  void Repeat() {
    const std::size_t songFrames = m_song.size() / 2;
    std::size_t room = 4096;
    while (room > 0) {
      if (m_songAt == songFrames) {
        if (!MoreLoops()) {
          m_ended = true;
          return;
        }
        CountLoop();
        m_songAt = 0;
      }
      const std::size_t n = std::min(room, songFrames - m_songAt);
      const auto from = m_song.begin() + static_cast<std::ptrdiff_t>(2 * m_songAt);
      m_buffer.insert(m_buffer.end(), from, from + static_cast<std::ptrdiff_t>(2 * n));
      m_songAt += n;
      room -= n;
    }
  }

  // Decodes the next packet of the file into m_buffer as stereo frames; ov_read_float's result.
  long ReadPacket() {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&m_file, &pcm, 4096, &section);
    if (n <= 0) return n;
    vorbis_info* info = ov_info(&m_file, section);
    const int channels = info ? info->channels : 1;
    const std::size_t at = m_buffer.size();
    m_buffer.resize(at + 2 * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
      m_buffer[at + 2 * static_cast<std::size_t>(i)] = pcm[0][i];
      m_buffer[at + 2 * static_cast<std::size_t>(i) + 1] = channels >= 2 ? pcm[1][i] : pcm[0][i];
    }
    m_passFrames += static_cast<std::uint64_t>(n);
    return n;
  }

  OggVorbis_File m_file{};
  bool m_open = false;
  bool m_playing = false;
  bool m_ended = false;
  long m_rate = 44100;
  std::int32_t m_loops = 0;
  std::int32_t m_loopsLeft = 0;
  std::uint64_t m_passFrames = 0;  // frames decoded since the file was last begun
  float m_volume = 1.0f;
  std::vector<float> m_buffer;  // decoded stereo frames not yet played
  bool m_held = false;          // the whole song is in m_song, and the file is not read again
  std::vector<float> m_song;    // its stereo frames, when held
  std::size_t m_songAt = 0;     // the next frame of m_song to append to m_buffer
  double m_pos = 0;             // in frames of m_buffer
};

}  // namespace

namespace {
IVoxPlayer* (*voxFactory)() = nullptr;
bool voxMissing = false;
}  // namespace

void SetVoxFactoryForTests(IVoxPlayer* (*factory)()) { voxFactory = factory; }
void SetVoxLibraryMissingForTests(bool missing) { voxMissing = missing; }
bool VoxLibraryMissingForTests() { return voxMissing; }

VoxRefusalInfo TakeVoxRefusal() {
  const VoxRefusalInfo r = Refusal();
  Refusal() = {};
  return r;
}

IVoxPlayer* CreateVox() {
  if (voxFactory) return voxFactory();
  AudioOpen();
  return new (std::nothrow) VoxPlayer;
}

}  // namespace plat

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

class VoxPlayer final : public IVoxPlayer, public AudioSource {
 public:
  VoxPlayer() { AudioAddSource(this); }

  bool Load(const char* fileName) override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    Close();
    std::FILE* f = OpenFile(fileName ? fileName : "", "rb");
    if (!f) return false;
    if (ov_open_callbacks(f, &m_file, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) {
      std::fclose(f);
      return false;
    }
    vorbis_info* info = ov_info(&m_file, -1);
    if (!info || info->rate <= 0 || info->channels < 1) {
      ov_clear(&m_file);
      return false;
    }
    m_open = true;
    m_rate = info->rate;
    Rewind();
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
    m_buffer.clear();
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
    // Drop what has been played, keeping the frame the next interpolation starts from.
    const std::size_t played = static_cast<std::size_t>(m_pos);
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
    ov_pcm_seek(&m_file, 0);
  }

  // Appends the next decoded packet as stereo frames; at the end of the file goes back to its start
  // while loops are left, so the samples of the next pass follow the last ones directly.
  void Decode() {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&m_file, &pcm, 4096, &section);
    if (n == OV_HOLE) return;
    if (n <= 0) {
      const bool more = m_loops == kVoxLoopForever || m_loopsLeft > 0;
      if (n == 0 && more && ov_pcm_seek(&m_file, 0) == 0) {
        if (m_loops != kVoxLoopForever) --m_loopsLeft;
        return;
      }
      m_ended = true;
      return;
    }
    vorbis_info* info = ov_info(&m_file, section);
    const int channels = info ? info->channels : 1;
    const std::size_t at = m_buffer.size();
    m_buffer.resize(at + 2 * static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
      m_buffer[at + 2 * static_cast<std::size_t>(i)] = pcm[0][i];
      m_buffer[at + 2 * static_cast<std::size_t>(i) + 1] = channels >= 2 ? pcm[1][i] : pcm[0][i];
    }
  }

  OggVorbis_File m_file{};
  bool m_open = false;
  bool m_playing = false;
  bool m_ended = false;
  long m_rate = 44100;
  std::int32_t m_loops = 0;
  std::int32_t m_loopsLeft = 0;
  float m_volume = 1.0f;
  std::vector<float> m_buffer;  // decoded stereo frames not yet played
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

IVoxPlayer* CreateVox() {
  if (voxFactory) return voxFactory();
  AudioOpen();
  return new (std::nothrow) VoxPlayer;
}

}  // namespace plat

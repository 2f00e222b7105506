/*
 * Plays sound effects by making each secondary buffer a voice that the audio mixer pulls samples
 * from. DirectSoundCreate opens the device and hands out the object that makes the buffers. A
 * secondary buffer takes its bytes from one shared budget, is filled through Lock, and is
 * resampled and added to the output by MixInto while it plays. Duplicates hold the same
 * SampleMemory, whose bytes return to the budget when its last holder is gone. Calls that change
 * the playing state take AudioLock, since MixInto reads and moves the same fields.
 */
#include "platform/direct_sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio_mixer.h"

namespace plat {
namespace {

std::atomic<std::uint64_t> soundBytesInUse{0};
std::atomic<std::uint64_t> soundMemoryForTests{0};

// Takes `bytes` of the sound memory; false when they do not fit in what is left.
bool TakeSoundMemory(std::uint64_t bytes) {
  std::uint64_t used = soundBytesInUse.load();
  do {
    const std::uint64_t size = SoundMemorySize();
    // A smaller size set for tests can leave used above it; checking that first keeps size - used
    // from wrapping. With size 100 and used 60, a request for 50 fails because only 40 are left.
    if (used > size || bytes > size - used) return false;
  } while (!soundBytesInUse.compare_exchange_weak(used, used + bytes));
  return true;
}

struct SampleMemory {
  SampleMemory() = default;
  // Copying is barred because a copy's destructor would give the same bytes back twice.
  SampleMemory(const SampleMemory&) = delete;
  SampleMemory& operator=(const SampleMemory&) = delete;
  ~SampleMemory() { soundBytesInUse -= taken; }
  std::vector<std::uint8_t> bytes;
  WAVEFORMATEX format{};
  std::uint64_t taken = 0;  // of the sound memory, given back with the samples
};

// One voice: shares the sample memory with its duplicates, has its own playing state.
class SoundBuffer final : public IDirectSoundBuffer, public AudioSource {
 public:
  SoundBuffer(std::shared_ptr<SampleMemory> memory, bool primary) : m_memory(std::move(memory)), m_primary(primary) {
    // A voice is registered from its creation to its Release; until Play, MixInto returns at once.
    if (!m_primary) AudioAddSource(this);
  }

  HRESULT SetFormat(const WAVEFORMATEX* format) override {
    if (!format) return DSERR_INVALIDPARAM;
    // The device keeps its own format; the primary buffer's format only decides what the old
    // hardware would have mixed to, and our mixer mixes at the device's quality.
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_memory->format = *format;
    return DS_OK;
  }

  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
               DWORD flags) override {
    const DWORD size = static_cast<DWORD>(m_memory->bytes.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
      offset = 0;
      bytes = size;
    }
    if (m_primary || !part1 || !bytes1 || offset > size || bytes > size) return DSERR_INVALIDPARAM;
    // A range past the end wraps to the start: with size 1000, offset 900 and bytes 300, part1
    // gets 100 bytes and part2 the first 200.
    const DWORD first = std::min(bytes, size - offset);
    *part1 = m_memory->bytes.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = bytes > first ? m_memory->bytes.data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    return DS_OK;
  }

  // Lock hands out pointers into the samples themselves, so there is nothing to copy back.
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DS_OK; }

  // Play leaves m_pos alone, so a stopped voice resumes where it was.
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    if (m_primary) return DS_OK;
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_looping = (flags & DSBPLAY_LOOPING) != 0;
    m_playing = true;
    return DS_OK;
  }

  HRESULT Stop() override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_playing = false;
    return DS_OK;
  }

  HRESULT SetCurrentPosition(DWORD position) override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    // The primary's format starts as zeros, so 1 replaces a zero block size to avoid dividing by
    // it. A position inside a frame rounds down: byte 10 with 4-byte frames is frame 2.
    const WORD align = std::max<WORD>(1, m_memory->format.nBlockAlign);
    const std::uint64_t frame = std::min<std::uint64_t>(position / align, Frames());
    m_pos = frame << 32;
    return DS_OK;
  }

  HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    const DWORD bytes = static_cast<DWORD>((m_pos >> 32) * std::max<WORD>(1, m_memory->format.nBlockAlign));
    if (play) *play = bytes;
    if (write) *write = bytes;
    return DS_OK;
  }

  HRESULT SetVolume(LONG volume) override {
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    m_volume = volume;
    m_gain = DirectSoundGain(volume);
    return DS_OK;
  }

  HRESULT GetVolume(LONG* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    *volume = m_volume;
    return DS_OK;
  }

  ULONG Release() override {
    // Each duplicate is its own object; the sample memory lives while any of them does.
    if (!m_primary) AudioRemoveSource(this);
    // There is no reference count: the first Release ends the object, which is why a voice leaves
    // the mixer before this.
    delete this;
    return 0;
  }

  std::shared_ptr<SampleMemory> Memory() const { return m_memory; }

  void MixInto(float* out, int frames, int rate) override {
    if (!m_playing) return;
    const WAVEFORMATEX& f = m_memory->format;
    const std::uint64_t count = Frames();
    if (count == 0 || f.nSamplesPerSec == 0 || rate <= 0) {
      m_playing = false;
      return;
    }
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives
    // 0x80000000, half a frame, so every second output lies midway between two source frames.
    const std::uint64_t step = (static_cast<std::uint64_t>(f.nSamplesPerSec) << 32) / static_cast<std::uint64_t>(rate);
    const float gain = m_gain;
    for (int i = 0; i < frames; ++i) {
      std::uint64_t index = m_pos >> 32;
      if (index >= count) {
        if (!m_looping) {
          m_playing = false;
          m_pos = 0;
          return;
        }
        // Subtracting the length instead of zeroing keeps the fraction: position 100.5 in 100
        // frames goes on at 0.5, so the loop keeps its timing.
        m_pos -= count << 32;
        index = m_pos >> 32;
      }
      const float t = static_cast<float>(m_pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
      std::uint64_t nextIndex = index + 1;
      // At the last frame a loop blends towards frame 0, while a one-shot holds the last frame
      // instead of reading past the end.
      if (nextIndex >= count) nextIndex = m_looping ? 0 : index;
      float l0, r0, l1, r1;
      Frame(index, l0, r0);
      Frame(nextIndex, l1, r1);
      out[2 * i] += (l0 + (l1 - l0) * t) * gain;
      out[2 * i + 1] += (r0 + (r1 - r0) * t) * gain;
      m_pos += step;
    }
  }

 private:
  std::uint64_t Frames() const {
    const WORD align = m_memory->format.nBlockAlign;
    return align ? m_memory->bytes.size() / align : 0;
  }

  float Sample(const std::uint8_t* p) const {
    // 8-bit samples are unsigned around 128 and 16-bit ones signed, low byte first; both map to
    // -1.0 up to just under 1.0.
    if (m_memory->format.wBitsPerSample == 8) return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8))) * (1.0f / 32768.0f);
  }

  void Frame(std::uint64_t index, float& l, float& r) const {
    const WAVEFORMATEX& f = m_memory->format;
    const std::uint8_t* p = m_memory->bytes.data() + index * f.nBlockAlign;
    l = Sample(p);
    r = f.nChannels >= 2 ? Sample(p + f.wBitsPerSample / 8) : l;
  }

  std::shared_ptr<SampleMemory> m_memory;
  bool m_primary;
  bool m_playing = false;
  bool m_looping = false;
  std::uint64_t m_pos = 0;  // frame position, 32.32 fixed point
  LONG m_volume = 0;
  float m_gain = 1.0f;
};

class DirectSound final : public IDirectSound {
 public:
  HRESULT SetCooperativeLevel(HWND, DWORD level) override {
    return level == DSSCL_NORMAL || level == DSSCL_PRIORITY || level == 3 || level == 4 ? DS_OK : DSERR_INVALIDPARAM;
  }

  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, LPDIRECTSOUNDBUFFER* out, void*) override {
    if (!desc || !out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    auto memory = std::make_shared<SampleMemory>();
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      *out = new (std::nothrow) SoundBuffer(memory, true);
      return *out ? DS_OK : DSERR_OUTOFMEMORY;
    }
    const WAVEFORMATEX* f = desc->lpwfxFormat;
    if (!f || desc->dwBufferBytes == 0) return DSERR_INVALIDPARAM;
    // The mixer reads PCM of 8 or 16 bits with one or two channels, as the hardware buffers did.
    if (f->wFormatTag != WAVE_FORMAT_PCM || (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) || f->nChannels < 1 ||
        f->nChannels > 2 || f->nSamplesPerSec < 100 || f->nSamplesPerSec > 200000 ||
        f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8) {
      return DSERR_BADFORMAT;
    }
    memory->format = *f;
    if (!TakeSoundMemory(desc->dwBufferBytes)) return DSERR_OUTOFMEMORY;
    // Set only once the bytes are taken, so that on a later failure the SampleMemory destructor
    // gives back exactly these.
    memory->taken = desc->dwBufferBytes;
    try {
      // Silence is 0x80 in 8-bit samples, because Sample subtracts 128, and 0 in 16-bit ones.
      memory->bytes.assign(desc->dwBufferBytes, f->wBitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    *out = new (std::nothrow) SoundBuffer(memory, false);
    return *out ? DS_OK : DSERR_OUTOFMEMORY;
  }

  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* out) override {
    if (!original || !out) return DSERR_INVALIDPARAM;
    // The cast relies on the original being a SoundBuffer. The duplicate starts stopped, at
    // position 0 and full volume, whatever the original's state.
    auto* source = static_cast<SoundBuffer*>(original);
    *out = new (std::nothrow) SoundBuffer(source->Memory(), false);
    return *out ? DS_OK : DSERR_OUTOFMEMORY;
  }

  ULONG Release() override {
    delete this;
    return 0;
  }
};

}  // namespace

std::uint64_t SoundMemoryInUse() { return soundBytesInUse.load(); }
std::uint64_t SoundMemorySize() {
  const std::uint64_t forTests = soundMemoryForTests.load();
  return forTests ? forTests : kSoundMemoryBytes;
}
void SetSoundMemoryForTests(std::uint64_t bytes) { soundMemoryForTests = bytes; }

float DirectSoundGain(LONG volume) {
  if (volume <= DSBVOLUME_MIN) return 0.0f;
  if (volume >= 0) return 1.0f;
  // Hundredths of a decibel become an amplitude factor: -2000 is 20 dB down and gives 10^-1 = 0.1.
  return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

HRESULT DirectSoundCreate(const void*, LPDIRECTSOUND* out, void*) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  // No device that could be opened is no DirectSound; the dummy driver's silence is a device.
  AudioOpen();
  if (AudioOpenFailed()) return DSERR_NODRIVER;
  *out = new (std::nothrow) DirectSound;
  return *out ? DS_OK : DSERR_OUTOFMEMORY;
}

}  // namespace plat

// The DirectSound the sound effects are written against: a sound object, a primary buffer whose
// format is only remembered, and static secondary buffers that become voices of our mixer. Volumes
// are in hundredths of a decibel (-10000 silent .. 0 full); a wave's own rate, width and channel
// count are converted to the device's while mixing.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace plat {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

constexpr WORD WAVE_FORMAT_PCM = 1;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

class IDirectSoundBuffer {
 public:
  virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT GetVolume(LONG* volume) = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

class IDirectSound {
 public:
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD level) = 0;
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, LPDIRECTSOUNDBUFFER* out, void* outer) = 0;
  // The duplicate shares the original's sample memory and has its own position, volume and state.
  virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* out) = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectSound() = default;
};
using LPDIRECTSOUND = IDirectSound*;

// Opens the audio device on first use. DSERR_NODRIVER when no sound device can be opened. Under
// SDL's dummy driver it succeeds: the buffers then play into a mixer that nobody hears, so tests and
// a person who chose no sound run the same program.
HRESULT DirectSoundCreate(const void* guid, LPDIRECTSOUND* out, void* outer);

// The sample memory of every sound buffer together, as a sound card holds its buffers within its
// memory: a duplicate shares its original's and takes none of its own. CreateSoundBuffer answers
// DSERR_OUTOFMEMORY for a buffer that does not fit in what is left. A project's sound effects take
// a few megabytes, and this is close to an hour of sound at CD quality.
constexpr std::uint64_t kSoundMemoryBytes = 512ull * 1024 * 1024;
// Bytes the sound buffers hold now, and the size of their memory.
std::uint64_t SoundMemoryInUse();
std::uint64_t SoundMemorySize();
// Tests: another size for that memory (0 restores kSoundMemoryBytes).
void SetSoundMemoryForTests(std::uint64_t bytes);

// Linear gain of a volume in hundredths of a decibel: 10^(v/2000), 0 at -10000.
float DirectSoundGain(LONG volume);

}  // namespace plat

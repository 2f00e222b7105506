// The Ogg Vorbis player objects that the music manager makes with CreateVox and drives through
// their operations, in this order: open a file, play, stop, close (before every open), set the loop
// count (2147483647 loops for ever, 0 plays once), set the volume factor, release. Decoding is
// streamed with libvorbisfile inside the mixer, and a loop joins the end to the start without a gap.
#pragma once
#include <cstdint>

namespace plat {

class IVoxPlayer {
 public:
  virtual bool Load(const char* fileName) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual void SetLoop(std::int32_t count) = 0;
  virtual void SetVolume(float factor) = 0;
  virtual void Release() = 0;

 protected:
  ~IVoxPlayer() = default;
};

constexpr std::int32_t kVoxLoopForever = 2147483647;

// The highest sample rate a file may have. Each frame the device plays takes the decoding of
// rate / device rate frames of the file, so the rate bounds the work of every mix; real songs use
// 44.1 or 48 kHz, and studio files at most 192 or 384 kHz.
constexpr long kVoxHighestRate = 768000;

// Why the last Load on this thread refused a file that is a readable Ogg Vorbis file: a link of it
// at a rate above kVoxHighestRate, or no sample in the whole file (a looping song of nothing would
// have the mixer read it again and again without end). kNone after any other outcome.
enum class VoxRefusal { kNone, kRateTooHigh, kNoSamples };
struct VoxRefusalInfo {
  VoxRefusal reason = VoxRefusal::kNone;
  long rate = 0;  // the refused rate
};
// Takes the reason (and clears it), so that each refusal is seen once.
VoxRefusalInfo TakeVoxRefusal();

// Null when no player can be made.
IVoxPlayer* CreateVox();

// Tests: CreateVox gives the factory's players instead (null restores the real ones), and
// "Vox.dll" can be made to be missing.
void SetVoxFactoryForTests(IVoxPlayer* (*factory)());
void SetVoxLibraryMissingForTests(bool missing);
bool VoxLibraryMissingForTests();

}  // namespace plat

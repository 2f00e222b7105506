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

// Null when no player can be made.
IVoxPlayer* CreateVox();

// Tests: CreateVox gives the factory's players instead (null restores the real ones), and
// "Vox.dll" can be made to be missing.
void SetVoxFactoryForTests(IVoxPlayer* (*factory)());
void SetVoxLibraryMissingForTests(bool missing);
bool VoxLibraryMissingForTests();

}  // namespace plat

// Sound effects: PCM wave files in DirectSound buffers, one slot per sound of the sound table.
// Slots 0..16 are the project's system sounds, slot 16 + n is entry n of the sound database.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/direct_sound.h"

struct SOUNDDEF {
  char szFileName[260];
  int nCount;   // playback buffers of the slot
  int nVolume;  // hundredths of a decibel, -10000..0
};

struct SOUNDSLOT {
  char szFileName[260];
  plat::LPDIRECTSOUNDBUFFER* lpBuffer;  // nCount buffers: 0 holds the sound, the rest share it
  int nCount;
  int nNext;  // the buffer the next SoundPlay uses
};

struct WAVEDATA {
  plat::WAVEFORMATEX wfx;
  std::string data;  // the sample bytes
};

extern std::vector<SOUNDSLOT> SoundSlots;
extern std::vector<SOUNDDEF> SoundDefs;

bool DS_Init(plat::HWND hwnd, int sampleRate, int bits, int channels);
int SoundLoadAll(std::vector<SOUNDSLOT>* slots, std::vector<SOUNDDEF>* defs, int volume);
bool SoundCreate(SOUNDSLOT* slot, const char* fileName, int count, int volume);
bool SoundCreateBuffer(plat::LPDIRECTSOUNDBUFFER* out, const char* fileName);
bool SoundDuplicate(plat::LPDIRECTSOUNDBUFFER* out, plat::LPDIRECTSOUNDBUFFER source);
void SoundPlay(SOUNDSLOT* slot, plat::DWORD flags);
int SoundSetVolume(SOUNDSLOT* slot, int index, int volume, int relative);
int SoundGetVolume(SOUNDSLOT* slot, int index);
void SoundFree(SOUNDSLOT* slot);
void SoundRelease();
bool ReadWav(const char* fileName, WAVEDATA* wave);
void FreeWav(WAVEDATA* wave);

// True while a DirectSound object exists (tests and the start-up look at it).
bool SoundIsReady();

// The volume of the user's sound level (Option.dat's 0..10; anything else is kept inside that range).
int SoundVolumeForLevel(int level);

// Sound numbers are 16-bit: no command reaches an entry of the sound database past 32767, so the
// tables end there, however many entries a file holds.
constexpr std::size_t kSoundEntries = 32768;

// Start-up: fills both tables from the 17 system-sound names of the system data and the file names of
// the sound database's entries (entry 0 has no slot; entries from kSoundEntries on have none either),
// each with one buffer and volume 0.
void BuildSoundTables(const std::vector<std::string>& systemSoundNames, const std::vector<std::string>& databaseFiles);
// Start-up: opens DirectSound and loads every slot at the user's sound level. False when DirectSound
// cannot be made, as without a sound device (the start-up then says so and ends).
bool SoundStartUp(plat::HWND hwnd, int soundLevel);

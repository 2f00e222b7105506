// The music manager: five music slots, each with an Ogg entry and a MIDI entry, played on a channel
// through the Ogg player library (cVox), the external GGS4 library (cGgs4) or the own MIDI stream
// players (cMidiList). Ogg and MIDI never sound together. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/module_loader.h"
#include "platform/ogg_player.h"
#include "shell/ggs4.h"
#include "shell/midi_stream.h"

struct BGMENTRY {
  char szFileName[260];
  int nVolume;  // percent; 100 or more is full volume
};

constexpr int kBgmSlots = 5;
// The slots' entries: title, world map and story menu, challenge select, option, stage.
extern BGMENTRY BgmOggTable[kBgmSlots];
extern BGMENTRY BgmMidiTable[kBgmSlots];

class cVox {
 public:
  using CreateVoxFn = plat::IVoxPlayer* (*)();
  int Init();
  int Create(int n);
  int Play(int channel, BGMENTRY* entry, int loop, int volume);
  void Stop();
  void SetVolume(int channel, float factor);
  void Release();

  plat::IVoxPlayer** m_lpPlayers = nullptr;
  int m_nCount = 0;
  int m_nCurrent = -1;
  plat::HMODULE m_hModule = nullptr;
  CreateVoxFn m_lpCreateVox = nullptr;

 private:
  // After a failed load: the report line of a file the player refuses (a rate too high, no samples).
  void ReportRefusal(const char* fileName);
  std::vector<std::string> m_Refused;  // the files named so, each once
};

class cMidiList {
 public:
  int Play(int channel, BGMENTRY* entry, int loop);
  void Stop(int pause);
  void DestroyAll();

  std::vector<cMidiStream*> m_Players;
};

class cBgm {
 public:
  cBgm() = default;
  ~cBgm();
  cBgm(const cBgm&) = delete;
  cBgm& operator=(const cBgm&) = delete;

  int Init(int channels, BGMENTRY* oggTable, BGMENTRY* midiTable, int slots);
  int CreateChannels(int n);
  int SetTrack(int slot, const char* fileName, int volume);
  int Play(int channel, int slot, int loop, int pause, int force);
  void Stop();
  int Release();

  int m_bInit = 0;
  cVox m_Vox;
  BGMENTRY* m_lpOggTable = nullptr;
  int m_bGgs4 = 0;
  cGgs4 m_Ggs4;
  cMidiList m_MidiList;
  BGMENTRY* m_lpMidiTable = nullptr;
  int m_nCurrent = -1;
  std::vector<std::int32_t> m_SlotKinds;      // 0 undecided, 1 Ogg, 2 MIDI
  std::vector<std::int32_t> m_ChannelStates;  // 0 silent, 1 Ogg playing, 2 MIDI playing

 private:
  void StopMidi(int pause);
  int PlayMidi(int channel, int slot, int loop);
  int m_nSlotCount = 0;
};

extern cBgm Bgm;

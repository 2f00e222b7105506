/*
 * Plays music slots from Ogg or MIDI files and keeps the two kinds from sounding together. Init
 * picks the MIDI side once: the GGS4 library if it starts, else the own stream players. SetTrack
 * puts a file name into the Ogg or MIDI table by its extension and notes the slot's kind; Play
 * reads that kind, starts the matching side and then stops the other. Init has to come first:
 * without it CreateChannels, SetTrack and Play return 1 and do nothing.
 */
#include "shell/bgm.h"

#include <cstring>
#include <new>

#include "platform/win_types.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "shell/path_helpers.h"

// The index is the slot number, and the same index in BgmMidiTable is the same slot's MIDI
// version. SetTrack overwrites these names and volumes.
BGMENTRY BgmOggTable[kBgmSlots] = {{"bgm\\Title.ogg", 0},
                                   {"bgm\\WorldMap.ogg", 0},
                                   {"bgm\\Challenge.ogg", 0},
                                   {"bgm\\Option.ogg", 0},
                                   {"bgm\\Stage.ogg", 0}};
BGMENTRY BgmMidiTable[kBgmSlots] = {{"bgm\\Title.mid", 0},
                                    {"bgm\\WorldMap.mid", 0},
                                    {"bgm\\Challenge.mid", 0},
                                    {"bgm\\Option.mid", 0},
                                    {"bgm\\Stage.mid", 0}};

namespace {

// A name longer than the field is cut to 259 bytes; strncpy writes no NUL in that case, so the
// last byte is set by hand.
void SetEntry(BGMENTRY& e, const char* name, int volume) {
  std::strncpy(e.szFileName, name, sizeof e.szFileName - 1);
  e.szFileName[sizeof e.szFileName - 1] = '\0';
  e.nVolume = volume;
}

}  // namespace

// --- cVox -----------------------------------------------------------------------------------------

int cVox::Init() {
  m_hModule = plat::LoadLibraryA("Vox.dll");
  m_lpCreateVox = reinterpret_cast<CreateVoxFn>(plat::GetProcAddress(m_hModule, "CreateVox"));
  if (!m_lpCreateVox) {
    ErrBox("oggの初期化に失敗！");
    return 0;
  }
  return 1;
}

// Replaces the whole set of players with n new ones, one for each channel.
int cVox::Create(int n) {
  // Players of an earlier Create are released rather than lost.
  if (m_lpPlayers) {
    for (int i = 0; i < m_nCount; ++i) {
      if (m_lpPlayers[i]) m_lpPlayers[i]->Release();
    }
    delete[] m_lpPlayers;
    m_lpPlayers = nullptr;
  }
  m_nCount = 0;
  // Without the library there are no players: every later call finds none and does nothing.
  if (!m_lpCreateVox || n <= 0) return 0;
  // The trailing () sets the pointers to null, so if a later CreateVox fails, the clean-up loops
  // can tell which entries were filled.
  m_lpPlayers = new (std::nothrow) plat::IVoxPlayer*[static_cast<std::size_t>(n)]();
  if (!m_lpPlayers) {
    MemoryErrorExit();
    return 0;
  }
  // Set before the loop so that Release also reaches the players of a half-finished set.
  m_nCount = n;
  for (int i = 0; i < n; ++i) {
    m_lpPlayers[i] = m_lpCreateVox();
    if (!m_lpPlayers[i]) {
      MemoryErrorExit();
      return 0;
    }
  }
  return 1;
}

// An empty entry returns before Stop and leaves the current song alone; past that point the old
// song is stopped even if the channel or the file then turns out unusable.
int cVox::Play(int channel, BGMENTRY* entry, int loop, int volume) {
  if (!entry || !entry->szFileName[0]) return 0;
  Stop();
  if (channel < 0 || channel >= m_nCount || !m_lpPlayers || !m_lpPlayers[channel]) return 0;
  plat::IVoxPlayer* p = m_lpPlayers[channel];
  p->Close();
  if (!p->Load(entry->szFileName)) {
    m_nCurrent = -1;
    ReportRefusal(entry->szFileName);
    return 0;
  }
  // Percent to factor: 80 becomes 0.8.
  if (volume < 100) p->SetVolume(static_cast<float>(volume * 0.01));
  p->SetLoop(loop ? plat::kVoxLoopForever : 0);
  p->Play();
  m_nCurrent = channel;
  return 1;
}

// Says why a load was refused. A failure without a recorded refusal (kNone) stays silent, so a
// slot that has just a MIDI file causes no report.
void cVox::ReportRefusal(const char* fileName) {
  const plat::VoxRefusalInfo refusal = plat::TakeVoxRefusal();
  if (refusal.reason == plat::VoxRefusal::kNone) return;
  // A song is asked for again each time its scene comes back: its file is named once.
  for (const std::string& name : m_Refused) {
    if (name == fileName) return;
  }
  m_Refused.emplace_back(fileName);
  if (refusal.reason == plat::VoxRefusal::kRateTooHigh) {
    ReportPrintf("「%s」のサンプリング周波数（%ld Hz）が %ld Hz を超えているため、再生しません！", fileName,
                 refusal.rate, plat::kVoxHighestRate);
  } else {
    ReportPrintf("「%s」には音のデータがないため、再生しません！", fileName);
  }
}

void cVox::Stop() {
  if (m_nCurrent >= 0 && m_nCurrent < m_nCount && m_lpPlayers && m_lpPlayers[m_nCurrent])
    m_lpPlayers[m_nCurrent]->Stop();
  m_nCurrent = -1;
}

void cVox::SetVolume(int channel, float factor) {
  if (channel >= 0 && channel < m_nCount && m_lpPlayers && m_lpPlayers[channel])
    m_lpPlayers[channel]->SetVolume(factor);
}

// The players came from the library's CreateVox, so they are released before the library is
// unloaded.
void cVox::Release() {
  if (m_lpPlayers) {
    for (int i = 0; i < m_nCount; ++i) {
      if (m_lpPlayers[i]) m_lpPlayers[i]->Release();
      m_lpPlayers[i] = nullptr;
    }
    delete[] m_lpPlayers;
    m_lpPlayers = nullptr;
  }
  m_nCount = 0;
  m_nCurrent = -1;
  plat::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_lpCreateVox = nullptr;
}

// --- cMidiList ------------------------------------------------------------------------------------

void cMidiList::Stop(int pause) {
  for (cMidiStream* p : m_Players) {
    if (p) p->Stop(pause);
  }
}

void cMidiList::DestroyAll() {
  for (cMidiStream*& p : m_Players) {
    delete p;
    p = nullptr;
  }
}

// The previous streams are destroyed before the new file is looked at, so a failed call leaves no
// MIDI playing here. The entry must not be null, and its volume is not used.
int cMidiList::Play(int channel, BGMENTRY* entry, int loop) {
  Stop(1);
  DestroyAll();
  char ext[plat::MAX_PATH] = {};
  GetExtension(ext, entry->szFileName);
  // The comparison is case-sensitive; SetTrack has already turned "MID" into "mid" in the names it
  // stores.
  if (std::strcmp(ext, "mid") != 0) return 0;
  cMidiStream*& slot = VecAt(m_Players, channel);
  slot = new (std::nothrow) cMidiStream(entry->szFileName);
  if (!slot) {
    MemoryErrorExit();
    return 0;
  }
  // A stream without an image stays in the list and is deleted by the next DestroyAll.
  if (!slot->m_pImage) return 0;
  slot->Restart(loop);
  return 1;
}

// --- cBgm -----------------------------------------------------------------------------------------

cBgm::~cBgm() { Release(); }

// The result tells about the Ogg library alone; after 0 the manager is still usable for MIDI.
// m_bInit and m_bGgs4 are set before CreateChannels because it reads both.
int cBgm::Init(int channels, BGMENTRY* oggTable, BGMENTRY* midiTable, int slots) {
  m_bInit = 1;
  if (m_Ggs4.Init()) {
    m_bGgs4 = 1;
  } else {
    m_bGgs4 = 0;
    m_MidiList.DestroyAll();
    m_MidiList.m_Players.clear();
  }
  // Without the Ogg library the manager still sets up its channels and tables, so MIDI music plays
  // and the Ogg side simply finds no player.
  const int voxReady = m_Vox.Init();
  CreateChannels(channels);
  m_lpOggTable = oggTable;
  m_lpMidiTable = midiTable;
  m_nSlotCount = slots;
  // Kind 0 makes Play try the Ogg entry first and then the MIDI entry, so the tables' default
  // names work without a SetTrack.
  m_SlotKinds.assign(static_cast<std::size_t>(slots > 0 ? slots : 0), 0);
  return voxReady ? 1 : 0;
}

int cBgm::CreateChannels(int n) {
  if (!m_bInit) return 1;
  if (!m_bGgs4) m_MidiList.m_Players.resize(static_cast<std::size_t>(n), nullptr);
  m_Vox.Create(n);
  m_ChannelStates.assign(static_cast<std::size_t>(n), 0);
  return 1;
}

// Returns 1 when the extension decides the kind, 0 when it stays undecided. "a.ogg" changes the
// Ogg entry alone and "a.mid" the MIDI entry alone; the slot's other entry keeps its old name,
// which Play skips because of the kind.
int cBgm::SetTrack(int slot, const char* fileName, int volume) {
  if (!m_bInit) return 1;
  if (!m_lpOggTable || !m_lpMidiTable || slot < 0 || slot >= m_nSlotCount) {
    VecAt(m_SlotKinds, slot);  // reports the bad slot
    return 0;
  }
  BGMENTRY& ogg = m_lpOggTable[slot];
  BGMENTRY& midi = m_lpMidiTable[slot];
  std::int32_t& kind = m_SlotKinds[static_cast<std::size_t>(slot)];
  char ext[plat::MAX_PATH] = {};
  if (!GetExtension(ext, fileName)) {
    SetEntry(ogg, "", 0);
    SetEntry(midi, "", 0);
    kind = 0;
    return 0;
  }
  if (std::strcmp(ext, "mid") == 0 || std::strcmp(ext, "MID") == 0) {
    char name[plat::MAX_PATH];
    ChangeExtension(name, fileName, "mid");  // empty for a name too long for a path: no file
    SetEntry(midi, name, volume);
    kind = 2;
    return 1;
  }
  if (std::strcmp(ext, "ogg") == 0 || std::strcmp(ext, "OGG") == 0) {
    SetEntry(ogg, fileName, volume);
    kind = 1;
    return 1;
  }
  // Any other extension, mixed case such as "Ogg" included, goes into both tables, and Play finds
  // out by trying.
  SetEntry(ogg, fileName, volume);
  SetEntry(midi, fileName, volume);
  kind = 0;
  return 0;
}

void cBgm::StopMidi(int pause) {
  if (m_bGgs4) {
    m_Ggs4.Stop(pause);
  } else {
    m_MidiList.Stop(pause);
  }
}

// The slot must already be checked, as Play does. The entry's volume takes effect through GGS4
// alone.
int cBgm::PlayMidi(int channel, int slot, int loop) {
  BGMENTRY& e = m_lpMidiTable[slot];
  if (m_bGgs4) return m_Ggs4.Play(channel, e.szFileName, loop, e.nVolume);
  return m_MidiList.Play(channel, &e, loop);
}

// Asking for the current slot again leaves the song running, so a scene can repeat its request
// freely; force restarts it.
int cBgm::Play(int channel, int slot, int loop, int pause, int force) {
  if (!m_bInit) return 1;
  if (slot == m_nCurrent && !force) return 1;
  m_nCurrent = slot;
  if (!m_lpOggTable || !m_lpMidiTable || slot < 0 || slot >= m_nSlotCount) {
    VecAt(m_SlotKinds, slot);  // reports the bad slot
    m_nCurrent = -1;
    return 0;
  }
  const int kind = m_SlotKinds[static_cast<std::size_t>(slot)];
  BGMENTRY& ogg = m_lpOggTable[slot];
  if (kind == 1 || kind == 0) {
    if (m_Vox.Play(channel, &ogg, loop, ogg.nVolume)) {
      VecAt(m_ChannelStates, channel) = 1;
      // A slot known to be Ogg stops MIDI with 0; an undecided one passes on the caller's pause
      // value.
      StopMidi(kind == 1 ? 0 : pause);
      return 1;
    }
  }
  if (kind == 2 || kind == 0) {
    if (PlayMidi(channel, slot, loop)) {
      VecAt(m_ChannelStates, channel) = 2;
      m_Vox.Stop();
      return 1;
    }
  }
  // Neither side could start: both are silenced, and the current slot is forgotten so that the
  // next request for it tries again.
  VecAt(m_ChannelStates, channel) = 0;
  m_nCurrent = -1;
  m_Vox.Stop();
  StopMidi(0);
  return 0;
}

void cBgm::Stop() {
  if (!m_bInit) return;
  StopMidi(0);
  m_Vox.Stop();
}

// A second call finds m_bInit cleared and returns 0, so an explicit Release followed by the
// destructor does the work once. m_bGgs4 is cleared after it has chosen which MIDI side to take
// down.
int cBgm::Release() {
  if (!m_bInit) return 0;
  m_Vox.Release();
  if (m_bGgs4) {
    UnloadGgs4();
  } else {
    m_MidiList.DestroyAll();
    m_MidiList.m_Players.clear();
  }
  m_bGgs4 = 0;
  m_bInit = 0;
  return 1;
}

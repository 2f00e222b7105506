/*
 * Loads PCM wave files into DirectSound buffers, plays them, sets their volumes and frees them.
 * BuildSoundTables fills the two tables; SoundStartUp then opens the device with DS_Init and
 * passes the tables to SoundLoadAll. CreateSlot gets a slot's first buffer from a file, through
 * SoundCreateBuffer and ReadWav, or from another slot's buffer, and duplicates it for the rest.
 * The shared state is one module record: while its lpDS is null there is no sound, so creating
 * reports success without making anything, and playing and freeing do nothing. SoundRelease frees
 * the slots, then the device.
 */
#include "shell/sound.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "platform/file_system.h"
#include "shell/guarded_access.h"
#include "shell/log.h"


namespace {

struct SoundModule {
  plat::LPDIRECTSOUND lpDS = nullptr;
  plat::LPDIRECTSOUNDBUFFER lpPrimary = nullptr;
  plat::HWND hwnd = nullptr;
  std::vector<SOUNDSLOT>* slots = nullptr;
  std::vector<SOUNDDEF>* defs = nullptr;
};

// The record is made on the first call, and later calls get the same one.
SoundModule& Module() {
  static SoundModule m;
  return m;
}

// Reads four bytes, lowest first: 24 08 00 00 (hex) gives 2084. The cast through unsigned char
// keeps a byte of 80 hex or more from spreading its sign over the higher bits. The caller makes
// sure that at + 4 lies within the string.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

struct Chunk {
  std::size_t body = 0;  // offset of the chunk's bytes
  // The size the chunk header claims. FindChunk does not check it for the chunk it returns, so
  // ReadWav compares it with the file.
  std::uint32_t size = 0;
};

// Looks for a chunk by id between `from` and `end`, stepping over each chunk and its pad byte.
bool FindChunk(const std::string& b, std::size_t from, std::size_t end, const char* id, Chunk& out) {
  std::size_t at = from;
  while (at + 8 <= end) {
    const std::uint32_t size = Le32(b, at + 4);
    if (std::memcmp(b.data() + at, id, 4) == 0) {
      out.body = at + 8;
      out.size = size;
      return true;
    }
    // Chunks start on even offsets: a size of 5 moves on by 8 + 5 + 1 = 14 bytes. The sum is
    // 64-bit so that a huge claimed size cannot wrap round and send the search backwards.
    const std::uint64_t next = static_cast<std::uint64_t>(at) + 8 + size + (size & 1);
    if (next > end) return false;
    at = static_cast<std::size_t>(next);
  }
  return false;
}

const int kVolumeTable[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};

// Copies at most 259 bytes, which leaves room for the NUL in the 260-byte name fields; a null
// source gives an empty name.
void CopyName(char* dst, const char* src) {
  const std::size_t n = src ? strnlen(src, 259) : 0;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

}  // namespace

bool SoundIsReady() { return Module().lpDS != nullptr; }

bool DS_Init(plat::HWND hwnd, int sampleRate, int bits, int channels) {
  SoundModule& m = Module();
  if (plat::DirectSoundCreate(nullptr, &m.lpDS, nullptr) != plat::DS_OK) {
    m.lpDS = nullptr;
    LogPuts("DIRECTSOUNDCREATE_ERR!");
    return false;
  }
  // The priority level is what lets SetFormat below change the primary buffer's format.
  if (m.lpDS->SetCooperativeLevel(hwnd, plat::DSSCL_PRIORITY) != plat::DS_OK) {
    LogPuts("SETCOOPERATIVELEVEL_ERR!");
    return false;
  }
  plat::DSBUFFERDESC desc{};
  desc.dwSize = 36;
  desc.dwFlags = plat::DSBCAPS_PRIMARYBUFFER | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLVOLUME;
  if (m.lpDS->CreateSoundBuffer(&desc, &m.lpPrimary, nullptr) != plat::DS_OK) {
    m.lpPrimary = nullptr;
    LogPuts("CREATESOUNDBUFFER_ERR!");
    return false;
  }
  plat::WAVEFORMATEX wfx{};
  wfx.wFormatTag = plat::WAVE_FORMAT_PCM;
  wfx.nChannels = static_cast<plat::WORD>(channels);
  wfx.nSamplesPerSec = static_cast<plat::DWORD>(sampleRate);
  // Bytes per sample frame: 8-bit mono gives 8 / 8 * 1 = 1, so 22050 Hz needs 22050 bytes a
  // second; 16-bit stereo gives 4.
  wfx.nBlockAlign = static_cast<plat::WORD>(bits / 8 * channels);
  wfx.nAvgBytesPerSec = static_cast<plat::DWORD>(sampleRate) * wfx.nBlockAlign;
  wfx.wBitsPerSample = static_cast<plat::WORD>(bits);
  wfx.cbSize = 18;
  m.lpPrimary->SetFormat(&wfx);
  m.hwnd = hwnd;
  // SoundLoadAll sets these; until then SoundRelease has no slots to free.
  m.slots = nullptr;
  m.defs = nullptr;
  return true;
}

bool ReadWav(const char* fileName, WAVEDATA* wave) {
  std::string b;
  if (!plat::ReadWholeFile(fileName, b)) return false;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    ReportErr("%s の読み込みに失敗しました…\n不正なファイルです。", fileName);
    return false;
  }
  // The RIFF chunk may claim more than the file holds; nothing past the file is ever read.
  const std::size_t riffEnd = static_cast<std::size_t>(std::min<std::uint64_t>(8ull + Le32(b, 4), b.size()));
  Chunk fmt;
  if (!FindChunk(b, 12, riffEnd, "fmt ", fmt)) return false;
  // The chunk is copied over a WAVEFORMATEX, so one larger than that struct is refused, as is one
  // that runs past the file.
  if (fmt.size > sizeof(plat::WAVEFORMATEX) || fmt.body + fmt.size > b.size()) {
    ReportErr(
        "%s "
        "の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n本ソフトではPCM形式のみ再生できます"
        "。",
        fileName);
    return false;
  }
  // A plain PCM format chunk has 16 bytes and stops before cbSize; clearing first leaves that
  // field 0.
  std::memset(&wave->wfx, 0, sizeof(wave->wfx));
  std::memcpy(&wave->wfx, b.data() + fmt.body, fmt.size);
  if (wave->wfx.wFormatTag != plat::WAVE_FORMAT_PCM) {
    ReportErr("%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。", fileName);
    return false;
  }
  const std::size_t afterFmt = fmt.body + fmt.size + (fmt.size & 1);
  Chunk data;
  if (!FindChunk(b, afterFmt, riffEnd, "data", data)) return false;
  // A data chunk that claims more than the file holds keeps the bytes that are there.
  const std::size_t have = std::min<std::size_t>(data.size, b.size() - data.body);
  if (have == 0) return false;
  // The samples stay where the file was read, moved to its start: a large wave is never held twice.
  b.resize(data.body + have);
  b.erase(0, data.body);
  wave->data = std::move(b);
  return true;
}

void FreeWav(WAVEDATA* wave) {
  // Clearing alone may keep the memory reserved, so shrink_to_fit asks for its return.
  wave->data.clear();
  wave->data.shrink_to_fit();
}

bool SoundCreateBuffer(plat::LPDIRECTSOUNDBUFFER* out, const char* fileName) {
  SoundModule& m = Module();
  // Without a device this counts as success and leaves *out as it was.
  if (!m.lpDS) return true;
  WAVEDATA wave{};
  if (!ReadWav(fileName, &wave)) {
    ReportErr("%s の読み込みに失敗しました！", fileName);
    return false;
  }
  plat::DSBUFFERDESC desc{};
  desc.dwSize = 36;
  desc.dwFlags = plat::DSBCAPS_STATIC | plat::DSBCAPS_CTRLFREQUENCY | plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLVOLUME |
                 plat::DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = static_cast<plat::DWORD>(wave.data.size());
  desc.lpwfxFormat = &wave.wfx;
  const plat::HRESULT hr = m.lpDS->CreateSoundBuffer(&desc, out, nullptr);
  if (hr != plat::DS_OK) {
    *out = nullptr;
    LogPrintf("%s生成失敗！", fileName);
    if (hr == plat::DSERR_OUTOFMEMORY) {
      ReportPrintf("「%s」は効果音のメモリ（%d MB）に収まらないため、鳴らしません！", fileName,
                   static_cast<int>(plat::SoundMemorySize() >> 20));
    }
    return false;
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  plat::DWORD n1 = 0;
  plat::DWORD n2 = 0;
  // The whole buffer is locked from offset 0, so the first part covers it and the second needs no
  // copy.
  if ((*out)->Lock(0, 0, &p1, &n1, &p2, &n2, plat::DSBLOCK_ENTIREBUFFER) == plat::DS_OK) {
    std::memcpy(p1, wave.data.data(), std::min<std::size_t>(n1, wave.data.size()));
    (*out)->Unlock(p1, n1, p2, n2);
  }
  FreeWav(&wave);
  return true;
}

bool SoundDuplicate(plat::LPDIRECTSOUNDBUFFER* out, plat::LPDIRECTSOUNDBUFFER source) {
  SoundModule& m = Module();
  if (!m.lpDS) return true;
  if (m.lpDS->DuplicateSoundBuffer(source, out) != plat::DS_OK) {
    *out = nullptr;
    return false;
  }
  return true;
}

namespace {

// Loads a slot: its first buffer made by `first`, the others duplicates of it.
template <class MakeFirst>
bool CreateSlot(SOUNDSLOT* slot, const char* fileName, int count, int volume, MakeFirst first) {
  // Forgets what the slot held without releasing it, so a loaded slot needs SoundFree first. The
  // file name must not point into the slot itself, as it is still read below.
  std::memset(slot, 0, sizeof(*slot));
  if (count < 1) {
    LogPrintf("%sのメモリ確保失敗！", fileName);
    return false;
  }
  slot->lpBuffer = new (std::nothrow) plat::LPDIRECTSOUNDBUFFER[static_cast<std::size_t>(count)]();
  if (!slot->lpBuffer) {
    LogPrintf("%sのメモリ確保失敗！", fileName);
    return false;
  }
  // On failure the array stays with nCount 0: the slot is silent, a later SoundLoadAll passes over
  // it, and SoundFree still deletes the array.
  if (!first(&slot->lpBuffer[0])) return false;
  for (int i = 1; i < count; ++i) {
    if (!SoundDuplicate(&slot->lpBuffer[i], slot->lpBuffer[0])) {
      LogPrintf("%sのメモリ共用バッファの生成失敗！", fileName);
      // Nothing made so far stays behind: the slot plays nothing rather than half its buffers.
      for (int j = i - 1; j >= 0; --j) {
        if (slot->lpBuffer[j]) slot->lpBuffer[j]->Release();
        slot->lpBuffer[j] = nullptr;
      }
      return false;
    }
  }
  // Set only once every buffer exists, and before the volumes, because SoundSetVolume refuses an
  // index at or beyond nCount.
  slot->nCount = count;
  CopyName(slot->szFileName, fileName);
  if (volume != 0) {
    for (int j = 0; j < count; ++j) SoundSetVolume(slot, j, volume, 0);
  }
  return true;
}

}  // namespace

bool SoundCreate(SOUNDSLOT* slot, const char* fileName, int count, int volume) {
  if (!Module().lpDS) return true;
  return CreateSlot(slot, fileName, count, volume,
                    [&](plat::LPDIRECTSOUNDBUFFER* out) { return SoundCreateBuffer(out, fileName); });
}

int SoundLoadAll(std::vector<SOUNDSLOT>* slots, std::vector<SOUNDDEF>* defs, int volume) {
  SoundModule& m = Module();
  m.slots = slots;
  m.defs = defs;
  // One buffer per file: slots that name a file another slot holds (in any spelling that leads to
  // it) play duplicates of that slot's buffer, which share its samples, as a slot's own buffers do;
  // a file that could not be loaded is not read, nor reported, again.
  std::map<std::string, int> files;  // the file on disk -> the slot holding it, or -1 when it failed
  auto holds = [&](int i) {
    const SOUNDSLOT& s = (*slots)[static_cast<std::size_t>(i)];
    return s.lpBuffer != nullptr && s.nCount >= 1 && s.lpBuffer[0] != nullptr;
  };
  // Slots that are already loaded are entered first, so a repeated call duplicates their buffers
  // instead of reading the files again.
  for (int i = 0; i < static_cast<int>(slots->size()); ++i) {
    if (holds(i)) files.emplace(plat::ResolvePath((*slots)[static_cast<std::size_t>(i)].szFileName), i);
  }
  for (int i = 0; i < static_cast<int>(slots->size()); ++i) {
    SOUNDSLOT& slot = (*slots)[static_cast<std::size_t>(i)];
    if (slot.lpBuffer) continue;
    const SOUNDDEF& def = VecAt(*defs, i);
    // A volume other than 0 overrides every definition: level 5 gives -500 for all the slots
    // loaded here, while level 10 gives 0 and leaves each its own nVolume.
    const int v = volume != 0 ? volume : def.nVolume;
    if (!m.lpDS) {
      SoundCreate(&slot, def.szFileName, def.nCount, v);
      continue;
    }
    const std::string file = plat::ResolvePath(def.szFileName);
    const auto known = files.find(file);
    if (known == files.end()) {
      SoundCreate(&slot, def.szFileName, def.nCount, v);
      // If slots 3 and 7 name one file, slot 3 reads it and is entered here, and slot 7 duplicates
      // its buffer 0. Had slot 3 failed, the -1 would leave slot 7 empty.
      files.emplace(file, holds(i) ? i : -1);
    } else if (known->second >= 0) {
      plat::LPDIRECTSOUNDBUFFER source = (*slots)[static_cast<std::size_t>(known->second)].lpBuffer[0];
      CreateSlot(&slot, def.szFileName, def.nCount, v,
                 [&](plat::LPDIRECTSOUNDBUFFER* out) { return SoundDuplicate(out, source); });
    }
  }
  return 1;
}

// Takes the slot's buffers in turn, so repeats can overlap: with nCount 3 the order is 0, 1, 2, 0.
// Once all are in use, the next play cuts off the one started longest ago; with one buffer, each
// play restarts the sound.
void SoundPlay(SOUNDSLOT* slot, plat::DWORD flags) {
  if (!Module().lpDS || !slot->lpBuffer || slot->nCount < 1) return;
  if (slot->nNext < 0 || slot->nNext >= slot->nCount) slot->nNext = 0;
  plat::LPDIRECTSOUNDBUFFER b = slot->lpBuffer[slot->nNext];
  if (!b) return;
  b->Stop();
  b->SetCurrentPosition(0);
  b->Play(0, 0, flags);
  ++slot->nNext;
  if (slot->nNext >= slot->nCount) slot->nNext = 0;
}

// A result of 0 means either full volume or that there is no such buffer.
int SoundGetVolume(SOUNDSLOT* slot, int index) {
  if (!Module().lpDS || !slot->lpBuffer || index < 0 || index >= slot->nCount || !slot->lpBuffer[index]) return 0;
  plat::LONG v = 0;
  slot->lpBuffer[index]->GetVolume(&v);
  return v;
}

int SoundSetVolume(SOUNDSLOT* slot, int index, int volume, int relative) {
  if (!Module().lpDS || !slot->lpBuffer || index < 0 || index >= slot->nCount || !slot->lpBuffer[index]) return 0;
  // Relative changes add to the current volume before the clamp: -9800 with -500 gives -10300,
  // which is set and returned as -10000.
  if (relative == 1) volume += SoundGetVolume(slot, index);
  volume = std::clamp(volume, static_cast<int>(plat::DSBVOLUME_MIN), static_cast<int>(plat::DSBVOLUME_MAX));
  slot->lpBuffer[index]->SetVolume(volume);
  return volume;
}

void SoundFree(SOUNDSLOT* slot) {
  if (!Module().lpDS || !slot->lpBuffer) return;
  for (int i = slot->nCount - 1; i >= 1; --i) {
    if (slot->lpBuffer[i]) slot->lpBuffer[i]->Release();
    slot->lpBuffer[i] = nullptr;
  }
  if (slot->lpBuffer[0]) slot->lpBuffer[0]->Release();
  slot->lpBuffer[0] = nullptr;
  delete[] slot->lpBuffer;
  // The null pointer marks the slot as empty, since nCount keeps its old value; a second call
  // returns at once.
  slot->lpBuffer = nullptr;
}

void SoundRelease() {
  SoundModule& m = Module();
  // Slots go before the device, because SoundFree does nothing once lpDS is null. The vector given
  // to SoundLoadAll must therefore still exist here.
  if (m.slots) {
    for (SOUNDSLOT& s : *m.slots) SoundFree(&s);
  }
  if (m.lpPrimary) m.lpPrimary->Release();
  m.lpPrimary = nullptr;
  if (m.lpDS) m.lpDS->Release();
  m.lpDS = nullptr;
}

int SoundVolumeForLevel(int level) { return kVolumeTable[std::clamp(level, 0, 10)]; }

void BuildSoundTables(const std::vector<std::string>& systemSoundNames, const std::vector<std::string>& databaseFiles) {
  // Ten database entries give 26 slots, the last being 25 for entry 9. The assignments below drop
  // old slots without releasing their buffers, so this runs before the sounds are loaded.
  const std::size_t count = std::min(databaseFiles.size(), kSoundEntries) + 16;
  SoundSlots.assign(count, SOUNDSLOT{});
  SoundDefs.assign(count, SOUNDDEF{});
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& name =
        i <= 16 ? VecAt(systemSoundNames, static_cast<int>(i)) : VecAt(databaseFiles, static_cast<int>(i - 16));
    CopyName(SoundDefs[i].szFileName, name.c_str());
    SoundDefs[i].nCount = 1;
    SoundDefs[i].nVolume = 0;
  }
}

bool SoundStartUp(plat::HWND hwnd, int soundLevel) {
  if (!DS_Init(hwnd, 22050, 8, 1)) {
    LogPuts("DS_Init失敗！");
    return false;
  }
  LogPuts("DSCreate");
  // The tables must be filled by now. A file that fails to load leaves its slot silent and does
  // not stop the start-up.
  SoundLoadAll(&SoundSlots, &SoundDefs, SoundVolumeForLevel(soundLevel));
  return true;
}

/*
 * Plays MIDI files through a library looked up at run time. LoadGgs4 fills a table of entry
 * addresses, Ggs4Calls casts a slot to its signature and calls it, and cGgs4 builds opening,
 * stopping and playing on top. Where a slot is empty, calls with a result answer kMissing and the
 * others do nothing, so a missing library shows up as a failed Init or Play. Init comes before
 * Play, since it loads the library and opens the device. The table and the forwarding object are
 * shared by all cGgs4 objects.
 */
#include "shell/ggs4.h"

#include <cmath>
#include <cstring>

#include "platform/module_loader.h"
#include "platform/win_types.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/strings.h"

namespace {

// The entry points in the order they are looked up.
const char* const kEntryNames[19] = {"GGS4OpenDevice",
                                     "GGS4CloseDevice",
                                     "GGS4AddDlsW",
                                     "GGS4AddDlsA",
                                     "GGS4Play",
                                     "GGS4Stop",
                                     "GGS4Pause",
                                     "GGS4Restart",
                                     "GGS4SetMasterTempo",
                                     "GGS4SetMasterVolume",
                                     "GGS4SetMasterPitch",
                                     "GGS4GetPlayerStatus",
                                     "GGS4AddListFromFileW",
                                     "GGS4AddListFromFileA",
                                     "GGS4AddListFromMemory",
                                     "GGS4DeleteListItem",
                                     "GGS4ClearList",
                                     "GGS4EnumList",
                                     "GGS4GetSmfInformation"};
// Indexes into kEntryNames and Module().entries, so kPlay = 4 has to stay the place of "GGS4Play".
// Moving a name without its index would call another function through the wrong signature.
enum Entry {
  kOpenDevice = 0,
  kCloseDevice = 1,
  kPlay = 4,
  kStop = 5,
  kPause = 6,
  kSetMasterVolume = 9,
  kGetPlayerStatus = 11,
  kAddListFromFileA = 13
};

// Callers compare results with 0, so this has to be nonzero to count as a failure.
constexpr int kMissing = 15;

struct Ggs4Module {
  plat::HMODULE library = nullptr;
  void* entries[19] = {};
};

Ggs4Module& Module() {
  static Ggs4Module m;
  return m;
}

// The forwarding object the calls go through; made on first use, deleted at unload.
class Ggs4Calls {
 public:
  int OpenDevice(int device, void* window) {
    // The table holds untyped pointers, so the compiler cannot check this signature; it has to
    // match the library's function exactly. The same goes for each cast below.
    auto f = reinterpret_cast<int (*)(int, void*)>(Module().entries[kOpenDevice]);
    return f ? f(device, window) : kMissing;
  }
  void CloseDevice() {
    if (auto f = reinterpret_cast<void (*)()>(Module().entries[kCloseDevice])) f();
  }
  int Play(int option, int musicId, int seek, int fadeInTime, int keyShift) {
    auto f = reinterpret_cast<int (*)(int, int, int, int, int)>(Module().entries[kPlay]);
    return f ? f(option, musicId, seek, fadeInTime, keyShift) : kMissing;
  }
  void Stop(int fadeOutTime) {
    if (auto f = reinterpret_cast<void (*)(int)>(Module().entries[kStop])) f(fadeOutTime);
  }
  void Pause() {
    if (auto f = reinterpret_cast<void (*)()>(Module().entries[kPause])) f();
  }
  void SetMasterVolume(int volume) {
    if (auto f = reinterpret_cast<void (*)(int)>(Module().entries[kSetMasterVolume])) f(volume);
  }
  void GetPlayerStatus(void* status, int size) {
    if (auto f = reinterpret_cast<void (*)(void*, int)>(Module().entries[kGetPlayerStatus])) f(status, size);
  }
  int AddListFromFileA(const char* fileName, int option, int musicId) {
    auto f = reinterpret_cast<int (*)(const char*, int, int)>(Module().entries[kAddListFromFileA]);
    return f ? f(fileName, option, musicId) : kMissing;
  }
};

Ggs4Calls* calls = nullptr;

// Can be called again after UnloadGgs4: a new object is made, and it finds empty slots until the
// library is loaded again.
Ggs4Calls& Calls() {
  if (!calls) calls = new Ggs4Calls;
  return *calls;
}

}  // namespace

// Returns 0 when the library is loaded, also when it already was, and 1 when it cannot be.
int LoadGgs4() {
  Ggs4Module& m = Module();
  if (m.library) return 0;
  // No library file is loaded on Linux (platform/module_loader.h): this is the path of a library
  // that is missing, and the music manager takes the program's own MIDI player.
  std::string folder = plat::GetModuleFileNameA();
  // The slash is kept so the file name can follow directly: "/games/app" becomes "/games/".
  // Without a slash the folder is empty and the bare name is used.
  const std::size_t slash = folder.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  std::string path;
  StrFormat(path, "%s%s%s", "", folder.c_str(), "GuruGuruSMF4.dll");  // drive, folder, name
  m.library = plat::LoadLibraryA(path.c_str());
  if (!m.library) return 1;
  // An entry that is not found leaves its slot null and does not fail the load; only calls through
  // that slot are affected.
  for (int i = 0; i < 19; ++i) m.entries[i] = plat::GetProcAddress(m.library, kEntryNames[i]);
  return 0;
}

int UnloadGgs4() {
  Ggs4Module& m = Module();
  // The device is closed first, because CloseDevice goes through the table and the library that
  // are released below.
  if (calls) {
    calls->CloseDevice();
    delete calls;
    calls = nullptr;
  }
  // Stays 0 when nothing was loaded; otherwise it is FreeLibrary's result, so 0 does not mean
  // success here as it does in LoadGgs4.
  int result = 0;
  if (m.library) {
    result = plat::FreeLibrary(m.library);
    m.library = nullptr;
    // The addresses point into the freed library; cleared, they turn later calls into kMissing or
    // no action.
    std::memset(m.entries, 0, sizeof m.entries);
  }
  return result;
}

// Returns 1 once the device is open, else 0. If only the device fails, the library stays loaded
// and another Init goes straight to opening it.
int cGgs4::Init() {
  if (LoadGgs4() != 0) {
    DebugBoxPrintf("dllがないテスト");
    return 0;
  }
  if (Calls().OpenDevice(-1, nullptr) != 0) return 0;
  m_nMusicId = 0;
  return 1;
}

void cGgs4::Stop(int pause) {
  unsigned char status[20] = {};
  Calls().GetPlayerStatus(status, 20);
  if (pause) {
    Calls().Pause();
  } else {
    Calls().Stop(0);
  }
}

int cGgs4::Play(int musicId, const char* fileName, int loop, int volume) {
  // Comes before the checks, so the current music is paused even when the new file is then
  // refused.
  Stop(1);
  char ext[plat::MAX_PATH] = {};
  GetExtension(ext, fileName);
  if (std::strcmp(ext, "mid") != 0) return 0;
  if (Calls().AddListFromFileA(fileName, 0, musicId) != 0) return 0;
  // Maps a volume of 0 to 100 onto -127 to 0: 50 gives 63.5, cut to 63, and so -64.
  m_nMasterVolume = static_cast<int>(std::trunc(volume * 1.27)) - 127;
  Calls().SetMasterVolume(m_nMasterVolume);
  Calls().Play(loop ? 1 : 0, musicId, 0, 0, 0);
  // Reached only after the file was added to the list; a refused file leaves the previous id in
  // place.
  m_nMusicId = musicId;
  return 1;
}

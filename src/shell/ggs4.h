// MIDI through the external GGS4 library, which Windows loads from the program's own folder. Linux
// has no such library and the program loads no library file (platform/module_loader.h), so here the
// library is always missing and the music manager plays MIDI with its own player; the calls keep
// their shape for a library built in. Every entry point is looked up by name; a missing one makes
// its call do nothing (or answer 15 for the calls whose answer is used).
#pragma once
#include <string>

class cGgs4 {
 public:
  // 1 when the library is loaded and its device open.
  int Init();
  // Pauses the current music, adds the file under the id and plays it; 1 on success.
  int Play(int musicId, const char* fileName, int loop, int volume);
  // 1 pauses, 0 stops.
  void Stop(int pause);

  int m_nMusicId = 0;
  int m_nMasterVolume = 0;
};

// 0 when the library is (or already was) loaded, 1 when it cannot be loaded.
int LoadGgs4();
// Closes the device and unloads; the result of FreeLibrary (0 when nothing was loaded).
int UnloadGgs4();

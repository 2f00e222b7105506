// MIDI through the external GGS4 library, when a GuruGuruSMF4.dll lies in the program's own folder.
// The library is loaded at run time and every entry point is looked up by name; a missing one makes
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

// Tests: the folder (ending in '/') searched instead of the program's own; "" restores it.
void Ggs4SetFolderForTests(const std::string& folder);

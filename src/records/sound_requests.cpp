/*
 * Turns sound and music requests into calls on the sound slots and Bgm, and fills the sound table
 * from the project's data. The system data and the database must be loaded before these functions
 * run.
 */
#include "records/sound_requests.h"

#include <string>
#include <vector>

#include "records/database.h"
#include "records/system_data.h"
#include "shell/bgm.h"
#include "shell/guarded_access.h"
#include "shell/sound.h"

void PlaySeRequest(plat::WPARAM slot) { SoundPlay(&VecAt(SoundSlots, static_cast<int>(slot)), 0); }

void BgmRequest(plat::WPARAM situation, plat::LPARAM number, int stageLoop) {
  if (situation <= 3) {
    const int n = VecAt(SystemData.BgmNo, static_cast<int>(situation));
    if (n == 0) {
      Bgm.Stop();
      return;
    }
    const cDbBgm& e = VecAt(Database.m_Bgm, n);
    Bgm.SetTrack(static_cast<int>(situation), e.strFile.c_str(), e.nVolume);
    Bgm.Play(0, static_cast<int>(situation), VecAt(SystemData.BgmKeep, static_cast<int>(situation)), 0, 1);
  } else if (situation == 4) {
    const int n = static_cast<int>(number);
    const cDbBgm& e = VecAt(Database.m_Bgm, n);
    Bgm.SetTrack(4, e.strFile.c_str(), e.nVolume);
    // The track is set before this test, so number 0 still puts entry 0 on track 4; situations 0
    // to 3 stop without touching theirs.
    if (n == 0) {
      Bgm.Stop();
    } else {
      Bgm.Play(0, 4, stageLoop, 0, 1);
    }
  }
}

void BuildSoundTablesFromData() {
  std::vector<std::string> files;
  for (const cDbSound& s : Database.m_Sound) {
    // Database sounds past kSoundEntries are dropped.
    if (files.size() == kSoundEntries) break;
    files.push_back(s.strFile);
  }
  BuildSoundTables(SystemData.SeFiles, files);
}

void StartMusic(int musicOn) {
  if (musicOn) Bgm.Init(1, BgmOggTable, BgmMidiTable, kBgmSlots);
}

// Saving and opening replays through the main window: the F1 and F2 keys of play, the title's
// replay item, the proposed file name, and the main window's services that do the work.
#pragma once
#include <cstdint>
#include <string>

// "user_data\rpl4\" + the stage base name (folder and extension removed, the save record's link
// keys appended when its link is keyed) + "__yyyy__mm_dd__hh_mm." + "rpl4_819", made absolute;
// a name taken already is numbered " (2)" .. " (999)". 1 with the name; 0 (out empty) for an
// empty base name or a name that would not fit path buffer (MAX_PATH).
std::int32_t MakeReplayFileName(std::string& out, const char* stageBaseName);

// The F1/F2 check, called once per frame by the play states and the nested play loops. With
// replays on and not replaying: F1 asks the main window to save the current replay, F2 the previous
// one (1: a save was asked); a key whose replay holds no frame is refused with sound 3, at most
// once every 60 calls (0).
std::int32_t RequestReplaySave();

// Asks the main window for the open-replay dialog; 1 when a replay was chosen and loaded into
// ReplayCurrent, the loaded stage, its start copy and the save record.
std::int32_t RequestOpenReplay();

// Fills the main window's replay services (proposed name, save, open).
void InstallReplayServices();

// The services themselves, as the main window runs them (main thread). The save's path is the one
// the person chose in the save dialog: written wherever it lies; only what the project planted is
// refused (platform/game_folder.h: cPersonsChoice).
bool SaveReplayService(int which, const std::string& path);
bool LoadReplayService(const std::string& path);

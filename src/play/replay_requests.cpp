#include "play/replay_requests.h"

#include <cstring>

#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/game_folder.h"
#include "platform/input_devices.h"
#include "platform/local_time.h"
#include "platform/win_types.h"
#include "play/scene_manager.h"
#include "records/data_file.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

constexpr int kReplayGameType = 4;
constexpr int kLastNumber = 999;
constexpr int kRefusalFrames = 60;
constexpr int kVkF2 = plat::VK_F1 + 1;

// Counts down the calls until a refused key may sound again.
int nRefusalCountdown = 0;

bool KeyDown(int vk) { return (plat::GetAsyncKeyState(vk) & 0x8000) != 0; }

bool Fits(const std::string& s) { return s.size() < static_cast<std::size_t>(plat::MAX_PATH); }

// The save key sounded its acceptance before the name was made: a name the program cannot hold
// (a game folder too deep) is said in the report and on the terminal, not passed over in silence.
std::int32_t NameTooLong() {
  ReportErr("リプレイファイル名が長すぎます！");
  plat::WriteErrorLine("リプレイファイル名が長すぎます！", plat::CurrentFolderOnDisk());
  return 0;
}

}  // namespace

std::int32_t MakeReplayFileName(std::string& out, const char* stageBaseName) {
  out.clear();
  std::string base = stageBaseName ? stageBaseName : "";
  if (base.empty()) return 0;
  MakeRankingBaseName(base, SaveData.bLinkKeyed, SaveData.nLinkKey1, SaveData.nLinkKey2);
  if (!Fits(base)) return NameTooLong();
  char buffer[plat::MAX_PATH];
  std::strcpy(buffer, base.c_str());
  StripDirectory(buffer);
  StripExtension(buffer);
  plat::SYSTEMTIME now{};
  plat::GetLocalTime(&now);
  std::string name = "user_data\\rpl4\\";
  AppendFormat(name, "%s__%04d__%02d_%02d__%02d_%02d.", buffer, now.wYear, now.wMonth, now.wDay, now.wHour,
               now.wMinute);
  AppendFormat(name, "rpl4_%d", kDataVersion);
  // Room for the largest number the name can take.
  if (!Fits(name + " (999)")) return NameTooLong();
  if (plat::FileExists(name)) {
    char numbered[plat::MAX_PATH];
    for (int n = 2; n <= kLastNumber; ++n) {
      MakeNumberedName(numbered, name.c_str(), n);
      if (n == kLastNumber || !plat::FileExists(numbered)) break;
    }
    name = numbered;
  }
  char path[plat::MAX_PATH];
  std::strcpy(path, name.c_str());
  if (!MakeAbsolutePath(path)) return NameTooLong();
  out = path;
  return 1;
}

std::int32_t RequestReplaySave() {
  if (SceneManager.nGameType == kReplayGameType || !SystemData.bReplay) return 0;
  if (nRefusalCountdown > 0) --nRefusalCountdown;
  int slot = -1;
  if (KeyDown(plat::VK_F1)) {
    if (!ReplayCurrent.ValuesA.empty()) slot = 0;
  } else if (KeyDown(kVkF2)) {
    if (!ReplayPrevious.ValuesA.empty()) slot = 1;
  } else {
    return 0;
  }
  if (slot < 0) {
    if (nRefusalCountdown < 1) {
      PlaySe(3);
      nRefusalCountdown = kRefusalFrames;
    }
    return 0;
  }
  PlaySe(1);
  SendDialogRequest(WM_GAME_SAVEREPLAY, static_cast<plat::WPARAM>(slot));
  return 1;
}

std::int32_t RequestOpenReplay() { return SendDialogRequest(WM_GAME_OPENREPLAY, 0); }

bool SaveReplayService(int which, const std::string& path) {
  cReplay& replay = which == 1 ? ReplayPrevious : ReplayCurrent;
  cSaveData& snapshot = which == 1 ? SaveDataPrevStage : SaveDataStage;
  bool saved = false;
  {
    // The path is the one the person chose in the save dialog: a place of theirs outside the game
    // folder is written.
    plat::cPersonsChoice theirs;
    saved = replay.SaveReplayFile(path.c_str(), LoadedStage, StageStartCopy, snapshot) != 0;
  }
  if (saved) return true;
  // The person chose the place in the dialog a moment ago: the box says what stood in the way
  // (a link of the game folder that leads outside, a full disk), not only the report.
  const std::string& why = SaveFailureReason();
  if (why.empty())
    ErrBoxPrintf("%s の保存に失敗しました！", path.c_str());
  else
    ErrBoxPrintf("%s の保存に失敗しました！\n%s", path.c_str(), why.c_str());
  return false;
}

bool LoadReplayService(const std::string& path) {
  return ReplayCurrent.LoadReplayFile(path.c_str(), LoadedStage, StageStartCopy, SaveData) != 0;
}

void InstallReplayServices() {
  MainWindowServices& services = GetMainWindowServices();
  services.makeReplayFileName = [](std::string& name) {
    return MakeReplayFileName(name, SaveData.strStageFile.c_str()) != 0;
  };
  services.saveReplay = SaveReplayService;
  services.loadReplay = LoadReplayService;
}

// The stage clear: its start (the tally of the stage into the save record, with extra lives, and the
// rank the result reaches), the registration in the rankings, the game mode that follows, and the
// next stage file of a numbered series.
#include <algorithm>
#include <string>

#include "draw/global_objects.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "play/wait_loops.h"
#include "records/data_paths.h"
#include "records/int_clamp.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/stage_loader.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "shell/game_threads.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/menu_cursor.h"
#include "shell/path_helpers.h"
#include "shell/window_requests.h"

namespace {

constexpr int kSeStageClear = 14;
constexpr int kSeExtraLife = 15;
constexpr int kSeRegistered = 16;
constexpr int kMaxLives = 99;
constexpr int kExtraLifeFrames = 30;
constexpr int kWaitExtraLife = 4;

// The after-clear settings of a world-map stage link.
constexpr int kAfterClearWorld = 1;
constexpr int kAfterClearTitle = 2;

// Ranking registration modes of the options: 0 and 2 ask for the name, 1 and 3 use the fixed one.
bool AsksForName(int mode) { return mode == 0 || mode == 2; }

std::int32_t RankValue(const cSaveData& s, int i) {
  switch (i) {
    case 0: return s.nRankValue0;
    case 1: return s.nRankValue1;
    case 2: return s.nRankValue2;
    case 3: return s.nRankValue3;
    default: return s.nRankValue4;
  }
}

bool RankTableEnabled(int table) {
  const cModeEntry& mode = VecAt(SystemData.ModeEntries, SceneManager.nPlayKind);
  const auto t = static_cast<std::size_t>(table);
  const auto& stage = LoadedStage.vecResultSwitch;
  return t < mode.RankKinds.size() && mode.RankKinds[t] != 0 && t < stage.size() && stage[t] != 0;
}

}  // namespace

void cPlayScene::BeginStageClear() {
  PlaySe(kSeStageClear);
  TallyClear();
  bRegistered = 0;
  bRankIn = 0;
  vecRank.assign(kRankValues, -1);
  vecRankValue.resize(kRankValues, 0);
  if (!(bDirectStageStart || (SceneManager.bRanking && IsLastStage(nNextStageNo)))) return;
  for (int i = 0; i < kRankValues; ++i) vecRankValue[static_cast<std::size_t>(i)] = RankValue(SaveData, i);
  if (bTestPlay) return;
  for (int i = 0; i < kRankValues; ++i) {
    if (!RankTableEnabled(i)) continue;
    const auto k = static_cast<std::size_t>(i);
    vecRank[k] = VecAt(RankBook.Tables, i).FindRank(vecRankValue[k]);
    if (vecRank[k] != -1) bRankIn = 1;
  }
}

void cPlayScene::TallyClear() {
  cSaveData& save = SaveData;
  cPlayer& player = Player();
  const std::int32_t before = save.nRankValue0;
  save.nRankValue0 = SaturatedSum(save.nRankValue0, save.nScore);
  if (!bNoTimeLimit) save.nRankValue1 = SaturatedSum(save.nRankValue1, nTimeLeft);
  save.nRankValue2 = SaturatedSum(save.nRankValue2, nElapsedTime);
  save.nRankValue3 = SaturatedSum(save.nRankValue3, player.nHP);
  save.nRankValue4 = SaturatedSum(save.nRankValue4, player.nSP);

  if (save.nLives == kUnlimitedLives) return;
  const std::int32_t step = SystemData.nExtraLifeStep;
  if (!SystemData.bExtraLife || step == 0) return;
  const std::int64_t lives = std::int64_t{save.nRankValue0} / step - std::int64_t{before} / step;
  // Each step crossed is a life with its sign and a half-second wait. Once the count is full no
  // step gives anything, so the tally ends there: a small step under a large score would otherwise
  // hold the game for hours of signs that add nothing. A count above the limit (from the project's
  // starting lives) is kept, not cut down, and gains no sign either.
  for (std::int64_t i = 0; i < lives && save.nLives < kMaxLives; ++i) {
    ++save.nLives;
    PlaySe(kSeExtraLife);
    lstMsgText.emplace_back();
    cMsgText* sign = &lstMsgText.back();
    sign->Setup(3, nullptr, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 2, kExtraLifeFrames, 1, player.nId, 0, 0, 0, 0, 0, 0, 0, 0);
    GameWait.Set(kWaitExtraLife, 0, kExtraLifeFrames, 0);
    ::RunPauseLoop(this);
    // The sign may have ended itself while it was drawn.
    for (auto it = lstMsgText.begin(); it != lstMsgText.end(); ++it) {
      if (&*it == sign) {
        lstMsgText.erase(it);
        break;
      }
    }
    if (bClose) {
      plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
      return;
    }
    while (!bActive) plat::Sleep(1);
  }
}

void cPlayScene::RegisterRanking() {
  if (!SceneManager.bRanking || !bRankIn || bRegistered) return;
  if (AsksForName(OptionData.nRankingMode)) {
    sRegName = SaveData.strRankName;
    // The dialog runs on the main thread and writes sRegName when it is confirmed.
    SendDialogRequest(WM_GAME_NAMEDLG, 0);
    SaveData.strRankName = sRegName;
  } else {
    sRegName = OptionData.strRankingName;
  }
  PlaySe(kSeRegistered);
  for (int i = 0; i < kRankValues; ++i) {
    if (VecAt(vecRank, i) == -1) continue;
    VecAt(RankBook.Tables, i).Insert(sRegName, VecAt(vecRankValue, i));
  }
  SaveRanking(RankBook, SceneManager.nPlayKind, SaveData.strStageFile, SaveData.bLinkKeyed, SaveData.nLinkKey1,
              SaveData.nLinkKey2);
  bRegistered = 1;
  RunWaitLoop(thRanking, RankingLoop, this);
}

int cPlayScene::StageClearResult() {
  cSaveData& save = SaveData;
  if (LoadedStage.bGiveCarryOver) {
    for (int p = 0; p < static_cast<int>(vecPlayer.size()); ++p) {
      const cPlayer& pl = vecPlayer[static_cast<std::size_t>(p)];
      save.StoreCarryOver(p, pl.charDef, pl.nHP, pl.nSP, static_cast<std::int16_t>(pl.fx.nEffect),
                          static_cast<std::uint8_t>(pl.fx.nMode), static_cast<std::uint8_t>(pl.fx.bRepeat), nTimeLeft,
                          save.nLives, save.nBgmNo);
    }
  }
  const std::int32_t seriesNo = save.nSeriesNo;
  // The next stage of a numbered series, when there is one and it loads; a new replay starts with it.
  auto nextStage = [&]() {
    if (!save.bSeries || nNextStageNo == 0) return false;
    save.nSeriesNo = nNextStageNo;
    std::string name;
    if (!NextStageName(name, nNextStageNo)) return false;
    if (!LoadStageForPlay(name, 0, &StageStartCopy)) return false;
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    return true;
  };
  switch (SceneManager.nGameType) {
    case 0:
    case 1: {
      if (nextStage()) return kModePlay;
      VecAt(save.StageClear, save.nStageNo) = 1;
      save.RecordStageScore(save.strStageFile, save.strRankBase, save.bLinkKeyed, save.nLinkKey1, save.nLinkKey2,
                            save.nRankValue0);
      const cMapStageLink* link = GetPlayLink(save);
      const int after = link ? link->nSetting6 : 0;
      if (after == kAfterClearWorld) {
        save.WorldClear();
        save.nSeriesNo = seriesNo;
        return kModeWorldMap;
      }
      if (after == kAfterClearTitle) {
        if (MenuCursor.lpTop) MenuCursor.lpTop->nY = SceneManager.nGameType;
        return kModeTitle;
      }
      save.nSeriesNo = seriesNo;
      return kModeWorldMap;
    }
    case 2: {
      if (nextStage()) return kModePlay;
      cIntPair& entry = VecAt(save.ChallengeList, save.nStageNo - 1);
      entry.nFirst = 1;
      if (save.nRankValue0 > entry.nSecond) {
        save.nTotalScore = SaturatedSum(save.nTotalScore, save.nRankValue0, entry.nSecond);
        entry.nSecond = save.nRankValue0;
      }
      if (save.nChallengeOpen <= save.nStageNo)
        save.nChallengeOpen = std::min(save.nStageNo + 1, SystemData.nChallengeStages);
      save.Save(DataPaths[PATH_CHALLENGE_SAVE].c_str());
      save.nSeriesNo = seriesNo;
      return kModeChallenge;
    }
    case 3:
      if (save.bSeries && !bDirectStageStart) {
        if (nextStage()) return kModePlay;
        save.nSeriesNo = seriesNo;
        return kModeTitle;
      }
      // The fade-out reloads the free stage.
      save.bStartPosSet = 0;
      return kModePlay;
    case 4: save.RestoreStageStart(1); return kModePlay;
    default: return kModeChallenge;
  }
}

int cPlayScene::NextStageName(std::string& name, int number) {
  name.clear();
  if (!SaveData.bSeries || nNextStageNo == 0) return 0;
  const bool named = !sNextStageName.empty();
  std::string base = named ? sNextStageName : SaveData.strStageFile;
  // The stored name ends with the dot that stood where the series number was.
  if (!base.empty()) base.pop_back();
  const std::string wanted = named ? base + ".stg4" : base + "-" + std::to_string(number) + ".stg4";
  std::string found;
  if (!FindNumberedFileStr(found, wanted, "stg4")) return 0;
  name = found;
  return 1;
}

int cPlayScene::IsLastStage(int number) {
  std::string name;
  return NextStageName(name, number) ? 0 : 1;
}

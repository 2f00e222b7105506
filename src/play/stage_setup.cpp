// Setting a stage up: the whole run-time state of an attempt, built from the stage record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/draw_state.h"
#include "draw/standard_surfaces.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/menu_cursor.h"
#include "shell/window_requests.h"
#include "stage/chara_def.h"
#include "stage/flow_limits.h"
#include "stage/flow_run.h"
#include "stage/object_limits.h"
#include "stage/rand_range.h"
#include "stage/sight_mask.h"
#include "stage/stage_music.h"
#include "stage/tick_values.h"

namespace {

constexpr int kMargin = 10;
// The most cells the block map may have (rows of a power-of-two pitch, margins included): about
// 700 MB of cells here, and more than a 32-bit process could hold of them, so no stage that was
// ever played needs more. A stage that does is too large to play.
constexpr std::int64_t kMaxBlockCells = std::int64_t{1} << 22;
constexpr int kReplayGame = 4;
constexpr int kTriggerStageStart = 21;  // "ステージ開始前"
constexpr int kSightMaskA = 65;
constexpr int kSightMaskB = 66;
constexpr int kRangeCharas = 0;
constexpr int kRangeBlockCharas = 1;
constexpr int kRangeItems = 2;

// The ticks of a frame on which shots are tested against characters: every tick at rate 0, else
// `rate` ticks spread over the frame from its first.
std::vector<std::int32_t> MakeStepPattern(int ticks, int rate) {
  if (ticks < 0) ticks = 0;
  if (rate == 0) return std::vector<std::int32_t>(static_cast<std::size_t>(ticks), 1);
  std::vector<std::int32_t> pattern(static_cast<std::size_t>(ticks), 0);
  if (ticks == 0) return pattern;
  const double step = static_cast<double>(ticks) / rate;
  int set = 0;
  for (double x = 0.0; static_cast<int>(x) < ticks; x += step) {
    pattern[static_cast<std::size_t>(x)] = 1;
    ++set;
    if (step <= 0) break;  // a negative rate would never leave the frame
  }
  if (set < rate) pattern.back() = 1;
  return pattern;
}

int SignificantBits(int v) {
  int bits = 0;
  for (unsigned u = v > 0 ? static_cast<unsigned>(v) : 0u; u; u >>= 1) ++bits;
  return bits;
}

// The cells of the block map of a map of that many cells, margins included (sizes in range).
std::int64_t BlockMapCells(int width, int height) {
  const int columns = width + 2 * kMargin;
  return std::int64_t{height + 2 * kMargin} << SignificantBits(columns - 1);
}

bool AnySide(const cStageSub& r) { return r.bLeft || r.bRight || r.bTop || r.bBottom; }

// A stage too large to play: nothing is made from its sizes.
bool TooLargeToPlay(const cStage& stage) {
  return !stage.SizesInRange() || BlockMapCells(stage.nWidth, stage.nHeight) > kMaxBlockCells;
}

void ReloadStage(cStage& stage) {
  if (SceneManager.nGameType == kReplayGame) {
    cStage fresh;
    const std::string file = stage.strFileName;
    if (!ReplayCurrent.LoadReplayFile(file.c_str(), stage, fresh, SaveData)) PostErrorClose();
  }
  // Whatever commands changed in the last attempt is undone.
  stage.CopySettingsFrom(StageStartCopy);
}

void TakeCarryOver(cStage& stage) {
  const int hero = stage.FindProtagonist();
  if (stage.bTakeCarryOver && hero != -1) SaveData.ApplyCarryOver(0, VecAt(stage.vecPlacedChara, hero));
}

// A stage entered anew starts its music unless the same music already plays and is to be kept; a
// retry leaves the music playing when it is the stage's.
void StartStageMusic(const cStage& stage, int bFirst) {
  if (bFirst) {
    if (stage.bKeepBgm && SaveData.nBgmNo == stage.nBgm) {
      if (stage.nBgm == 0) PlayStageBgm(0, stage.nBgmSetting);
    } else {
      PlayStageBgm(stage.nBgm, stage.nBgmSetting);
    }
  } else if (SaveData.nBgmNo != stage.nBgm) {
    PlayStageBgm(stage.nBgm, stage.nBgmSetting);
  }
  SceneManager.nLastBgm = 0;
}

// The counters a replay or a stage started from the command line begin from, and the save data
// kept for a retry of this stage.
void RecordStageStart() {
  if (SceneManager.nGameType == kReplayGame || (bTestPlay && bDirectStageStart)) ResetStageCounters(SaveData);
  SaveData.StoreStageStart();
}

// Input, the menu cursor, the frame pacing, the background layers' scroll and the 8-bit palette start
// afresh with the stage.
void ResetInputAndDisplay(cStage& stage) {
  for (cInput& in : InputList) in.ResetAll();
  MenuCursor.Reset();
  FrameSkipCheck(0, stage.nFrameRate);

  for (cBgLayer& layer : stage.vecBgLayer) layer.dOffsetX = layer.dOffsetY = 0;

  if (DDDisplay.nBpp == 8) {
    std::memcpy(WorkPalette, SrcPalette, sizeof WorkPalette);
    DDSetDisplayPalette(WorkPalette, 0, 256);
  }
  SceneManager.nFrameRate = stage.nFrameRate;
}

}  // namespace

void cPlayScene::SetStage(int bLoadStage, int bFirst) {
  LogPrintf("In SetStage bLoadStage = %d", bLoadStage);
  try {
    cStage& stage = LoadedStage;
    ClearLastAttempt();
    ResetFlowLimitNotices();
    ResetObjectLimitNotices();
    NewFlowFrame();
    if (bLoadStage) ReloadStage(stage);
    // A stage too large to play ends as when the memory runs out.
    if (TooLargeToPlay(stage)) throw std::bad_alloc();
    SeedStageRandom();
    TakeCarryOver(stage);
    StartStageMusic(stage, bFirst);
    nNextCharaId = nNextItemId = nNextShotId = 0;
    stage.SetHitLevel(stage.nHitLevel);
    SetUpScrolls(stage);
    BuildBlockMap(stage);
    SetUpProtagonist(stage);

    cPlayer& player = Player();
    CentreViewOn(player);
    vecStageVar.assign(kStageVariables, 0);
    LogPrintf("10");
    SpawnFromMap();
    LogPrintf("C");
    LogPrintf("D");
    JoinForceLists(player);
    DecideCulling(stage);
    ClearScreenState();
    vecStepPattern = MakeStepPattern(TicksPerFrame(), stage.nPlaySetting23);
    ResetStageTimers(stage);
    ResetStageProgress();
    RecordStageStart();
    ResetInputAndDisplay(stage);
    ClearSummoners(player);
    RunStageStartFlows(player);
    bShowHud = stage.nPlaySetting30;
    DDSetVirtualBackBuffer(0);
  } catch (const std::bad_alloc&) {
    ErrBoxPrintf("メモリ不足により、ステージの初期設定に失敗しました！");
    PostErrorClose();
    return;
  }
  LogPrintf("Out SetStage");
}

void cPlayScene::ClearLastAttempt() {
  nPlayFrames = 0;

  for (auto& l : vecShotForceList) l.clear();
  vecShotForceList.resize(kForces);
  lstShot.clear();
  for (auto& l : vecForceList) l.clear();
  vecForceList.resize(kForces);
  vecBlockChara.clear();
  lstChara.clear();
  lstItem.clear();
}

void cPlayScene::SeedStageRandom() {
  nRandSeed = PrepareReplayAtStageStart(SceneManager.nGameType, nRandSeed, plat::timeGetTime());
  RandSeed(static_cast<std::uint32_t>(nRandSeed));
}

void cPlayScene::SetUpScrolls(const cStage& stage) {
  ScrollX.nAxis = 0;
  ScrollX.nView = 640;
  ScrollX.nMargin = kMargin;
  ScrollX.nCells = stage.nWidth + 2 * kMargin;
  ScrollX.nObjLimit = stage.nScrollExtraX + 640;
  ScrollX.nPitchShift = SignificantBits(ScrollX.nCells - 1);
  ScrollX.nPitch = 1 << ScrollX.nPitchShift;
  ScrollX.nOrigin = kMargin * 32;
  ScrollX.nFar = std::max(0, (ScrollX.nCells - kMargin) * 32);
  ScrollX.SetSpeed(stage.nScrollModeX, stage.nAutoSpeedX);
  ScrollX.SetBounds(stage.nScrollMinX, stage.nScrollMaxX, stage.bScrollMinX, stage.bScrollMaxX);

  ScrollY.nAxis = 1;
  ScrollY.nView = 480;
  ScrollY.nOrigin = kMargin * 32;
  ScrollY.nMargin = kMargin;
  ScrollY.nObjLimit = stage.nScrollExtraY + 640;
  ScrollY.nCells = stage.nHeight + 2 * kMargin;
  ScrollY.nFar = std::max(0, (ScrollY.nCells - kMargin) * 32);
  ScrollY.nPitch = ScrollY.nCells;
  ScrollY.nPitchShift = 0;
  ScrollY.SetSpeed(stage.nScrollModeY, stage.nAutoSpeedY);
  ScrollY.SetBounds(stage.nScrollMinY, stage.nScrollMaxY, stage.bScrollMinY, stage.bScrollMaxY);
}

// Rows of a power-of-two pitch, the margins empty.
void cPlayScene::BuildBlockMap(const cStage& stage) {
  cBlockCell empty;
  empty.nImage = 0;
  empty.nHitKind = 0;
  empty.bNoOverwrite = 0;
  const std::size_t cells = static_cast<std::size_t>(ScrollY.nCells) * static_cast<std::size_t>(ScrollX.nPitch);
  vecBlockCell.assign(cells, empty);
  for (const cEdBlock& b : stage.vecPlacedBlock) {
    // A block placed outside the map reaches past the cells: reported, and the close follows.
    const std::int64_t at = (std::int64_t{b.nCellY + kMargin} << ScrollX.nPitchShift) + b.nCellX + kMargin;
    cBlockCell& cell = VecAt(vecBlockCell, at >= INT32_MIN && at <= INT32_MAX ? static_cast<int>(at) : -1);
    static_cast<cEdBlock&>(cell) = b;
    cell.bLatched = 0;
  }
}

void cPlayScene::SetUpProtagonist(cStage& stage) {
  nPlayerCount = 1;
  vecPlayer.clear();
  vecPlayer.resize(static_cast<std::size_t>(nPlayerCount));
  LogPrintf("A");
  for (int i = 0; i < nPlayerCount; ++i) {
    cPlayer& p = VecAt(vecPlayer, i);
    cEdChara& entry = VecAt(stage.vecPlacedChara, stage.FindProtagonist());
    if (SaveData.bStartPosSet) DefFacing(entry) = static_cast<std::int8_t>(SaveData.nStartDir);
    p.Setup(nNextCharaId++, &entry, (entry.nCellX + kMargin) * 32 + 16, (entry.nCellY + kMargin) * 32 + 16, 0);
    if (SaveData.bStartPosSet) {
      entry.nCellX = static_cast<std::int16_t>(SaveData.nStartPosX);
      entry.nCellY = static_cast<std::int16_t>(SaveData.nStartPosY);
    }
    p.SetCellPos(entry.nCellX, entry.nCellY);
    const double ox = entry.GroupOffsetX(0, DefFacing(entry));
    const double oy = entry.GroupOffsetY(0, DefFacing(entry));
    p.dX += ox;
    p.dRight += ox;
    p.dY += oy;
    p.dBottom += oy;
    if (stage.bTakeCarryOver) SaveData.GetCarryOverExtra(i, &p.nHP, &p.nSP);
    p.anime.Set(p.bFloat ? 2 : 0, 1);
  }
  LogPrintf("B");
}

void cPlayScene::CentreViewOn(cPlayer& player) {
  ScrollX.dPos = player.dX - 320 + player.nHitW / 2;
  ScrollX.Clamp();
  ScrollY.dPos = player.dY - 240 + player.nHitH / 2;
  ScrollY.Clamp();
  player.CalcScreenRect();
  // A sight mode of 0 sees everything; any other limits the sight, even to nothing.
  if (DefSightMode(player.charDef) != 0) BuildSightMask(&StdSurface[kSightMaskA], &StdSurface[kSightMaskB]);
}

void cPlayScene::JoinForceLists(cPlayer& player) {
  VecAt(vecForceList, DefForce(player.charDef)).push_back(&player);
  for (cStageChara& c : lstChara) VecAt(vecForceList, DefForce(c.charDef)).push_back(&c);
}

void cPlayScene::DecideCulling(const cStage& stage) {
  bCullChara = AnySide(stage.Ranges[kRangeCharas]);
  bCullBlockChara = AnySide(stage.Ranges[kRangeBlockCharas]);
  bCullItem = AnySide(stage.Ranges[kRangeItems]);
}

void cPlayScene::ClearScreenState() {
  lstMsgText.clear();
  lstEffect.clear();
  ClearSmallStateEx(ScrFx);
  ScreenColor.Reset();
  GameWait.nProgress = 0;
  ClearPictures();
  ClearMsgSurfaces();
}

void cPlayScene::ResetStageTimers(const cStage& stage) {
  nPendingResult = 0;
  nBannerTimer = 0;
  nBanner2Timer = 0;
  if (stage.bTimeLimit) {
    nTimeLeft = stage.nTimeLimit;
    bNoTimeLimit = 0;
  } else {
    nTimeLeft = 999;
    bNoTimeLimit = 1;
  }
  nElapsedFrames = 0;
  nElapsedTime = 0;
}

void cPlayScene::ResetStageProgress() {
  vecGroupSwitch.assign(kGroupSwitches, 0);
  nNextStageNo = 0;
  nStep = 0;
  nStepTotal = 0;
  SaveData.nScore = 0;
}

void cPlayScene::ClearSummoners(cPlayer& player) {
  player.SetSummoner(nullptr);
  for (cStageChara& c : lstChara) c.SetSummoner(nullptr);
}

// The stage-start flows may remove characters before the first frame.
void cPlayScene::RunStageStartFlows(cPlayer& player) {
  const bool activeOnly = !SystemData.bCompat697;
  if (activeOnly) UpdateActivity();
  player.StartFlows(kTriggerStageStart);
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    if (activeOnly && !it->bActive) {
      ++it;
      continue;
    }
    it->StartFlows(kTriggerStageStart);
    if (it->bVanish) {
      it = RemoveChara(it);
    } else if (it->nHP <= 0) {
      DefeatChara(*it);
      it = RemoveChara(it);
    } else {
      ++it;
    }
  }
  UpdateActivity();
}

/*
 * Sets the play scene up on entry, starts a new play, and takes everything down at the end. Init
 * has two paths: coming from another mode it loads all surfaces, resets the play through BeginPlay
 * and takes a life; going from stage to stage it reloads only the eight backgrounds. Both paths
 * finish in SetStage unless a load fails. Characters live in lstChara, and vecBlockChara holds
 * bare pointers into it, so RemoveChara, IndexBlockChara and the destructor have to keep the two
 * in step.
 */
#include "play/play_scene.h"

#include <algorithm>
#include <cstring>

#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "play/dialog_services.h"
#include "play/ranking_panel.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/log.h"
#include "shell/menu_cursor.h"
#include "shell/window_requests.h"
#include "stage/chara_def.h"
#include "stage/draw_src.h"

namespace {

// The standard surfaces of play: 2..47, 49, 50, 51 and 55..70.
std::vector<int> PlaySurfaceIndices() {
  std::vector<int> v;
  for (int i = 2; i <= 47; ++i) v.push_back(i);
  for (int i : {49, 50, 51}) v.push_back(i);
  for (int i = 55; i <= 70; ++i) v.push_back(i);
  return v;
}

constexpr int kFirstBgSurface = 55;
constexpr int kBgSurfaces = 8;

void PostClose() { PostErrorClose(); }

// The background pictures of the stage go into standard surfaces 55..62; a picture larger than the
// screen goes to system memory under DirectDraw.
void NameBackgroundSurfaces() {
  // Each of the eight slots is written, so no name from the last stage survives. With three
  // picture layers, layer 2 takes surface 57 and surfaces 58..62 get empty names; layers after the
  // eighth get no surface.
  for (int i = 0; i < kBgSurfaces; ++i) {
    DDSURFACEINFO& info = StdSurfaceInfo[kFirstBgSurface + i];
    const auto& layers = LoadedStage.vecBgLayer;
    if (static_cast<std::size_t>(i) < layers.size() && !layers[static_cast<std::size_t>(i)].bFill &&
        !layers[static_cast<std::size_t>(i)].strFile.empty()) {
      const std::string& file = layers[static_cast<std::size_t>(i)].strFile;
      // strncpy adds no terminator when the file name fills the buffer, hence the explicit zero
      // after it.
      std::strncpy(info.szName, file.c_str(), sizeof info.szName - 1);
      info.szName[sizeof info.szName - 1] = '\0';
      int larger = 0;
      DDCheckBitmapSize(larger, info.szName, 640, 480);
      info.nSysMem = larger ? 1 : 0;
    } else {
      info.szName[0] = '\0';
    }
  }
}

}  // namespace

cPlayScene::cPlayScene() {
  // The handlers stand in the order of ePlayState, 0 for fade-in to 7 for fade-out, so a new state
  // must take the same place in both.
  StateProc = {
      static_cast<StateHandler>(&cPlayScene::CallFadeIn),    static_cast<StateHandler>(&cPlayScene::StateReady),
      static_cast<StateHandler>(&cPlayScene::StatePlay),     static_cast<StateHandler>(&cPlayScene::StatePause),
      static_cast<StateHandler>(&cPlayScene::StateClear),    static_cast<StateHandler>(&cPlayScene::StateMissMenu),
      static_cast<StateHandler>(&cPlayScene::StateGameOver), static_cast<StateHandler>(&cPlayScene::CallFadeOut)};
  ScreenColor.Reset();
  vecForceList.resize(kForces);
  vecShotForceList.resize(kForces);
  // The stage's music starts in SetStage even when the same number played before.
  SaveData.nBgmNo = 0;
  lpPlayResultNameTarget = &sRegName;
  nState = -1;
}

cPlayScene::~cPlayScene() {
  // The global is cleared only while it still points at this scene's own string; a target set by
  // someone else stays.
  if (lpPlayResultNameTarget == &sRegName) lpPlayResultNameTarget = nullptr;
  for (int i : PlaySurfaceIndices()) DDReleaseSurface(&StdSurface[i]);
  DDReleaseSurfaceVector(CharaBmpSurfaces);
  DDReleaseSurfaceVector(SwordSurfaces);
  DDReleaseSurfaceVector(EffectSurfaces);
  DDReleaseSurfaceList(PictureSurfaces);
  DDReleaseSurfaceVector(SceneSurfaces);
  DDReleaseSurfaceList(Off_Msg);
  // Everything goes together, so no object needs telling that another went: the links are dropped
  // first, and a link one side forgot can never lead a destructor to an object already gone.
  auto forget = [](cChara& c) {
    c.vecLinkedBy.clear();
    c.vecShotLinks.clear();
    std::fill(c.vecTarget.begin(), c.vecTarget.end(), nullptr);
    c.pSummoner = nullptr;
  };
  for (auto& c : lstChara) forget(c);
  for (auto& c : vecPlayer) forget(c);
  for (auto& s : lstShot) s.pTarget = s.pShooter = nullptr;
  // The objects go before the lists that point at them.
  for (auto& l : vecForceList) l.clear();
  for (auto& l : vecShotForceList) l.clear();
  lstShot.clear();
  // These are addresses of nodes in lstChara, so they are dropped before the nodes are destroyed.
  vecBlockChara.clear();
  lstChara.clear();
  lstItem.clear();
  vecPlayer.clear();
}

void cPlayScene::Update() { RunStates(); }

void cPlayScene::Init() {
  vecRank.resize(kRankValues, 0);
  vecRankValue.resize(kRankValues, 0);
  SelectImageSet();
  // The names must be in place before either branch below loads surfaces 55..62.
  NameBackgroundSurfaces();
  // FadeOut stores kModePlay in nPrevMode, so one stage following another takes the short path.
  if (SceneManager.nPrevMode != kModePlay) {
    const std::vector<int> surfaces = PlaySurfaceIndices();
    if (!DDLoadSurfaces(StdSurface, surfaces.data(), static_cast<int>(surfaces.size()))) {
      PostClose();
      return;
    }
    BuildShotSheets();
    LoadCharaBitmaps();
    LoadSwordBitmaps();
    LoadEffectBitmaps();
    // BeginPlay sets the lives to nStartLives and so must come before LoseLife; with 3 starting
    // lives, 2 are left afterwards. The other order would give the life back.
    BeginPlay();
    // Entering a stage from another mode uses up a life.
    LoseLife(SaveData);
  } else {
    int backgrounds[kBgSurfaces];
    for (int i = 0; i < kBgSurfaces; ++i) backgrounds[i] = kFirstBgSurface + i;
    if (!DDLoadSurfaces(StdSurface, backgrounds, kBgSurfaces)) {
      PostClose();
      return;
    }
  }
  // bFirst is 1 on both paths; the retries from the pause and miss menus pass 0.
  SetStage(SceneManager.nPrevMode == kModePlay ? 1 : 0, 1);
  MenuCursor.Reset();
  nSubState = 0;
}

void cPlayScene::BeginPlay() {
  const bool replay = SceneManager.nGameType == 4;
  // A new play may preset one variable: with keys 5 and 2, entry 5 of Vars becomes 2. A replay
  // skips this and also keeps its two replay records below.
  if (!replay && SaveData.bLinkKeyed) VecAt(SaveData.Vars, SaveData.nLinkKey1) = SaveData.nLinkKey2;
  SaveData.nLives = SaveData.nStartLives;
  SaveData.nScore = 0;
  ResetStageCounters(SaveData);
  SaveData.bStartPosSet = 0;
  ScrollX.dPos = 0;
  ScrollY.dPos = 0;
  nSubState = 0;
  nBannerTimer = 0;
  nBanner2Timer = 0;
  bWaitRelease = 0;
  nTimeLeft = 0;
  bRegistered = 0;
  lstMsgText.clear();
  if (!replay) {
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
  }
  if (bDirectStageStart) SaveData.nSeriesNo = 1;
  if (SceneManager.bRanking)
    LoadRanking(RankBook, SceneManager.nPlayKind, SaveData.strStageFile, SaveData.bLinkKeyed, SaveData.nLinkKey1,
                SaveData.nLinkKey2);
}

// The unlimited value is tested before the countdown, so it never changes. With 1 life left the
// count drops to 0 and the result is still 1; only the next call returns 0.
int cPlayScene::LoseLife(cSaveData& save) {
  if (bDirectStageStart) return 1;
  if (save.nLives == kUnlimitedLives) return 1;
  if (save.nLives >= 1) {
    --save.nLives;
    return 1;
  }
  return 0;
}

// The pointer leaves vecBlockChara while the node still exists. Go on with the returned iterator,
// since `it` is no longer valid.
std::list<cStageChara>::iterator cPlayScene::RemoveChara(std::list<cStageChara>::iterator it) {
  std::erase(vecBlockChara, &*it);
  return EraseCharaNode(lstChara, it);
}

// List nodes do not move, so the stored address holds until the character is removed. Call this
// once per character, after it is in its final list: duplicates are not checked.
void cPlayScene::IndexBlockChara(cStageChara& chara) {
  if (DefBlockChara(chara.charDef)) vecBlockChara.push_back(&chara);
}

void ResetStageCounters(cSaveData& save) {
  save.nRankValue0 = 0;
  save.nRankValue1 = 0;
  save.nRankValue2 = 0;
  save.nRankValue3 = 0;
  save.nRankValue4 = 0;
}

// The callbacks capture nothing and read the globals when called, so they outlive any one scene;
// without a play scene the close request does nothing.
void InstallPlayServices() {
  GetMainWindowServices().requestPlayClose = [] {
    if (lpPlayScene) lpPlayScene->bClose = 1;
  };
  GetMainWindowServices().stageMusicFlag = [] { return static_cast<int>(SaveData.nBgmOption); };
}

/*
 * Runs the story's world map, where the link under the cursor decides whether a step is allowed
 * and whether a stage is offered. StateWalk leads to StateConfirm, which loads the stage and asks
 * before play; a stage that opens by itself can also be started straight from FadeIn. Position,
 * facing and the way back are kept in SaveData, and Init reads the position and facing from there
 * when the map comes up. After the cursor moves, FindLink has to run before lpLink is used, and
 * SetViewToCursor and BuildMapView before the map is drawn.
 */
#include "frontend/world_map_scene.h"

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "draw/text_list.h"
#include "platform/messages.h"
#include "play/ranking_panel.h"
#include "play/scene_manager.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/stage_loader.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/window_requests.h"

namespace {

constexpr int kMusicSlot = 1;
constexpr int kStoryKind = 0;
constexpr int kUnlimitedLives = 999999;
constexpr const char* kStageLoadError = "ステージファイル %s が読み込めません！";

// Init loads this list and the destructor releases the same one, so a bitmap added here is covered
// by both.
const int kBitmaps[] = {kStdWorldBack, kStdWorldMapChip, kStdWorldEvent, kStdAccessory, kStdWindow, kStdWorkScreen};
constexpr int kBitmapCount = static_cast<int>(sizeof kBitmaps / sizeof kBitmaps[0]);

bool StoryKeepsRankings() { return VecAt(SystemData.ModeEntries, kStoryKind).bRanking != 0; }

}  // namespace

cWorldMapScene::cWorldMapScene() {
  // The order gives the numbers assigned to nState below: 1 walks, 2 asks for confirmation, 3
  // fades out.
  StateProc = {static_cast<StateHandler>(&cWorldMapScene::CallFadeIn),
               static_cast<StateHandler>(&cWorldMapScene::StateWalk),
               static_cast<StateHandler>(&cWorldMapScene::StateConfirm),
               static_cast<StateHandler>(&cWorldMapScene::CallFadeOut)};
}

cWorldMapScene::~cWorldMapScene() { ReleaseBitmaps(kBitmaps, kBitmapCount); }

void cWorldMapScene::Update() {
  // The mask 0xC covers bits 4 and 8, the two that RankingButtons tests. It is done before the
  // base update so that the handlers see this frame's value.
  m_wPressed = m_Buttons.Pressed(Input().wButton, 0xC);
  cFrontScene::Update();
}

void cWorldMapScene::Init() {
  SendModeInfo(VecAt(SystemData.BgmNo, kMusicSlot), VecAt(SystemData.BgmKeep, kMusicSlot), kMusicSlot);
  // The map may name a background picture of its own.
  DDCopyName(StdSurfaceInfo[kStdWorldBack].szName, WorldMap.strBitmap.c_str());
  LoadBitmaps(kBitmaps, kBitmapCount);
  MenuCursor.Reset();
  SaveData.RecountTotalScore();
  MenuCursor.lpTop->nX = SaveData.nMapX;
  MenuCursor.lpTop->nY = SaveData.nMapY;
  SetViewToCursor();
  nFacing = SaveData.nMapFacing;
  FindLink();
  // Gives PrevPos a valid cell before the first step is taken.
  PrevPos = *MenuCursor.lpTop;
  if (MakeSceneSurface(kPanelWidth, kPanelHeight, 1)) RedrawRankingPanel();
  if (LinkIsStage()) LoadStageInfo();
  // Saves on arrival from play but not from the story menu, and after the recount above, so the
  // slot gets the new total.
  if (SaveData.bAutoSave && SceneManager.nPrevMode == kModePlay) SaveData.SaveSlot(SaveData.nSlot);
  BuildMapView();
  nSubState = 0;
}

void cWorldMapScene::FadeIn() {
  if (PaletteMode()) RedrawRankingPanel();
  DrawScene(!SaveData.bMapReturn);
  // What follows runs once, in the frame that ends the fade.
  if (!FadeInStep()) return;
  if (LinkIsStage() && !SaveData.bMapReturn) {
    // Arriving on a stage that opens by itself starts it at once, except back from the story menu.
    if (SceneManager.nPrevMode != kModeStoryMenu && LinkOpensByItself(*lpLink, SaveData)) {
      if (!LoadStageForPlay(lpLink->strStageFile, 1, &StageStartCopy)) {
        ErrBoxPrintf(kStageLoadError, StageFileLastTried().c_str());
        PostErrorClose();
        // Returning here keeps the state from being set to walking at the end, while the program
        // waits to close.
        nState = kAwaitingClose;
        return;
      } else {
        PrepareStage();
        SaveData.nMapBackX = MenuCursor.lpTop->nX;
        SaveData.nMapBackY = MenuCursor.lpTop->nY;
        nSubState = 0;
        nState = 3;
        SceneManager.nNextMode = kModePlay;
        return;
      }
    }
  } else if (LinkIsStage() && SaveData.bMapReturn) {
    // Play left without a clear: the protagonist stands beside the stage again.
    SaveData.bMapReturn = 0;
    // If the stage counts as cleared, the protagonist stays on its cell. Otherwise the cell
    // remembered in nMapBackX and nMapBackY is taken, and the view is rebuilt around it.
    if (!LinkCleared(*lpLink, SaveData)) {
      MenuCursor.lpTop->nX = SaveData.nMapBackX;
      MenuCursor.lpTop->nY = SaveData.nMapBackY;
      SetViewToCursor();
      BuildMapView();
    }
  }
  nState = 1;
}

void cWorldMapScene::FadeOut() {
  DrawScene(true);
  if (FadeOutStep()) LeaveForNextMode(kModeWorldMap);
}

// ---- walking ---------------------------------------------------------------------------------

void cWorldMapScene::FindLink() {
  lpPoint = WorldMap.FindPoint(MenuCursor.lpTop->nX, MenuCursor.lpTop->nY);
  lpLink = FirstCountingLink(lpPoint, SaveData);
}

bool cWorldMapScene::LinkIsStage() const { return lpLink && lpLink->bSkip == kLinkStage; }

// Puts the view's corner 9 cells left of the cursor and 7 above it: a cursor at (20, 10) gives
// (11, 3). Near the map's edge the values go negative, as with x 3, which gives -6.
void cWorldMapScene::SetViewToCursor() {
  nViewX = MenuCursor.lpTop->nX - 9;
  nViewY = MenuCursor.lpTop->nY - 7;
}

void cWorldMapScene::Walk() {
  const cInput& in = Input();
  CURSORPOS& pos = *MenuCursor.lpTop;
  // Remembered only when a direction is given, so while the protagonist stands still PrevPos
  // remains the cell he came from.
  if (in.wDir & 0xF) {
    PrevPos = pos;
    SaveData.nMapBackX = pos.nX;
    SaveData.nMapBackY = pos.nY;
  }
  // One direction counts per call, left before right before up before down, so left and up
  // together move left. At the map's edge the figure turns but does not move.
  if (in.wDir & DIR_LEFT) {
    nFacing = 2;
    if (pos.nX > 0) --pos.nX;
  } else if (in.wDir & DIR_RIGHT) {
    nFacing = 3;
    if (pos.nX < WorldMap.nWidth - 1) ++pos.nX;
  } else if (in.wDir & DIR_UP) {
    nFacing = 1;
    if (pos.nY > 0) --pos.nY;
  } else if (in.wDir & DIR_DOWN) {
    nFacing = 0;
    if (pos.nY < WorldMap.nHeight - 1) ++pos.nY;
  }
  FindLink();
  const int tile = WorldMap.CellAt(pos.nX, pos.nY);
  // A tile number outside vecTile counts as walkable.
  const bool impassable = tile >= 0 && static_cast<std::size_t>(tile) < WorldMap.vecTile.size() &&
                          !WorldMap.vecTile[static_cast<std::size_t>(tile)].bWalkable;
  // A link outweighs the terrain: a cell with a link can be entered even on an impassable tile,
  // unless the link is a wall. The step has already been made at this point, so a refusal puts the
  // cursor back.
  if ((!lpLink && impassable) || (lpLink && lpLink->bSkip == kLinkWall)) {
    pos = PrevPos;
  } else {
    SetViewToCursor();
    SaveData.nMapFacing = nFacing;
    // The map view is built again only when its corner has moved.
    if (nViewX != m_nLastViewX || nViewY != m_nLastViewY) {
      m_nLastViewX = nViewX;
      m_nLastViewY = nViewY;
      BuildMapView();
    }
  }
  // The figure keeps one place on the screen and the map moves beneath it.
  pos.nDrawX = kFigureX;
  pos.nDrawY = kFigureY;
}

// Needs a stage link under the cursor, as lpLink is used unchecked. SetStageFile comes first
// because the best score and the ranking are looked up with the values SaveData then holds.
void cWorldMapScene::LoadStageInfo() {
  SaveData.SetStageFile(lpLink->strStageFile.c_str(), lpLink->bKeyed, lpLink->nKey1, lpLink->nKey2);
  nStageBest = SaveData.GetBestScore(SaveData.strRankBase);
  if (SceneManager.bRanking) {
    LoadRanking(RankBook, SceneManager.nPlayKind, SaveData.strStageFile, SaveData.bLinkKeyed, SaveData.nLinkKey1,
                SaveData.nLinkKey2);
    SaveData.StepRankingView(SceneManager.nPlayKind, 0);
    RedrawRankingPanel();
  }
}

// Button 3 shows or hides the ranking panel, button 4 steps to the next ranking table.
void cWorldMapScene::RankingButtons() {
  if (m_wPressed & 4) {
    if (StoryKeepsRankings()) {
      PlaySe(6);
      SaveData.bRankShown = !SaveData.bRankShown;
    } else {
      SaveData.bRankShown = 0;
    }
    RedrawRankingPanel();
  } else if (m_wPressed & 8) {
    if (StoryKeepsRankings()) {
      // With a single table there is nothing to step to, so neither the sound nor the step
      // happens.
      if (SystemData.CountRankings(SceneManager.nPlayKind) > 1) {
        PlaySe(6);
        SaveData.StepRankingView(SceneManager.nPlayKind, 1);
      }
      RedrawRankingPanel();
    }
  }
}

void cWorldMapScene::StateWalk() {
  cInput& in = Input();
  Walk();
  MenuCursor.PlayCursorSound(in, 3, 0);
  // Walk may have put the cursor back after looking up the refused cell, so lpLink is looked up
  // again for the cell actually stood on.
  FindLink();
  if (LinkIsStage()) {
    CURSORPOS& pos = *MenuCursor.lpTop;
    // Score and ranking are loaded on reaching another stage cell, not in each frame spent on it.
    if (pos.nX != InfoPos.nX || pos.nY != InfoPos.nY) {
      LoadStageInfo();
      InfoPos = pos;
    }
    if (LinkOpensByItself(*lpLink, SaveData)) {
      GoToConfirmation();
      return;
    }
    if (in.wButton & 1) {
      // A cleared stage that cannot be played again is not entered.
      if (!(LinkCleared(*lpLink, SaveData) && lpLink->bRepeat == 0)) GoToConfirmation();
      return;
    }
    RankingButtons();
  }
  if (in.wButton & 2) {
    PlaySe(4);
    // Stored so that Init puts the protagonist back on this cell after the story menu.
    SaveData.nMapX = MenuCursor.lpTop->nX;
    SaveData.nMapY = MenuCursor.lpTop->nY;
    nSubState = 0;
    nState = 3;
    SceneManager.nNextMode = kModeStoryMenu;
    return;
  }
  DrawScene(true);
}

// ---- entering a stage ------------------------------------------------------------------------

void cWorldMapScene::GoToConfirmation() {
  SaveData.nMapX = MenuCursor.lpTop->nX;
  SaveData.nMapY = MenuCursor.lpTop->nY;
  // The question gets a cursor position of its own, above the one that holds the map cell.
  MenuCursor.Push(0);
  nSubState = 0;
  nState = 2;
}

void cWorldMapScene::LeaveConfirmation() {
  if (lpLink && LinkOpensByItself(*lpLink, SaveData))
    *MenuCursor.lpTop = PrevPos;  // the protagonist steps back off the stage
  else
    MenuCursor.Pop(1);
  nSubState = 0;
  nState = 1;
}

// Needs a stage already loaded by LoadStageForPlay and a link that is not null, since both are
// read here.
void cWorldMapScene::PrepareStage() {
  SetPlayLink(SaveData, lpLink);
  SaveData.SetStageFile(LoadedStage.strFileName.c_str(), lpLink->bKeyed, lpLink->nKey1, lpLink->nKey2);
  SaveData.nStageNo = lpLink->nStageNo;
  SaveData.nSeriesNo = 1;
  // Carried lives start one above the stored count, so nLives 2 gives 3, or the unlimited number
  // if the story kind has it. Without carrying, each stage starts with the initial lives of that
  // kind.
  if (SystemData.bCarryLives)
    SaveData.nStartLives = VecAt(SystemData.InfiniteLives, kStoryKind) ? kUnlimitedLives : SaveData.nLives + 1;
  else
    SaveData.nStartLives = VecAt(SystemData.InitialLives, kStoryKind);
}

void cWorldMapScene::StateConfirm() {
  cInput& in = Input();
  if (nSubState == 0) {
    PlaySe(1);
    // The stage is loaded before the question is answered. If that fails, the message appears once
    // and row 0 then leaves the question just as row 1 does.
    m_bStageLoaded = 0;
    if (lpLink && LoadStageForPlay(lpLink->strStageFile, 1, &StageStartCopy))
      m_bStageLoaded = 1;
    else
      ErrBoxPrintf(kStageLoadError, lpLink ? StageFileLastTried().c_str() : "");
    // The cursor starts on row 1, so entering the stage takes a deliberate move to row 0.
    MenuCursor.lpTop->nY = 1;
    nSubState = 1;
  }
  const int x = TextListX(304, 10, 2, 1);
  MenuCursor.MoveGrid(in, x, kConfirmY, 0, 16, 1, 2);
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 1) {
    PlaySe(1);
    if (MenuCursor.lpTop->nY == 0 && m_bStageLoaded) {
      SaveData.nMapFacing = nFacing;
      PrepareStage();
      nSubState = 0;
      nState = 3;
      SceneManager.nNextMode = kModePlay;
    } else {
      LeaveConfirmation();
    }
    return;
  }
  if (in.wButton & 2) {
    PlaySe(2);
    LeaveConfirmation();
    return;
  }
  // The ranking panel can still be switched while the question is open.
  RankingButtons();
  DrawScene(true);
  DrawTextList(&BackBuffer, x, kConfirmY, 10, 2, 1);
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 16, 16, &StdSurface[kStdAccessory], 64, 0,
        DDBLT_COLORKEY);
}

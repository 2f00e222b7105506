/*
 * Runs the challenge list through fade-in, selection and fade-out. DrawScreen paints the whole
 * list into one off-screen surface, and ShowFrame copies that surface to the back buffer each
 * frame, with the cursor laid on top by StateList. Starting a stage or going back records the next
 * mode and moves to the fade-out, whose last step makes the switch. The cursor row counts from 0,
 * while stage numbers and file names count from 1.
 */
#include "frontend/challenge_scene.h"

#include <algorithm>

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "play/ranking_panel.h"
#include "play/scene_manager.h"
#include "records/data_paths.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/stage_loader.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/menu_cursor.h"
#include "shell/number_text.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

constexpr int kMusicSlot = 2;
constexpr int kChallengeKind = 1;
constexpr int kUnlimitedLives = 999999;

const int kBitmaps[] = {kStdAccessory, kStdWindow};
constexpr int kBitmapCount = 2;

bool ChallengeKeepsRankings() { return VecAt(SystemData.ModeEntries, kChallengeKind).bRanking != 0; }

DDSURFACEDATA* Screen() { return SceneSurfaces.empty() ? nullptr : &SceneSurfaces[0]; }

}  // namespace

std::string ChallengeStageFile(int stage) {
  std::string name;
  StrFormat(name, "%s%02d-1.%s", DataPaths[PATH_CHALLENGE_STAGE_PREFIX].c_str(), stage, DataExts[EXT_STAGE].c_str());
  return name;
}

cChallengeScene::cChallengeScene() {
  // nState indexes this list: FadeIn moves it to 1 and StateList to 2.
  StateProc = {static_cast<StateHandler>(&cChallengeScene::CallFadeIn),
               static_cast<StateHandler>(&cChallengeScene::StateList),
               static_cast<StateHandler>(&cChallengeScene::CallFadeOut)};
}

cChallengeScene::~cChallengeScene() { ReleaseBitmaps(kBitmaps, kBitmapCount); }

void cChallengeScene::Update() {
  // Taken before the base Update, which runs the states that read m_wPressed; 0xC is bits 4 and 8,
  // buttons 3 and 4.
  m_wPressed = m_Buttons.Pressed(Input().wButton, 0xC);
  cFrontScene::Update();
}

void cChallengeScene::Init() {
  SendModeInfo(VecAt(SystemData.BgmNo, kMusicSlot), VecAt(SystemData.BgmKeep, kMusicSlot), kMusicSlot);
  LoadBitmaps(kBitmaps, kBitmapCount);
  MenuCursor.Reset();
  // Puts the cursor and scroll back where the last started stage left them, before DrawScreen uses
  // nListTop to pick its rows.
  MenuCursor.lpTop->nY = SceneManager.nChallengeStage;
  nListTop = SceneManager.nChallengeTop;
  LoadStageInfo(MenuCursor.lpTop->nY + 1);
  if (MakeSceneSurface(640, 480, 0)) DrawScreen();
  nSubState = 0;
}

void cChallengeScene::RecountRows() {
  nListCount = SystemData.bChallengeAllOpen ? SystemData.nChallengeStages : SaveData.nChallengeOpen;
  // With 25 stages and nListTop at 18, 7 rows are left; a top past the end gives 0, not a negative
  // count.
  nListRows = std::clamp(nListCount - nListTop, 0, kVisibleRows);
}

void cChallengeScene::LoadStageInfo(int stage) {
  // Must come before LoadRanking, which is given the file name and link keys held in SaveData.
  SaveData.SetStageFile(ChallengeStageFile(stage).c_str(), 0, 0, 0);
  if (SceneManager.bRanking)
    LoadRanking(RankBook, SceneManager.nPlayKind, SaveData.strStageFile, SaveData.bLinkKeyed, SaveData.nLinkKey1,
                SaveData.nLinkKey2);
}

void cChallengeScene::DrawScreen() {
  DDSURFACEDATA* s = Screen();
  if (!s) return;
  Font& large = Fonts[2];
  large.DrawFrame(s, 1, 1, 638, 478);
  const std::string& heading = VecAt(SystemData.TitleMenu, 2).strText;
  // Centred on x 320 at 32 pixels a character: 5 characters take 160, so the text starts at 240.
  large.Printf(s, 320 - (GetCharCount(heading.c_str()) * 32) / 2, 32, "%s", heading.c_str());
  if (SystemData.bChallengeShowTotal && SaveData.nTotalScore > 0) {
    const std::string& label = VecAt(SystemData.Texts, 4);
    const int w = (GetCharCount(label.c_str()) + CountDigits(SaveData.nTotalScore)) * 16;
    Fonts[1].Printf(s, 320 - w / 2, 88, "%s%d", label.c_str(), SaveData.nTotalScore);
  }
  if (!SaveData.bRankShown && SystemData.bChallengeShowBest)
    large.Printf(s, 32, 128, "         %s", VecAt(SystemData.Texts, 3).c_str());
  RecountRows();
  const std::string& rowLabel = VecAt(SystemData.Texts, 0);
  // Rows start at x 64, so this leaves room for the label and two digits: a 5-character label
  // gives 288.
  const int signX = (GetCharCount(rowLabel.c_str()) + 4) * 32;
  for (int i = 0; i < nListRows; ++i) {
    const int f = nListTop + i;
    const int y = kListY + kRowPitch * i;
    large.Printf(s, 64, y, "%s%d", rowLabel.c_str(), f + 1);
    const cIntPair& entry = VecAt(SaveData.ChallengeList, f);
    if (entry.nFirst) DDBlt(s, signX, y, 32, 32, &StdSurface[kStdAccessory], 96, 0, DDBLT_COLORKEY);
    if (SystemData.bChallengeShowBest) large.Printf(s, signX + 64, y, "%d", entry.nSecond);
  }
  if (ChallengeKeepsRankings() && SaveData.bRankShown) DrawRankingOf(s, kPanelX, kPanelY, SaveData.nRankKind, -1);
}

void cChallengeScene::ShowFrame() {
  DDSURFACEDATA* s = Screen();
  if (s) {
    // A lost surface has to be painted again before it is copied; the flag is cleared so this
    // happens once per loss.
    if (s->bLost) {
      DrawScreen();
      s->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, s, 0, 0, DDBLT_OPAQUE);
  }
  CyclePalette();
}

void cChallengeScene::FadeIn() {
  if (PaletteMode()) DrawScreen();
  ShowFrame();
  if (FadeInStep()) nState = 1;
}

void cChallengeScene::FadeOut() {
  ShowFrame();
  if (FadeOutStep()) LeaveForNextMode(kModeChallenge);
}

void cChallengeScene::StateList() {
  cInput& in = Input();
  RecountRows();
  MenuCursor.MoveList(in, 1, nListTop, kListY, kRowPitch, kCursorX, nListRows, nListCount, 1);
  MenuCursor.PlayCursorSound(in, 3, 0);
  const int row = MenuCursor.lpTop->nY;
  // The ranking belongs to the stage under the cursor, so a direction press reloads it and
  // repaints.
  if (in.wDir & 0xF) {
    LoadStageInfo(row + 1);
    DrawScreen();
  }
  if (in.wButton & 1) {
    const std::string name = ChallengeStageFile(row + 1);
    // On failure nState stays 1, so the list goes on and another stage can be chosen.
    if (!LoadStageForPlay(name, 1, &StageStartCopy)) {
      PlaySe(3);
      ErrBoxPrintf("ステージファイル %s が読み込めません！", name.c_str());
    } else {
      PlaySe(1);
      SaveData.SetStageFile(LoadedStage.strFileName.c_str(), 0, 0, 0);
      SaveData.nSeriesNo = 1;
      SaveData.nStageNo = row + 1;
      if (VecAt(SystemData.InfiniteLives, kChallengeKind)) {
        SaveData.nStartLives = SaveData.nLives = kUnlimitedLives;
      } else {
        SaveData.nStartLives = VecAt(SystemData.InitialLives, kChallengeKind);
        // With 3 initial lives, nStartLives is 3 and nLives 2; the unlimited case takes none off.
        SaveData.nLives = SaveData.nStartLives - 1;
      }
      SaveData.bSeries = 1;
      SceneManager.nChallengeStage = row;
      SceneManager.nChallengeTop = nListTop;
      SceneManager.nNextMode = kModePlay;
      SceneManager.nPrevMode = kModeChallenge;
      nState = 2;
    }
  } else if (in.wButton & 2) {
    PlaySe(2);
    SceneManager.nNextMode = kModeTitle;
    SceneManager.nPrevMode = kModeChallenge;
    nState = 2;
  } else if (m_wPressed & 4) {
    if (ChallengeKeepsRankings()) {
      PlaySe(6);
      SaveData.bRankShown = !SaveData.bRankShown;
      // The panel is part of the off-screen picture, so the toggle shows only after a repaint.
      DrawScreen();
    } else {
      SaveData.bRankShown = 0;
    }
  } else if ((m_wPressed & 8) && ChallengeKeepsRankings()) {
    if (SystemData.CountRankings(SceneManager.nPlayKind) > 1) {
      PlaySe(6);
      SaveData.StepRankingView(SceneManager.nPlayKind, 1);
    }
    DrawScreen();
  }
  // The opaque full-screen copy covers the previous cursor, so the cursor must be drawn after it.
  ShowFrame();
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 32, 32, &StdSurface[kStdAccessory], 0, 0,
        DDBLT_COLORKEY);
}

// The states of the play scene other than play itself: fade-in, start banners, pause menu, stage
// clear, miss menu, game over and fade-out.
#include <string>

#include "draw/command_window.h"
#include "draw/dd_blit.h"
#include "draw/fade_effects.h"
#include "draw/global_objects.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "draw/text_list.h"
#include "platform/input_devices.h"
#include "platform/messages.h"
#include "platform/virtual_keys.h"
#include "play/play_scene.h"
#include "play/ranking_panel.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/free_stage.h"
#include "records/ranking_file.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/menu_cursor.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

constexpr int kWordBmp = 51;       // "bmp\Word.bmp"
constexpr int kAccessoryBmp = 49;  // "bmp\Accessory.bmp"
constexpr int kBannerFrames = 80;
// This is a counter value, not a number of calls: StateClear adds 4 per call, so 200 is reached on
// the 50th.
constexpr int kClearFrames = 200;

// System texts of the pause menu (19..22) and of the miss menu (23, 24), and the registration hint.
constexpr int kPauseTextFirst = 19;
constexpr int kMissTextFirst = 23;
constexpr int kRegisterHintText = 28;

// The values index vecPauseMenu and also count from the first pause text, so kPauseMap, 3, shows
// text 22.
enum ePauseEntry { kPauseTitle = 0, kPauseResume = 1, kPauseRetry = 2, kPauseMap = 3 };

cInput& Input0() { return VecAt(InputList, 0); }

// Mask 3 covers button bits 1 and 2, the two the menus test, so a button held down counts as one
// press.
void MenuInput(cInput& in) {
  MenuRepeat(in);
  EdgeTrigger(in, 3);
}

// The high bit tells whether the key is down now; the low bit is ignored.
bool KeyDown(int vk) { return (static_cast<unsigned short>(plat::GetAsyncKeyState(vk)) & 0x8000) != 0; }

bool FreeStageFromStart() { return bDirectStageStart; }

void DrawWordBanner(int x, int y, int w, int sx, int sy) {
  DDBlt(&BackBuffer, x, y, w, 32, &StdSurface[kWordBmp], sx, sy, 1);
}

void DrawCursorGlyph() {
  if (!MenuCursor.lpTop) return;
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 16, 16, &StdSurface[kAccessoryBmp], 64, 0, 1);
}

}  // namespace

// The fades of 8-bit colour compute the working palette from the project palette, which holds the
// user's colour scheme; the palette of start-up would undo the scheme for the whole stage.
void cPlayScene::FadeIn() {
  Draw(0, 1, 0, 1);
  if (DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, SceneManager.nFadeSpeed, SrcPalette, false)) nState = kPlayReady;
}

// Each call shows one frame of one banner and returns, and the timers remember how far it got.
// With both stage banners on, calls 1..80 show the first, 81..160 the second, and call 161 starts
// play.
void cPlayScene::StateReady() {
  const cStage& stage = LoadedStage;
  Draw(0, 1, 0, 1);
  bool banners = !(bTestPlay && FreeStageFromStart());
  if (banners && SceneManager.nGameType == 4) {
    if (nBannerTimer < kBannerFrames) {
      ++nBannerTimer;
      DrawWordBanner(256, 224, 128, 0, 32);
      return;
    }
    // After the replay banner the stage's own two banners are skipped.
    banners = false;
  }
  if (banners && stage.bStartBanner1 && nBannerTimer < kBannerFrames) {
    ++nBannerTimer;
    DrawWordBanner(256, 224, 128, 0, 0);
    // The stage number starts right of the banner, at x 384 (no field to align it in).
    DDDrawNumber(&BackBuffer, 384, 224, 32, 32, &StdSurface[kWordBmp], 0, 128, 1, SaveData.nSeriesNo, 0, 0);
    return;
  }
  if (banners && stage.bStartBanner2 && nBanner2Timer < kBannerFrames) {
    ++nBanner2Timer;
    DrawWordBanner(280, 224, 80, 160, 0);
    return;
  }
  cPlayer& p = Player();
  p.anime.Set(p.bFloat ? 2 : 0, 1);
  nBannerTimer = 0;
  nState = kPlayPlaying;
}

// The menu is rebuilt on each call and entries are then disabled by play kind. Kinds 0 and 1 allow
// a retry only if the system data permits it and the stage is already cleared; other kinds always
// allow it. The map is open to kind 0 alone.
void cPlayScene::StatePause() {
  if (RequestReplaySave()) return;
  vecPauseMenu.assign(4, cCmdEntry());
  for (int i = 0; i < 4; ++i) {
    vecPauseMenu[static_cast<std::size_t>(i)].bEnabled = 1;
    vecPauseMenu[static_cast<std::size_t>(i)].strText = VecAt(SystemData.Texts, kPauseTextFirst + i);
  }
  const int stageNo = SaveData.nStageNo;
  switch (SceneManager.nPlayKind) {
    case 0: {
      const bool cleared = VecAt(SaveData.StageClear, stageNo) != 0;
      if (!(SystemData.bRetryAfterClearStory && cleared)) vecPauseMenu[kPauseRetry].bEnabled = 0;
      if (!(SystemData.bMapAfterClearStory && cleared)) vecPauseMenu[kPauseMap].bEnabled = 0;
      break;
    }
    case 1: {
      // Stage numbers count from 1 here and the list from 0, so stage 3 reads element 2.
      const bool cleared = VecAt(SaveData.ChallengeList, stageNo - 1).nFirst != 0;
      if (!(SystemData.bRetryAfterClearChallenge && cleared)) vecPauseMenu[kPauseRetry].bEnabled = 0;
      vecPauseMenu[kPauseMap].bEnabled = 0;
      break;
    }
    default: vecPauseMenu[kPauseMap].bEnabled = 0; break;
  }
  if (nSubState == 0) {
    // Only the first call places the cursor, on the resume entry; later calls must leave it where
    // the player moved it.
    if (MenuCursor.lpTop) MenuCursor.lpTop->nY = kPauseResume;
    nSubState = 1;
  }
  cInput& in = Input0();
  MenuInput(in);
  const int left = cCmd::CenterX(320, vecPauseMenu);
  MenuCursor.MoveGrid(in, left, 272, 0, 16, 1, cCmd::GetCmdCount(vecPauseMenu));
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 1) {
    const int row = MenuCursor.lpTop ? MenuCursor.lpTop->nY : 0;
    PlaySe(1);
    switch (cCmd::GetCmdNum(row, vecPauseMenu)) {
      case kPauseTitle:
        nState = kPlayFadeOut;
        if (FreeStageFromStart()) {
          // The message is posted, not sent, so this call finishes before the window handles it.
          plat::PostMessageA(hWndMain, plat::WM_CLOSE, 0, 0);
        } else {
          SceneManager.nNextMode = kModeTitle;
          // The title menu comes back on the item that started this play.
          if (MenuCursor.lpTop) MenuCursor.lpTop->nY = SceneManager.nGameType;
          nSubState = 0;
        }
        break;
      case kPauseResume:
        // The button that chose the entry is still down; without this it would act in the play
        // state at once.
        bWaitRelease = 1;
        // This need not be the play state, since the clear and game over states open the menu as
        // well.
        nState = nResumeState;
        nSubState = nResumeSubState;
        break;
      case kPauseRetry:
        bWaitRelease = 1;
        // The save data is restored before SetStage so that the set-up starts from the restored
        // values. The stage then goes straight to its banners, without a fade.
        SaveData.RestoreStageStart(1);
        SetStage(1, 0);
        nState = kPlayReady;
        nSubState = 0;
        break;
      case kPauseMap:
        bWaitRelease = 1;
        SaveData.RestoreStageStart(0);
        SaveData.bMapReturn = 1;
        SceneManager.nNextMode = kModeWorldMap;
        nSubState = 0;
        nState = kPlayFadeOut;
        break;
      default: break;
    }
    return;
  }
  // The second button does the same as the resume entry, with its own sound.
  if (in.wButton & 2) {
    PlaySe(2);
    bWaitRelease = 1;
    nState = nResumeState;
    nSubState = nResumeSubState;
    return;
  }
  Draw(0, 1, 0, 1);
  cCmd::Draw(&BackBuffer, left, 272, vecPauseMenu);
  DrawCursorGlyph();
}

void cPlayScene::StateClear() {
  const cStage& stage = LoadedStage;
  // With setting 0 the screen waits for a button and offers pause, replay saving and ranking. With
  // any other value it leaves by itself once the counter is full.
  const bool confirm = stage.nClearSetting31 == 0;
  const int regMode = OptionData.nRankingMode;
  if (confirm) {
    if (CheckPauseKey()) {
      // The pause menu places its cursor only when it is entered with sub-state 0.
      nSubState = 0;
      nState = kPlayPause;
      return;
    }
    // A handled save key does not end this state's call: its frame is still drawn.
    RequestReplaySave();
    // VK_F1 + 2 is F3. Ranking modes 0 and 1 register with this key, modes 2 and 3 when the screen
    // is left.
    if ((regMode == 0 || regMode == 1) && KeyDown(plat::VK_F1 + 2)) RegisterRanking();
  }
  if (nSubState == 0) {
    nBannerTimer = 0;
    nSubState = 1;
  }
  if (nSubState != 1) return;
  cInput& in = Input0();
  MenuInput(in);
  // A press before the counter reaches 200 is lost, and as a held button counts once, it has to be
  // pressed again.
  const bool leave = confirm ? (in.wButton & 1) && nBannerTimer >= kClearFrames : nBannerTimer >= kClearFrames;
  if (leave) {
    if (confirm) {
      if (bRankIn && (regMode == 2 || regMode == 3))
        RegisterRanking();
      else
        PlaySe(1);
    }
    // The mode chosen here takes effect only when FadeOut has finished and copies it to nMode.
    SceneManager.nNextMode = StageClearResult();
    nBannerTimer = 0;
    nSubState = 0;
    nState = kPlayFadeOut;
    return;
  }
  bool anyRank = false;
  // A rank of -1 means no place in that table, so one other value is enough to offer registration.
  for (int r : vecRank) anyRank = anyRank || r != -1;
  if (confirm && !bRegistered && anyRank && (regMode == 0 || regMode == 1)) {
    Draw(0, 1, 0, 0);
    const std::string& hint = VecAt(SystemData.Texts, kRegisterHintText);
    // Half the text width is taken off the screen centre at 16 pixels a character: 20 characters
    // start at x 160.
    Fonts[1].Draw(&BackBuffer, 320 - GetCharCount(hint.c_str()) * 16 / 2, 456, hint.c_str(), 0);
  } else {
    Draw(0, 1, 0, 1);
  }
  if (!stage.bClearBanner) {
    // Without a banner the counter is full at once, so the result shows on the first call and the
    // next may leave.
    nBannerTimer = kClearFrames;
  } else {
    nBannerTimer += 4;
    // The two parts close in as the counter grows: the distance is 96 on the first call and 4 on
    // the 24th, and from the 25th the banner is drawn whole.
    if (nBannerTimer < 100)
      DDSplit(&BackBuffer, 256, 192, 128, 32, 4, 100 - nBannerTimer, &StdSurface[kWordBmp], 0, 64, 1, 0);
    else
      DrawWordBanner(256, 192, 128, 0, 64);
  }
  if (nBannerTimer >= kClearFrames && SceneManager.bRanking && confirm) DrawStageResult(&BackBuffer, 336, 224, vecRank);
}

void cPlayScene::StateMissMenu() {
  if (RequestReplaySave()) return;
  if (nSubState == 0) {
    if (MenuCursor.lpTop) MenuCursor.lpTop->nY = 0;
    nSubState = 1;
  }
  cInput& in = Input0();
  MenuInput(in);
  const int left = TextListX(320, kMissTextFirst, 2, 1);
  MenuCursor.MoveGrid(in, left, 272, 0, 16, 1, 2);
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 1) {
    const int row = MenuCursor.lpTop ? MenuCursor.lpTop->nY : 0;
    PlaySe(1);
    // Row 0 plays the stage again from its banners; the other row fades out to the world map.
    if (row == 0) {
      SetStage(1, 0);
      nState = kPlayReady;
    } else {
      SaveData.bMapReturn = 1;
      SceneManager.nNextMode = kModeWorldMap;
      nSubState = 0;
      nState = kPlayFadeOut;
    }
    return;
  }
  Draw(0, 1, 0, 1);
  DrawTextList(&BackBuffer, left, 272, kMissTextFirst, 2, 1);
  DrawCursorGlyph();
}

void cPlayScene::StateGameOver() {
  if (CheckPauseKey()) {
    nSubState = 0;
    nState = kPlayPause;
    return;
  }
  if (RequestReplaySave()) return;
  // No edge detection here: a button already held when the state began counts.
  if (Input0().wButton & 1) {
    PlaySe(1);
    nState = kPlayFadeOut;
    SceneManager.nNextMode = kModeTitle;
    return;
  }
  Draw(0, 1, 0, 1);
  // Without the banner the state still waits for the button over the frozen field.
  if (LoadedStage.bGameOverBanner) DDBlt(&BackBuffer, 248, 224, 144, 32, &StdSurface[kWordBmp], 0, 96, 1);
}

// Returns early on each call until the fade is complete; the change of mode below then runs once.
void cPlayScene::FadeOut() {
  if (!DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, SceneManager.nFadeSpeed, SrcPalette, false)) return;
  DDFillSurface(&BackBuffer, 16);
  // Game type 3 outside a series, or a direct start, starts the same stage file again. If that
  // fails a close is posted, but the lines below still run.
  if ((SceneManager.nGameType == 3 && !SaveData.bSeries) || FreeStageFromStart()) {
    SaveData.bSeries = 0;
    if (!StartFreeStage(LoadedStage.strFileName.c_str(), 0)) PostErrorClose();
  }
  SceneManager.nFrameRate = 60;
  SceneManager.nMode = SceneManager.nNextMode;
  // Init reads this to tell a change of stage from a fresh entry, and on kModePlay it skips the
  // full load and BeginPlay.
  SceneManager.nPrevMode = kModePlay;
  nState = -1;
}

/*
 * Runs the title screen as a small state machine: fade in, main menu, slot list, fade out. Init
 * gathers the enabled entries of SystemData.TitleMenu into nItem and draws them into the first
 * scene surface, which Draw copies over the title picture. Choose turns the confirmed row into a
 * play kind and a next mode; SceneManager.nNextMode has to be set by the time FadeOut hands over.
 * Saves are loaded and listed through the hooks of GetSaveSlotAccess, each tested before it is
 * called.
 */
#include "frontend/title_scene.h"

#include <algorithm>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "frontend/new_story.h"
#include "frontend/open_requests.h"
#include "frontend/save_slot_access.h"
#include "frontend/slot_info.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

// The values are positions in StateProc, so a new state has to take the same place here and in the
// constructor's list.
enum TitleState { kFadeIn = 0, kMainMenu = 1, kSlotChoice = 2, kFadeOut = 3 };

// Entry numbers of SystemData.TitleMenu. They also pick the row of the item picture: entry 3 is
// copied from y 96.
enum TitleEntry { kNewStory = 0, kContinue = 1, kChallenge = 2, kFreePlay = 3, kReplay = 4, kOption = 5, kQuit = 6 };

constexpr int kBitmaps[] = {kStdTitle, kStdGameMode, kStdAccessory, kStdWindow};
constexpr int kBitmapCount = 4;

constexpr int kSlotListX = 160;
constexpr int kSlotListY = 160;
constexpr int kMaxSlotRows = 10;

constexpr int kTitleMusicSlot = 0;

// The play kind of a run and whether it keeps rankings, as the system data says for that kind.
void SetPlayKind(int kind) {
  SceneManager.nPlayKind = kind;
  SceneManager.bRanking = VecAt(SystemData.ModeEntries, kind).bRanking;
}

}  // namespace

cTitleScene::cTitleScene() {
  nState = -1;
  StateProc = {static_cast<StateHandler>(&cTitleScene::CallFadeIn), static_cast<StateHandler>(&cTitleScene::MainMenu),
               static_cast<StateHandler>(&cTitleScene::SlotChoice),
               static_cast<StateHandler>(&cTitleScene::CallFadeOut)};
}

cTitleScene::~cTitleScene() { ReleaseBitmaps(kBitmaps, kBitmapCount); }

void cTitleScene::Init() {
  SendModeInfo(VecAt(SystemData.BgmNo, kTitleMusicSlot), VecAt(SystemData.BgmKeep, kTitleMusicSlot), kTitleMusicSlot);
  LoadBitmaps(kBitmaps, kBitmapCount);
  MenuCursor.Reset();

  nItemCount = 0;
  const auto& menu = SystemData.TitleMenu;
  // Disabled entries leave no gap: with 0, 1 and 3 enabled, nItem holds 0, 1, 3 and the third row
  // chooses entry 3.
  for (std::size_t i = 0; i < menu.size() && nItemCount < kMaxItems; ++i)
    if (menu[i].bEnabled) nItem[nItemCount++] = static_cast<std::int32_t>(i);
  // One item is kept even when none is enabled, because the std::clamp in MainMenu needs an upper
  // bound of at least 0.
  if (nItemCount == 0) {
    nItem[0] = 0;
    nItemCount = 1;
  }

  // Back on the item chosen last; a choice not shown puts the row out of range, and the first move
  // of the menu takes it to the top.
  std::int32_t row = SceneManager.nGameType;
  for (int i = 0; i < nItemCount; ++i)
    if (nItem[i] == SceneManager.nGameType) row = i;
  MenuCursor.lpTop->nY = row;

  const bool picture = SystemData.bPictureTitle != 0;
  const int pictureWidth = StdSurface[kStdGameMode].nWidth;
  // The items start 32 pixels inside the surface, leaving room for the cursor, so this centres
  // them on x 320: a picture 192 wide gives a menu x of 192 and items from 224 to 416.
  if (picture) m_nMenuX = 288 - pictureWidth / 2;
  // A longest text of 5 characters gives 5 * 32 + 34 = 194: 32 for the cursor, 160 for the text
  // and 1 pixel on either side of the frame.
  const int width = picture ? pictureWidth + 32 : LongestItemText() * 32 + 34;
  if (MakeSceneSurface(width, nItemCount * 32 + 2, 1)) DrawMenuPicture();
  nSubState = 0;
}

int cTitleScene::LongestItemText() const {
  int longest = 0;
  for (int i = 0; i < nItemCount; ++i)
    longest = std::max(longest, GetCharCount(VecAt(SystemData.TitleMenu, nItem[i]).strText.c_str()));
  return longest;
}

void cTitleScene::DrawMenuPicture() {
  // FadeIn calls this without checking that Init got its surface.
  if (SceneSurfaces.empty()) return;
  DDSURFACEDATA* menu = &SceneSurfaces[0];
  if (SystemData.bPictureTitle) {
    DDSURFACEDATA* items = &StdSurface[kStdGameMode];
    DDFillSurface(menu, 0);
    for (int i = 0; i < nItemCount; ++i) DDBlt(menu, 32, 32 * i, items->nWidth, 32, items, 0, 32 * nItem[i], 0);
    return;
  }
  DDBltFrame(menu, 1, 1, menu->nWidth - 2, menu->nHeight - 2, &StdSurface[kStdWindow], 1, 240);
  for (int i = 0; i < nItemCount; ++i)
    Fonts[2].Draw(menu, 32, 32 * i, VecAt(SystemData.TitleMenu, nItem[i]).strText.c_str(), 0);
}

void cTitleScene::Draw() {
  DDBlt(&BackBuffer, 0, 0, 640, 480, &StdSurface[kStdTitle], 0, 0, 0);
  if (!SceneSurfaces.empty()) {
    DDSURFACEDATA* menu = &SceneSurfaces[0];
    // A surface restored after a lost device is empty.
    if (menu->bLost) {
      DrawMenuPicture();
      // Cleared after the redraw, so the picture is drawn again once for each loss and not in
      // every frame.
      menu->bLost = 0;
    }
    DDBlt(&BackBuffer, m_nMenuX, m_nMenuY, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
  }
  CyclePalette();
}

void cTitleScene::FadeIn() {
  if (PaletteMode()) DrawMenuPicture();
  Draw();
  if (FadeInStep()) nState = kMainMenu;
}

void cTitleScene::MainMenu() {
  cInput& input = Input();
  MenuCursor.MoveGrid(input, m_nMenuX, m_nMenuY, 0, 32, 1, nItemCount);
  MenuCursor.PlayCursorSound(input, 2, 0);
  if (!(input.wButton & 1)) {
    Draw();
    DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 32, 32, &StdSurface[kStdAccessory], 0, 0, 1);
    return;
  }
  PlaySe(1);
  // The row indexes nItem, so it is held to the items shown whatever the cursor reports.
  const int row = std::clamp(MenuCursor.lpTop->nY, 0, nItemCount - 1);
  Choose(nItem[row]);
}

void cTitleScene::Choose(int entry) {
  // Kept so that Init can look for this item when the title comes up again and put the cursor on
  // it.
  SceneManager.nGameType = entry;
  switch (entry) {
    case kNewStory:
      SetPlayKind(0);
      NewStory();
      SceneManager.nNextMode = kModeWorldMap;
      nState = kFadeOut;
      break;
    case kContinue:
      SetPlayKind(0);
      // The slot list gets a cursor position of its own; the menu's row stays below it and comes
      // back with the Pop on cancel.
      MenuCursor.Push(0);
      nState = kSlotChoice;
      nSubState = 0;
      break;
    case kChallenge: {
      SetPlayKind(1);
      const SaveSlotAccess& access = GetSaveSlotAccess();
      // A hook that is not set counts as a failed load.
      if (!access.loadChallenge || !access.loadChallenge(SaveData)) {
        // No challenge played yet: every challenge stage starts uncleared.
        SaveData.Reset();
        SaveData.ChallengeList.assign(static_cast<std::size_t>(std::max(0, SystemData.nChallengeStages)),
                                      cIntPair(0, 0));
      }
      SceneManager.nNextMode = kModeChallenge;
      nState = kFadeOut;
      break;
    }
    case kFreePlay:
      SetPlayKind(2);
      // A false result leaves nState at kMainMenu, so the menu simply goes on in the next frame.
      // The replay request below works the same way.
      if (RequestOpenStage()) {
        SceneManager.nNextMode = kModePlay;
        nState = kFadeOut;
      }
      break;
    case kReplay:
      SetPlayKind(3);
      if (RequestOpenReplay()) {
        SceneManager.nNextMode = kModePlay;
        nState = kFadeOut;
      }
      break;
    case kOption:
      SceneManager.nNextMode = kModeOption;
      nState = kFadeOut;
      break;
    case kQuit: CloseProgram(); break;
    default: break;
  }
}

void cTitleScene::SlotChoice() {
  cInput& input = Input();
  const SaveSlotAccess& access = GetSaveSlotAccess();
  // Choose sets nSubState to 0, so this set-up runs once each time the list is opened.
  if (nSubState == 0) {
    *MenuCursor.lpTop = CURSORPOS{};
    nSlotTop = 0;
    if (access.loadSlotList) access.loadSlotList(SlotInfoList);
    nSubState = 1;
  }
  const int slots = static_cast<int>(SlotInfoList.size());
  nSlotRows = std::min(slots, kMaxSlotRows);
  MenuCursor.MoveList(input, 1, nSlotTop, kSlotListY, 16, kSlotListX, nSlotRows, slots, 1);
  MenuCursor.PlayCursorSound(input, 3, 0);
  if (input.wButton & 1) {
    // A slot whose file cannot be read now is refused like an empty one, rather than going on to
    // the map with a half-read record.
    const int slot = MenuCursor.lpTop->nY;
    // The tests run from left to right: the file is read only for a slot that SlotHoldsSave
    // accepts.
    if (SlotHoldsSave(slot) && access.loadSlot && access.loadSlot(SaveData, slot)) {
      PlaySe(1);
      SceneManager.nNextMode = kModeWorldMap;
      nState = kFadeOut;
    } else {
      PlaySe(3);
    }
    return;
  }
  if (input.wButton & 2) {
    PlaySe(2);
    MenuCursor.Pop(1);
    nState = kMainMenu;
    nSubState = 0;
    return;
  }
  // Draw is not used here because it would put the main menu over the title picture, where the
  // list goes.
  DDBlt(&BackBuffer, 0, 0, 640, 480, &StdSurface[kStdTitle], 0, 0, 0);
  CyclePalette();
  if (access.drawSlotList) access.drawSlotList(&BackBuffer, kSlotListX, kSlotListY, SlotInfoList, nSlotTop, nSlotRows);
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 16, 16, &StdSurface[kStdAccessory], 64, 0, 1);
}

void cTitleScene::FadeOut() {
  if (FadeOutStep()) LeaveForNextMode(kModeTitle);
}

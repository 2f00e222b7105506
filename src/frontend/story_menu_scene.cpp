#include "frontend/story_menu_scene.h"

#include <algorithm>
#include <string>

#include "draw/dd_blit.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "draw/text_list.h"
#include "frontend/slot_info.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/number_text.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

constexpr int kMusicSlot = 1;
constexpr int kMaxItems = 4;
constexpr int kMaxSlotRows = 10;
constexpr DWORD kBackground = 16;
constexpr DWORD kFrameColour = 240;

constexpr int kStdSymbol = 50;  // "bmp\\Symbol.bmp"
const int kBitmaps[] = {kStdWindow, kStdSymbol, kStdAccessory};
constexpr int kBitmapCount = 3;

// The system texts of the sub-menus and the rows where they are shown.
constexpr int kSaveTexts = 12;
constexpr int kSaveTextsY = 400;
constexpr int kAutoSaveTexts = 14;
constexpr int kAutoSaveTextsY = 224;
constexpr int kNeverSavedText = 16;
constexpr int kNeverSavedY = 232;
constexpr int kTitleTexts = 17;
constexpr int kTitleTextsY = 224;

void FillBackground() { DDFillRect(&BackBuffer, 0, 0, 640, 480, kBackground); }

}  // namespace

cStoryMenuScene::cStoryMenuScene() {
  nSubState = 0;
  StateProc = {static_cast<StateHandler>(&cStoryMenuScene::CallFadeIn),
               static_cast<StateHandler>(&cStoryMenuScene::StateMenu),
               static_cast<StateHandler>(&cStoryMenuScene::StateSave),
               static_cast<StateHandler>(&cStoryMenuScene::StateAutoSave),
               static_cast<StateHandler>(&cStoryMenuScene::StateBackToMap),
               static_cast<StateHandler>(&cStoryMenuScene::StateBackToTitle),
               static_cast<StateHandler>(&cStoryMenuScene::CallFadeOut)};
}

cStoryMenuScene::~cStoryMenuScene() { ReleaseBitmaps(kBitmaps, kBitmapCount); }

void cStoryMenuScene::Init() {
  // The world map's music goes on when its continue flag is set.
  SendModeInfo(VecAt(SystemData.BgmNo, kMusicSlot), VecAt(SystemData.BgmKeep, kMusicSlot), kMusicSlot);
  LoadBitmaps(kBitmaps, kBitmapCount);
  nItemCount = 0;
  for (std::size_t i = 0; i < SystemData.StoryMenu.size() && nItemCount < kMaxItems; ++i)
    if (SystemData.StoryMenu[i].bEnabled) nItem[nItemCount++] = static_cast<std::int32_t>(i);
  if (nItemCount == 0) {
    nItem[0] = 0;
    nItemCount = 1;
  }
  MenuCursor.Reset();
}

void cStoryMenuScene::DrawMenu() {
  FillBackground();
  int longest = 0;
  for (int i = 0; i < nItemCount; ++i)
    longest = std::max(longest, GetCharCount(VecAt(SystemData.StoryMenu, nItem[i]).strText.c_str()));
  DDBltFrame(&BackBuffer, kMenuX, kMenuY, (longest + 1) * 16, nItemCount * 16, &StdSurface[kStdWindow], 1,
             kFrameColour);
  for (int i = 0; i < nItemCount; ++i)
    Fonts[1].Draw(&BackBuffer, kMenuX + 16, kMenuY + 16 * i, VecAt(SystemData.StoryMenu, nItem[i]).strText.c_str(), 0);
  if (SystemData.bStoryShowTotal && SaveData.nTotalScore > 0) {
    const std::string& label = VecAt(SystemData.Texts, 4);
    const int w = (GetCharCount(label.c_str()) + CountDigits(SaveData.nTotalScore)) * 16;
    Fonts[1].DrawFrame(&BackBuffer, 320 - w / 2, 260, w, 16);
    Fonts[1].Printf(&BackBuffer, 320 - w / 2, 260, "%s%d", label.c_str(), SaveData.nTotalScore);
  }
  CyclePalette();
}

// The 16 x 16 cursor picture at the menu cursor: (64, 0) of the accessory sheet, or the marker of a
// chosen row at (80, 0).
void cStoryMenuScene::DrawCursor(int sx) {
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 16, 16, &StdSurface[kStdAccessory], sx, 0,
        DDBLT_COLORKEY);
}

void cStoryMenuScene::FadeIn() {
  DrawMenu();
  DDBlt(&BackBuffer, kMenuX, kMenuY, 16, 16, &StdSurface[kStdAccessory], 64, 0, DDBLT_COLORKEY);
  if (FadeInStep()) nState = 1;
}

void cStoryMenuScene::FadeOut() {
  // The cursor is left as it is: the world map starts its own.
  if (FadeOutStep()) LeaveForNextMode(kModeStoryMenu, false);
}

void cStoryMenuScene::CloseSubMenu() {
  MenuCursor.Pop(1);
  nSubState = 0;
  nState = 1;
}

void cStoryMenuScene::StateMenu() {
  cInput& in = Input();
  MenuCursor.MoveGrid(in, kMenuX, kMenuY, 0, 16, 1, nItemCount);
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 1) {
    PlaySe(1);
    const int row = std::clamp(MenuCursor.lpTop->nY, 0, nItemCount - 1);
    nState = nItem[row] + 2;
    MenuCursor.Push(0);
    return;
  }
  if (in.wButton & 2) {
    PlaySe(2);
    nState = 4;
    return;
  }
  DrawMenu();
  DrawCursor(64);
}

void cStoryMenuScene::StateSave() {
  cInput& in = Input();
  if (nSubState == 0) {
    *MenuCursor.lpTop = CURSORPOS{};
    // A story never saved has no slot yet: the first move of the list puts the cursor on slot 1.
    MenuCursor.lpTop->nY = SaveData.nSlot;
    LoadSlotList(SlotInfoList);
    nSlotRows = std::min(static_cast<int>(SlotInfoList.size()), kMaxSlotRows);
    nSlotTop = MenuCursor.lpTop->nY;
    nSubState = 1;
  }
  const int slots = static_cast<int>(SlotInfoList.size());
  if (nSubState == 1) {
    MenuCursor.MoveList(in, 1, nSlotTop, kSlotListY, 16, kSlotListX, nSlotRows, slots, 1);
    MenuCursor.PlayCursorSound(in, 3, 0);
    if (in.wButton & 1) {
      PlaySe(1);
      MenuCursor.Push(0);
      MenuCursor.lpTop->nY = 1;
      nSubState = 2;
      return;
    }
    if (in.wButton & 2) {
      PlaySe(2);
      CloseSubMenu();
      return;
    }
    FillBackground();
    DrawSlotList(&BackBuffer, kSlotListX, kSlotListY, SlotInfoList, nSlotTop, nSlotRows);
    DrawCursor(64);
    return;
  }
  const int x = TextListX(320, kSaveTexts, 2, 1);
  MenuCursor.MoveGrid(in, x, kSaveTextsY, 0, 16, 1, 2);
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 3) {
    if (!(in.wButton & 1)) {
      PlaySe(2);
    } else if (MenuCursor.lpTop->nY == 0) {
      // The saved sound only when the slot file was written; a refusal when it could not be.
      SaveData.nSlot = MenuCursor.lpBelow->nY;
      const int saved = SaveData.SaveSlot(SaveData.nSlot);
      PlaySe(saved ? 5 : 3);
    } else {
      PlaySe(1);
    }
    MenuCursor.Pop(1);
    nSubState = 1;
    return;
  }
  FillBackground();
  DrawSlotList(&BackBuffer, kSlotListX, kSlotListY, SlotInfoList, nSlotTop, nSlotRows);
  DrawTextList(&BackBuffer, x, kSaveTextsY, kSaveTexts, 2, 1);
  DDBlt(&BackBuffer, MenuCursor.lpBelow->nDrawX, MenuCursor.lpBelow->nDrawY, 16, 16, &StdSurface[kStdAccessory], 80, 0,
        DDBLT_COLORKEY);
  DrawCursor(64);
}

void cStoryMenuScene::StateAutoSave() {
  cInput& in = Input();
  if (nSubState == 0) {
    *MenuCursor.lpTop = CURSORPOS{};
    MenuCursor.lpTop->nY = SaveData.bAutoSave ? 0 : 1;
    nSubState = SaveData.nSlot == -1 ? 2 : 1;
  }
  if (nSubState == 2) {
    // Never saved: there is no slot to save into automatically.
    if (in.wButton & 3) {
      PlaySe(in.wButton & 1 ? 1 : 2);
      CloseSubMenu();
      return;
    }
    FillBackground();
    DrawTextList(&BackBuffer, TextListX(320, kNeverSavedText, 1, 0), kNeverSavedY, kNeverSavedText, 1, 0);
    return;
  }
  if (!ConfirmYesNo(in, kAutoSaveTexts, kAutoSaveTextsY)) return;
  if (MenuCursor.lpTop->nY == 0) {
    // The switch goes into the save it makes: a story continued from that slot later keeps saving
    // after each stage.
    SaveData.bAutoSave = 1;
    SaveData.SaveSlot(SaveData.nSlot);
  } else {
    // Off is kept in the slot too, or a story continued from it would come back with auto-save on
    // and overwrite the slot after the next stage. Only the switch is written: the progress since
    // the slot was saved is not.
    SaveData.bAutoSave = 0;
    SaveData.StoreAutoSaveInSlot(SaveData.nSlot);
  }
  CloseSubMenu();
}

void cStoryMenuScene::StateBackToMap() {
  nSubState = 0;
  nState = 6;
  SceneManager.nNextMode = kModeWorldMap;
}

void cStoryMenuScene::StateBackToTitle() {
  cInput& in = Input();
  if (nSubState == 0) {
    *MenuCursor.lpTop = CURSORPOS{};
    MenuCursor.lpTop->nY = 1;
    nSubState = 1;
  }
  if (!ConfirmYesNo(in, kTitleTexts, kTitleTextsY)) return;
  if (MenuCursor.lpTop->nY == 0) {
    nSubState = 0;
    nState = 6;
    SceneManager.nNextMode = kModeTitle;
  } else {
    CloseSubMenu();
  }
}

// One frame of a list of two system texts, yes and no: true once a row is confirmed (with the
// confirm sound; the row is the cursor's); a cancel closes the sub-menu; else the list is drawn.
bool cStoryMenuScene::ConfirmYesNo(cInput& in, int texts, int y) {
  const int x = TextListX(320, texts, 2, 1);
  MenuCursor.MoveGrid(in, x, y, 0, 16, 1, 2);
  MenuCursor.PlayCursorSound(in, 2, 0);
  if (in.wButton & 1) {
    PlaySe(1);
    return true;
  }
  if (in.wButton & 2) {
    PlaySe(2);
    CloseSubMenu();
    return false;
  }
  FillBackground();
  DrawTextList(&BackBuffer, x, y, texts, 2, 1);
  DrawCursor(64);
  return false;
}

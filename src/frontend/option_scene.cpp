/*
 * Lists the user's options and edits them directly in OptionData. Init collects the enabled menu
 * entries into nItem and draws the screen surface; the state handlers then fade in, run the list
 * and fade out. Within the list, nSubState goes from a cursor reset to choosing an item and, for
 * entries with a numeric value, to editing it through lpEditValue. DrawScreen must follow a change
 * of value, because ShowScreen normally just copies the finished surface. The end of the fade-out
 * switches the music, saves the options and leaves.
 */
#include "frontend/option_scene.h"

#include <algorithm>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "play/dialog_services.h"
#include "play/scene_manager.h"
#include "records/data_paths.h"
#include "records/small_records.h"
#include "records/system_data.h"
#include "shell/bgm.h"
#include "shell/guarded_access.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

enum OptionState { kFadeIn = 0, kList = 1, kFadeOut = 2 };
enum ListStep { kEntry = 0, kChoosing = 1, kEditing = 2 };
// These numbers are positions in SystemData.OptionMenu, not rows on the screen; nItem translates
// from row to entry.
enum OptionEntry { kColourScheme = 0, kMusic = 1, kVolume = 2, kRankMode = 3, kRankName = 4, kBack = 5 };

constexpr int kBitmaps[] = {kStdAccessory, kStdWindow};
constexpr int kBitmapCount = 2;

constexpr int kOptionMusicSlot = 3;
constexpr int kListX = 48;
constexpr int kListY = 96;
constexpr int kValueX = 208;
constexpr int kValueCursorX = 192;
constexpr int kHeadingEntry = 5;  // the title menu's "option" item names the screen

// Points into OptionData, so that editing changes the live option. The name and back entries have
// no number and give null; Choosing handles both before it asks.
std::int32_t* ValueOf(int entry) {
  switch (entry) {
    case kColourScheme: return &OptionData.nPalette;
    case kMusic: return &OptionData.bTitleBgm;
    case kVolume: return &OptionData.nSeVolume;
    case kRankMode: return &OptionData.nRankingMode;
    default: return nullptr;
  }
}

// Inclusive upper limits over a lowest value of 0: the volume runs from 0 to 10, eleven levels.
int HighestValue(int entry) {
  switch (entry) {
    case kColourScheme: return 23;
    case kMusic: return 1;
    case kVolume: return 10;
    case kRankMode: return 3;
    default: return 0;
  }
}

}  // namespace

cOptionScene::cOptionScene() {
  nState = -1;
  StateProc = {static_cast<StateHandler>(&cOptionScene::CallFadeIn),
               static_cast<StateHandler>(&cOptionScene::OptionList),
               static_cast<StateHandler>(&cOptionScene::CallFadeOut)};
}

cOptionScene::~cOptionScene() { ReleaseBitmaps(kBitmaps, kBitmapCount); }

void cOptionScene::Init() {
  SendModeInfo(VecAt(SystemData.BgmNo, kOptionMusicSlot), VecAt(SystemData.BgmKeep, kOptionMusicSlot),
               kOptionMusicSlot);
  LoadBitmaps(kBitmaps, kBitmapCount);
  MenuCursor.Reset();
  // The name dialog, asked from here, edits the name of the option record.
  lpOptionNameTarget = &OptionData.strRankingName;

  nItemCount = 0;
  const auto& menu = SystemData.OptionMenu;
  // Disabled entries leave no gap: with 0, 2 and 5 enabled, nItem becomes 0, 2, 5 and cursor row 1
  // means entry 2. The bound on nItemCount keeps a longer menu from overrunning the array.
  for (std::size_t i = 0; i < menu.size() && nItemCount < kMaxItems; ++i)
    if (menu[i].bEnabled) nItem[nItemCount++] = static_cast<std::int32_t>(i);
  // Choosing clamps the cursor row between 0 and nItemCount - 1, so an empty list would put the
  // upper limit below the lower one.
  if (nItemCount == 0) {
    nItem[0] = 0;
    nItemCount = 1;
  }
  if (MakeSceneSurface(640, 480, 0)) DrawScreen();
  nSubState = kEntry;
}

std::string cOptionScene::ValueText(int entry) const {
  std::string text;
  switch (entry) {
    case kColourScheme: StrFormat(text, "%d", OptionData.nPalette); break;
    case kMusic: text = OptionData.bTitleBgm ? "ON" : "OFF"; break;
    case kVolume: StrFormat(text, "%d", OptionData.nSeVolume); break;
    case kRankMode: {
      const auto& names = SystemData.RankRegModes;
      // A mode with no name in the project's list shows as an empty value instead of reading past
      // the list.
      const int mode = OptionData.nRankingMode;
      if (mode >= 0 && static_cast<std::size_t>(mode) < names.size()) text = names[static_cast<std::size_t>(mode)];
      break;
    }
    case kRankName: text = OptionData.strRankingName; break;
    default: break;
  }
  return text;
}

void cOptionScene::DrawScreen() {
  if (SceneSurfaces.empty()) return;
  DDSURFACEDATA* screen = &SceneSurfaces[0];
  // Cleared first: with a window pattern smaller than the screen, old values would show through.
  DDFillSurface(screen, 16);
  Fonts[2].DrawFrame(screen, 1, 1, 638, 478);
  const std::string& heading = VecAt(SystemData.TitleMenu, kHeadingEntry).strText;
  // Centred on x = 320 at 32 pixels a character: a count of 6 makes 192 pixels, so the text starts
  // at 224.
  Fonts[2].Printf(screen, 320 - (GetCharCount(heading.c_str()) * 32) / 2, 32, "%s", heading.c_str());
  for (int i = 0; i < nItemCount; ++i) {
    const int y = kListY + 16 * i;
    Fonts[1].Draw(screen, 64, y, VecAt(SystemData.OptionMenu, nItem[i]).strText.c_str(), 0);
    Fonts[1].Draw(screen, kValueX, y, ValueText(nItem[i]).c_str(), 0);
  }
}

void cOptionScene::ShowScreen() {
  if (!SceneSurfaces.empty()) {
    DDSURFACEDATA* screen = &SceneSurfaces[0];
    // A surface restored after a lost device is empty.
    if (screen->bLost) {
      DrawScreen();
      screen->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, screen, 0, 0, 0);
  }
  CyclePalette();
}

void cOptionScene::FadeIn() {
  if (PaletteMode()) DrawScreen();
  ShowScreen();
  if (FadeInStep()) nState = kList;
}

void cOptionScene::OptionList() {
  // The cursor reset falls through to Choosing in the same frame. Leaving the list sets kEntry
  // again.
  if (nSubState == kEntry) {
    *MenuCursor.lpTop = CURSORPOS{};
    nSubState = kChoosing;
  }
  if (nSubState == kChoosing)
    Choosing();
  else if (nSubState == kEditing)
    Editing();
}

void cOptionScene::Choosing() {
  cInput& input = Input();
  MenuCursor.MoveGrid(input, kListX, kListY, 0, 16, 1, nItemCount);
  MenuCursor.PlayCursorSound(input, 2, 0);
  if (input.wButton & 1) {
    PlaySe(1);
    nEditEntry = nItem[std::clamp(MenuCursor.lpTop->nY, 0, nItemCount - 1)];
    if (nEditEntry == kRankName) {
      // The request returns after the dialog has closed, so the redraw that follows shows the name
      // it stored.
      SendDialogRequest(WM_GAME_NAMEDLG, 0);
      DrawScreen();
    } else if (nEditEntry == kBack) {
      SceneManager.nNextMode = kModeTitle;
      nSubState = kEntry;
      nState = kFadeOut;
    } else if (std::int32_t* value = ValueOf(nEditEntry)) {
      lpEditValue = value;
      nEditMin = 0;
      nEditMax = HighestValue(nEditEntry);
      nEditSaved = *value;
      MenuCursor.Push(0);
      nSubState = kEditing;
    }
  } else if (input.wButton & 2) {
    PlaySe(2);
    SceneManager.nNextMode = kModeTitle;
    nSubState = kEntry;
    nState = kFadeOut;
  }
  // A press that began editing or the fade-out has already changed the state, so the list is not
  // shown again for this frame.
  if (nState != kList || nSubState != kChoosing) return;
  ShowScreen();
  DDBlt(&BackBuffer, MenuCursor.lpTop->nDrawX, MenuCursor.lpTop->nDrawY, 16, 16, &StdSurface[kStdAccessory], 64, 0, 1);
}

void cOptionScene::Editing() {
  cInput& input = Input();
  std::int32_t& value = *lpEditValue;
  auto step = [&](int by) {
    // Writes the option itself and wraps at both ends: volume 10 stepped up becomes 11 and then 0,
    // while 0 stepped down becomes -1 and then 10.
    value += by;
    if (value < nEditMin) value = nEditMax;
    if (value > nEditMax) value = nEditMin;
    ApplyEffect(nEditEntry);
    DrawScreen();
  };
  if (input.wDir & DIR_UP) step(1);
  if (input.wDir & DIR_DOWN) step(-1);
  MenuCursor.PlayCursorSound(input, 2, 0);
  if (input.wButton & 1) {
    PlaySe(1);
    MenuCursor.Pop(1);
    nSubState = kChoosing;
    return;
  }
  if (input.wButton & 2) {
    PlaySe(2);
    // Restoring the number is not enough: a colour scheme or volume tried out is already active,
    // so its effect must be applied again.
    value = nEditSaved;
    ApplyEffect(nEditEntry);
    MenuCursor.Pop(1);
    nSubState = kChoosing;
    DrawScreen();
    return;
  }
  ShowScreen();
  // Editing pushed a second cursor position, so the edited item's row is read from the one below
  // it.
  const CURSORPOS* item = MenuCursor.lpBelow ? MenuCursor.lpBelow : MenuCursor.lpTop;
  DDBlt(&BackBuffer, item->nDrawX, item->nDrawY, 16, 16, &StdSurface[kStdAccessory], 80, 0, 1);
  DDBlt(&BackBuffer, kValueCursorX, item->nDrawY, 16, 16, &StdSurface[kStdAccessory], 64, 0, 1);
}

void cOptionScene::ApplyEffect(int entry) {
  if (entry == kColourScheme) {
    LoadModePalette(OptionData.nPalette);
  } else if (entry == kVolume) {
    const int volume = SoundVolumeForLevel(OptionData.nSeVolume);
    for (SOUNDSLOT& slot : SoundSlots)
      for (int i = 0; i < slot.nCount; ++i) SoundSetVolume(&slot, i, volume, 0);
  }
}

// Compares the music manager's state with the option, so an unchanged setting leaves the music
// alone.
void cOptionScene::ApplyMusicSetting() {
  // Clearing the last music request makes the next scene ask for its music again.
  if (Bgm.m_bInit && !OptionData.bTitleBgm) {
    Bgm.Release();
    SceneManager.nLastBgm = 0;
  } else if (!Bgm.m_bInit && OptionData.bTitleBgm) {
    Bgm.Release();
    Bgm.Init(1, BgmOggTable, BgmMidiTable, kBgmSlots);
    SceneManager.nLastBgm = 0;
  }
}

void cOptionScene::FadeOut() {
  if (!FadeOutStep()) return;
  ApplyMusicSetting();
  // A failed write keeps the options for this run only.
  OptionData.Save(DataPaths[PATH_OPTION].c_str());
  LeaveForNextMode(kModeOption);
}

// The story menu driven frame by frame: saving into a slot, the auto-save setting, and the ways
// back to the map and to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/standard_surfaces.h"
#include "frontend/slot_info.h"
#include "frontend/save_slots.h"
#include "frontend/story_menu_scene.h"
#include "platform/local_time.h"
#include "platform/virtual_keys.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "scene_fixture.h"
#include "shell/guarded_access.h"
#include "shell/menu_cursor.h"

namespace story_menu_scene {

using namespace scene_colours;
using plat::VK_DOWN;
using plat::VK_RIGHT;
using plat::VK_UP;
constexpr int VK_Z = 'Z';
constexpr int VK_X = 'X';

class StoryMenuScene : public SceneTest {
 protected:
  void Enter() {
    SceneManager.nPrevMode = kModeWorldMap;
    SceneManager.nMode = kModeStoryMenu;
    Frame();
    ASSERT_TRUE(RunUntilState(1));
  }
  cStoryMenuScene* Scene() { return static_cast<cStoryMenuScene*>(SceneManager.lpStoryMenu); }
  // Chooses menu row `row` with the cursor starting on row 0.
  void Choose(int row) {
    for (int i = 0; i < row; ++i) Tap(VK_DOWN);
    Tap(VK_Z);
  }
  int LeaveMode() {
    for (int i = 0; i < 30 && SceneManager.nMode == kModeStoryMenu; ++i) Frame();
    return SceneManager.nMode;
  }
};

TEST_F(StoryMenuScene, ANeverSavedStoryOpensTheSlotsOnSlotOneAndSavesThere) {
  Enter();
  Choose(0);
  ASSERT_EQ(Scene()->nState, 2);
  EXPECT_EQ(MenuCursor.lpTop->nY, 0) << "no slot yet: the list opens on slot 1";
  EXPECT_EQ(Scene()->nSlotTop, 0);
  Tap(VK_Z);
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "the confirmation starts on not saving";
  Tap(VK_UP);
  ClearRequests();
  Tap(VK_Z);
  EXPECT_EQ(Sounds(), std::vector<int>{5});
  EXPECT_EQ(SaveData.nSlot, 0);
  EXPECT_TRUE(m_dir->Exists("user_data/story/Story01.dat"));
  EXPECT_EQ(ListAt(SlotInfoList, 0).bExists, 1) << "shown at once, without reading the slots again";
  Tap(VK_X);
  EXPECT_EQ(Scene()->nState, 1);
  EXPECT_EQ(MenuCursor.lpTop->nY, 0) << "back on the save item";
}

TEST_F(StoryMenuScene, SavingOnTheSecondPageIntoTheChosenSlot) {
  SaveData.nSlot = 2;
  Enter();
  Choose(0);
  Frame();
  EXPECT_EQ(Scene()->nSlotTop, 2);
  EXPECT_EQ(Scene()->nSlotRows, 10);
  Tap(VK_RIGHT);  // a page on: nine rows further
  EXPECT_EQ(MenuCursor.lpTop->nY, 11);
  Tap(VK_Z);
  Tap(VK_UP);
  Tap(VK_Z);
  EXPECT_EQ(SaveData.nSlot, 11);
  EXPECT_TRUE(m_dir->Exists("user_data/story/Story12.dat"));
  cSaveData back;
  ASSERT_TRUE(back.Load("user_data\\story\\Story12.dat"));
  EXPECT_EQ(back.nSlot, 11) << "the file knows its own slot";
}

TEST_F(StoryMenuScene, ASaveThatCannotBeWrittenIsRefused) {
  std::filesystem::remove_all(m_dir->Path() + "/user_data/story");
  m_dir->Write("user_data/story", "not a folder");
  Enter();
  Choose(0);
  Tap(VK_Z);
  Tap(VK_UP);
  ClearRequests();
  Tap(VK_Z);
  EXPECT_EQ(Sounds(), std::vector<int>{3});
  EXPECT_EQ(ListAt(SlotInfoList, 0).bExists, 0);
}

TEST_F(StoryMenuScene, AutoSaveWithoutASlotOnlyExplains) {
  Enter();
  Choose(1);
  ASSERT_EQ(Scene()->nState, 3);
  Frame();
  EXPECT_EQ(Scene()->nSubState, 2);
  Tap(VK_UP);  // no choice to move
  Tap(VK_Z);
  EXPECT_EQ(Scene()->nState, 1);
  EXPECT_EQ(SaveData.bAutoSave, 0);
}

TEST_F(StoryMenuScene, TurningAutoSaveOnSavesAtOnceIntoTheLastSlot) {
  SaveData.nSlot = 6;
  Enter();
  Choose(1);
  Frame();
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "off is shown chosen";
  Tap(VK_UP);
  Tap(VK_Z);
  EXPECT_EQ(SaveData.bAutoSave, 1);
  cSaveData saved;
  ASSERT_TRUE(saved.Load("user_data\\story\\Story07.dat"));
  EXPECT_EQ(saved.bAutoSave, 1) << "the save it makes keeps the switch on";
  EXPECT_EQ(Scene()->nState, 1);
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "back on the auto-save item";
  Tap(VK_Z);
  EXPECT_EQ(MenuCursor.lpTop->nY, 0) << "on is shown chosen";
  Tap(VK_DOWN);
  Tap(VK_Z);
  EXPECT_EQ(SaveData.bAutoSave, 0);
}

// Off is kept in the slot as on is, and only the switch: the slot's file is the one saved by
// turning auto-save on, with raw field 29 (the switch, after the version and the field count)
// turned to 0, however the progress went on since.
TEST_F(StoryMenuScene, TurningAutoSaveOffKeepsOnlyTheSwitchInTheSlot) {
  SaveData.nSlot = 6;
  Enter();
  Choose(1);
  Frame();
  Tap(VK_UP);
  Tap(VK_Z);
  const std::string on = m_dir->Read("user_data/story/Story07.dat");
  constexpr std::size_t kSwitchAt = 4 + 4 * 29;
  ASSERT_GT(on.size(), kSwitchAt + 4);
  ASSERT_EQ(on.substr(kSwitchAt, 4), std::string("\1\0\0\0", 4));
  SaveData.nLives += 5;  // progress after the save, which the slot must not take
  SaveData.nMapX += 1;
  Tap(VK_Z);
  ASSERT_EQ(MenuCursor.lpTop->nY, 0) << "on is shown chosen";
  Tap(VK_DOWN);
  Tap(VK_Z);
  EXPECT_EQ(SaveData.bAutoSave, 0);
  std::string expected = on;
  expected.replace(kSwitchAt, 4, std::string(4, '\0'));
  EXPECT_EQ(m_dir->Read("user_data/story/Story07.dat"), expected);
  // Off once more changes nothing; on again saves the whole progress.
  Tap(VK_Z);
  ASSERT_EQ(MenuCursor.lpTop->nY, 1) << "off is shown chosen";
  Tap(VK_Z);
  EXPECT_EQ(m_dir->Read("user_data/story/Story07.dat"), expected);
  Tap(VK_Z);
  Tap(VK_UP);
  Tap(VK_Z);
  cSaveData saved;
  ASSERT_TRUE(saved.Load("user_data\\story\\Story07.dat"));
  EXPECT_EQ(saved.bAutoSave, 1);
  EXPECT_EQ(saved.nLives, SaveData.nLives);
}

// A slot whose file is gone (or was never written) gets none from turning auto-save off.
TEST_F(StoryMenuScene, TurningAutoSaveOffWritesNoSlotThatIsNotThere) {
  SaveData.nSlot = 3;
  SaveData.bAutoSave = 1;
  const std::vector<std::string> before = m_dir->Names("user_data/story");
  Enter();
  Choose(1);
  Frame();
  Tap(VK_DOWN);
  Tap(VK_Z);
  EXPECT_EQ(SaveData.bAutoSave, 0);
  EXPECT_FALSE(m_dir->Exists("user_data/story/Story04.dat"));
  EXPECT_EQ(m_dir->Names("user_data/story"), before);
}

// The story menu asks for the music of slot 1, the world map's.
TEST_F(StoryMenuScene, AsksForTheMusicOfTheMapsSlot) {
  Enter();
  EXPECT_EQ(MusicSlots(), std::vector<int>{1});
}

TEST_F(StoryMenuScene, CancelAndTheMapItemReturnToTheMap) {
  Enter();
  Tap(VK_X);
  EXPECT_EQ(LeaveMode(), kModeWorldMap);
  EXPECT_EQ(SceneManager.nPrevMode, kModeStoryMenu);
  SceneManager.Release();
  Enter();
  Choose(2);
  EXPECT_EQ(LeaveMode(), kModeWorldMap);
}

TEST_F(StoryMenuScene, TheTitleNeedsConfirming) {
  Enter();
  Choose(3);
  Frame();
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "staying is chosen first";
  Tap(VK_Z);
  EXPECT_EQ(Scene()->nState, 1);
  EXPECT_EQ(MenuCursor.lpTop->nY, 3);
  Tap(VK_Z);
  Frame();
  Tap(VK_UP);
  Tap(VK_Z);
  EXPECT_EQ(LeaveMode(), kModeTitle);
}

TEST_F(StoryMenuScene, OnlyEnabledEntriesAreShown) {
  SystemData.StoryMenu[0].bEnabled = 0;
  SystemData.StoryMenu[2].bEnabled = 0;
  Enter();
  EXPECT_EQ(Scene()->nItemCount, 2);
  Choose(1);  // the second shown item is entry 3
  EXPECT_EQ(Scene()->nState, 5);
  for (cCmdEntry& e : SystemData.StoryMenu) e.bEnabled = 0;
  SceneManager.Release();
  Enter();
  EXPECT_EQ(Scene()->nItemCount, 1);
  EXPECT_EQ(Scene()->nItem[0], 0);
}

// Each question of the menu shows its own system texts at its own height. The first text is made
// sixteen characters long, so that its window reaches out to x 190; the window's edge lies two
// pixels above the first row and below the last.
TEST_F(StoryMenuScene, EachQuestionShowsItsOwnTextsAtItsOwnHeight) {
  struct Case {
    const char* what;
    int slot, item, firstText, rows, y;
    bool slotList;
  };
  const Case cases[] = {
      {"saving into a slot", -1, 0, 12, 2, 400, true},
      {"the auto-save setting", 6, 1, 14, 2, 224, false},
      {"the auto-save setting of a story never saved", -1, 1, 16, 1, 232, false},
      {"back to the title", -1, 3, 17, 2, 224, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.SetDefaults();
    SystemData.Texts[static_cast<std::size_t>(c.firstText)] = "ＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡ";
    SaveData.nSlot = c.slot;
    SceneManager.Release();
    Enter();
    Choose(c.item);
    if (c.slotList) Tap(VK_Z);
    Frame();
    const std::uint32_t back = Palette(16);
    EXPECT_TRUE(AnyOtherThan(190, c.y, 10, 2, back)) << "the first row";
    EXPECT_TRUE(AnyOtherThan(190, c.y + 16 * c.rows - 2, 10, 2, back)) << "the last row";
    EXPECT_FALSE(AnyOtherThan(190, c.y - 6, 10, 2, back)) << "nothing above";
    EXPECT_FALSE(AnyOtherThan(190, c.y + 16 * c.rows + 4, 10, 2, back)) << "nothing below";
    if (c.rows == 2) {
      EXPECT_EQ(MenuCursor.lpTop->nDrawY, c.y + 16) << "the cursor on the second row";
    }
  }
}

// The total score shows under the menu in a box on y 260, centred on x 320 and as wide as its text
// (system text 4 and the score, 16 pixels a character), only when the setting is on and the total is
// above 0.
TEST_F(StoryMenuScene, TheTotalScoreBoxOnlyWithTheSettingAndAScore) {
  struct Case {
    int setting, total;
    bool shown;
  };
  const Case cases[] = {{1, 123, true}, {0, 123, false}, {1, 0, false}, {1, -5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << c.setting << ", total " << c.total);
    SystemData.SetDefaults();
    SystemData.Texts[4] = "合計";
    SystemData.bStoryShowTotal = c.setting;
    SaveData.nTotalScore = c.total;
    SceneManager.Release();
    Enter();
    Frame();
    // Everything drawn below the menu window, whose last row ends at y 256.
    const std::uint32_t back = Palette(16);
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 258; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (Pixel(x, y) != back) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (!c.shown) {
      EXPECT_EQ(right, -1) << "nothing below the menu";
      continue;
    }
    // Two characters and three digits: 80 pixels from x 280, with a line of frame around.
    EXPECT_EQ(left, 279);
    EXPECT_EQ(right, 360);
    EXPECT_EQ(top, 259);
    EXPECT_EQ(bottom, 276);
    EXPECT_TRUE(AnyOtherThan(280, 260, 32, 16, kWindow)) << "the text at the box's corner";
    // The label, then the total: the box's pixels against the window with that text written on it.
    std::vector<std::uint32_t> drawn;
    for (int y = 260; y < 276; ++y)
      for (int x = 280; x < 360; ++x) drawn.push_back(Pixel(x, y));
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | kWindow);
    Fonts[1].Draw(&BackBuffer, 280, 260, "合計123", 0);
    int differ = 0;
    for (int y = 260; y < 276; ++y)
      for (int x = 280; x < 360; ++x) differ += drawn[static_cast<std::size_t>((y - 260) * 80 + x - 280)] != Pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels of the box that differ from \"合計123\" at (280, 260)";
  }
}

TEST_F(StoryMenuScene, TheSlotListDrawsItsRowsAndStopsAtTheLastSlot) {
  static const int kWindowSurface[] = {45};
  ASSERT_TRUE(DDLoadSurfaces(StdSurface, kWindowSurface, 1));
  SaveData.SaveSlot(97);
  const int x = 152, y = 160;
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
  DrawSlotList(&BackBuffer, x, y, SlotInfoList, 97, 5);
  for (int r = 0; r < 5; ++r) {
    // Rows after the last slot are left empty, without their separators.
    EXPECT_EQ(Pixel(x + 200, y + 16 * r + 15) == Palette(240), r < 3) << "separator of row " << r;
    EXPECT_EQ(AnyOtherThan(x + 16, y + 16 * r + 1, 40, 13, kWindow), r < 2) << "number of row " << r;
    EXPECT_EQ(AnyOtherThan(x + 64, y + 16 * r + 1, 200, 13, kWindow), r == 0) << "date of row " << r;
  }
  EXPECT_EQ(Pixel(x + 3, y + 16 * 4 + 8), kWindow) << "the frame covers all five rows";
  EXPECT_EQ(Pixel(x - 1, y + 16 * 4 + 8), Palette(240));

  // Five rows of slots from the first: a separator under each row but the last.
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
  DrawSlotList(&BackBuffer, x, y, SlotInfoList, 0, 5);
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(Pixel(x + 200, y + 16 * r + 15) == Palette(240), r < 4) << "separator under row " << r << " of 5";
}

// Holding the cancel key cancels once: from the slot list back to the menu, and not on to the map.
TEST_F(StoryMenuScene, AHeldCancelKeyCancelsOnce) {
  Enter();
  Choose(0);
  ASSERT_EQ(Scene()->nState, 2) << "the slot list";
  for (int i = 0; i < 4; ++i) Frame({VK_X});
  EXPECT_EQ(Scene()->nState, 1) << "back on the menu";
  EXPECT_NE(SceneManager.nNextMode, kModeWorldMap) << "and not on to the map";
}

// The rows of the slot list: the slot's number at x + 16 and, for a slot that holds a save, the
// time it was saved at x + 64 as year/month/day hour:minute, four digits for the year and two for
// each other part, in the second font. Each row reads as those texts written on the list's plain
// window background.
TEST_F(StoryMenuScene, ASlotsRowReadsItsNumberAndWhenItWasSaved) {
  static const int kWindowSurface[] = {45};
  ASSERT_TRUE(DDLoadSurfaces(StdSurface, kWindowSurface, 1));
  const struct {
    plat::SYSTEMTIME at;  // year, month, day of the week, day, hour, minute, second, millisecond
    const char* number;
    const char* date;
  } rows[] = {
      {{2009, 3, 6, 7, 21, 5, 42, 250}, "1", "2009/03/07 21:05"},
      {{2010, 11, 2, 2, 8, 30, 0, 0}, "2", "2010/11/02 08:30"},
      {{}, "3", nullptr},  // never saved
  };
  for (int i = 0; i < 2; ++i) {
    plat::SetLocalTimeForTests(&rows[i].at);
    ASSERT_EQ(SaveData.SaveSlot(i), 1);
  }
  plat::SetLocalTimeForTests(nullptr);
  LoadSlotList(SlotInfoList);  // as the menus fill the list from the slot files
  const int x = 152, y = 160;
  // Rows 0 to 14 of each 16-pixel row, from x + 16 to the frame's inner edge: the separator under
  // a row is not part of it.
  auto row = [&](int r) {
    std::vector<std::uint32_t> p;
    for (int py = y + 16 * r; py < y + 16 * r + 15; ++py)
      for (int px = x + 16; px < x + 312; ++px) p.push_back(Pixel(px, py));
    return p;
  };
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
  DrawSlotList(&BackBuffer, x, y, SlotInfoList, 0, 3);
  std::vector<std::vector<std::uint32_t>> drawn;
  for (int r = 0; r < 3; ++r) drawn.push_back(row(r));
  DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | kWindow);
  for (int r = 0; r < 3; ++r) {
    Fonts[1].Draw(&BackBuffer, x + 16, y + 16 * r, rows[r].number, 0);
    if (rows[r].date) Fonts[1].Draw(&BackBuffer, x + 64, y + 16 * r, rows[r].date, 0);
  }
  for (int r = 0; r < 3; ++r) {
    const std::vector<std::uint32_t> want = row(r);
    int differ = 0, ink = 0;
    for (std::size_t k = 0; k < want.size(); ++k) {
      differ += drawn[static_cast<std::size_t>(r)][k] != want[k];
      ink += want[k] != kWindow;
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(differ, 0) << "row " << r << ": pixels that differ from \"" << rows[r].number << "\" at x + 16"
                         << (rows[r].date ? std::string(" and \"") + rows[r].date + "\" at x + 64" : std::string());
  }
}

// The extent {left, top, right, bottom} of the pixels of one colour on a picture of the screen;
// kNowhere when there are none.
using Extent = std::array<int, 4>;
constexpr Extent kNowhere = {640, 480, -1, -1};
Extent Cell16(int x, int y) { return {x, y, x + 15, y + 15}; }

class StoryMenuScreen : public StoryMenuScene {
 protected:
  // The back buffer's pixels, row by row.
  std::vector<std::uint32_t> Shot() {
    std::vector<std::uint32_t> p;
    p.reserve(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) p.push_back(Pixel(x, y));
    return p;
  }
  static Extent Where(const std::vector<std::uint32_t>& shot, std::uint32_t colour) {
    Extent e = kNowhere;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (shot[static_cast<std::size_t>(y * 640 + x)] == colour)
          e = {std::min(e[0], x), std::min(e[1], y), std::max(e[2], x), std::max(e[3], y)};
    return e;
  }
  // A fresh menu over a story whose last slot is `slot`, after these keys (each pressed and released).
  void EnterWith(int slot, const std::vector<int>& keys) {
    SaveData.Reset();
    SaveData.nSlot = slot;
    SceneManager.Release();
    Enter();
    for (int k : keys) Tap(k);
  }
};

// The menu is a window at (264, 192), one 16-pixel row for each entry shown and a 16-pixel column
// for each character of the longest of them and one more for the cursor, inside a line of palette
// colour 240. Each entry's text stands at x 280 on its row, the cursor picture (the accessory
// sheet's cell at (64, 0)) at the start of the first row, and the rest of the screen is palette
// colour 16. At most the first four enabled entries show.
TEST_F(StoryMenuScreen, TheMenuWindowShowsTheFirstFourEnabledEntries) {
  const char* const texts[] = {"ＡＡ", "ＡＡＡＡＡ", "Ａ", "ＡＡＡ", "ＡＡＡＡＡＡＡＡ"};
  struct Case {
    const char* what;
    std::vector<int> enabled;  // one flag per entry of the story menu, texts as above
    std::vector<int> shown;    // the entries shown, top to bottom
    int columns;               // the longest text shown, and the cursor
  };
  const Case cases[] = {
      {"four entries", {1, 1, 1, 1}, {0, 1, 2, 3}, 6},
      {"a fifth enabled entry is left out", {1, 1, 1, 1, 1}, {0, 1, 2, 3}, 6},
      {"disabled entries leave no row", {1, 0, 1, 0, 1}, {0, 2, 4}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.SetDefaults();
    SystemData.StoryMenu.clear();
    for (std::size_t i = 0; i < c.enabled.size(); ++i) SystemData.StoryMenu.emplace_back(c.enabled[i], texts[i]);
    EnterWith(-1, {});
    Frame();  // a frame of the menu itself, after the fade-in
    const int left = 264, top = 192, right = left + 16 * c.columns, bottom = top + 16 * static_cast<int>(c.shown.size());
    const std::vector<std::uint32_t> drawn = Shot();
    auto at = [&](int x, int y) { return drawn[static_cast<std::size_t>(y * 640 + x)]; };
    int outside = 0, frame = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (x < left - 1 || x > right || y < top - 1 || y > bottom)
          outside += at(x, y) != Palette(16);
        else if (x == left - 1 || x == right || y == top - 1 || y == bottom)
          frame += at(x, y) != Palette(240);
      }
    EXPECT_EQ(outside, 0) << "pixels outside the frame (" << left - 1 << ", " << top - 1 << ") - (" << right << ", "
                          << bottom << ") that are not the background";
    EXPECT_EQ(frame, 0) << "pixels of that frame that are not its colour";
    EXPECT_EQ(Where(drawn, kMenuCursor), Cell16(left, top)) << "the cursor picture";
    // Inside: the window with the texts written on it, beside the cursor.
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000u | kWindow);
    for (std::size_t r = 0; r < c.shown.size(); ++r)
      Fonts[1].Draw(&BackBuffer, 280, top + 16 * static_cast<int>(r), texts[static_cast<std::size_t>(c.shown[r])], 0);
    for (std::size_t r = 0; r < c.shown.size(); ++r) {
      const int y0 = top + 16 * static_cast<int>(r);
      int differ = 0;
      for (int y = y0; y < y0 + 16; ++y)
        for (int x = r == 0 ? left + 16 : left; x < right; ++x) differ += at(x, y) != Pixel(x, y);
      EXPECT_EQ(differ, 0) << "row " << r << ": pixels that differ from the window with \"" << texts[static_cast<std::size_t>(c.shown[r])]
                           << "\" at x 280";
    }
  }
}

// Where each screen of the menu shows the cursor picture (the accessory sheet's cell at (64, 0)) and
// the chosen slot's marker (its cell at (80, 0)), 16 x 16 each. System text t is made t - 10
// characters long, so that each question's list of two texts, centred on x 320 with a column for the
// cursor, has its cursor at x 320 - 8 x (the longer text's characters + 1).
TEST_F(StoryMenuScreen, EachScreenShowsItsCursorPictures) {
  struct Case {
    const char* what;
    int slot;
    std::vector<int> keys;
    Extent cursor, marker;
  };
  const Case cases[] = {
      {"the menu's third row", -1, {VK_DOWN, VK_DOWN}, Cell16(264, 224), kNowhere},
      {"the slot list's second row", -1, {VK_Z, VK_DOWN}, Cell16(152, 176), kNowhere},
      {"the save confirmation for that slot", -1, {VK_Z, VK_DOWN, VK_Z}, Cell16(288, 416), Cell16(152, 176)},
      {"the auto-save setting", 6, {VK_DOWN, VK_Z}, Cell16(272, 240), kNowhere},
      {"the auto-save setting of a story never saved", -1, {VK_DOWN, VK_Z}, kNowhere, kNowhere},
      {"back to the title", -1, {VK_DOWN, VK_DOWN, VK_DOWN, VK_Z}, Cell16(248, 240), kNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.SetDefaults();
    for (std::size_t t = 11; t <= 18; ++t) {
      SystemData.Texts[t].clear();
      for (std::size_t n = 10; n < t; ++n) SystemData.Texts[t] += "Ａ";
    }
    EnterWith(c.slot, c.keys);
    Frame();
    const std::vector<std::uint32_t> shot = Shot();
    EXPECT_EQ(Where(shot, kMenuCursor), c.cursor) << "the cursor picture";
    EXPECT_EQ(Where(shot, kChosenMark), c.marker) << "the chosen slot's marker";
  }
}

// The fade-in brings the menu up with its cursor on the first row: half way, the cursor's cell
// shows the picture darkened, yellow still (red and green alike, no blue), where the window around
// it shows its own colour darkened.
TEST_F(StoryMenuScreen, TheFadeInShowsTheCursorOnTheFirstRow) {
  SceneManager.nPrevMode = kModeWorldMap;
  SceneManager.nMode = kModeStoryMenu;
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(Scene()->nState, 0) << "still fading in";
  const std::uint32_t c = Pixel(264, 192);
  const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  EXPECT_TRUE(r > 0 && r == g && b == 0) << "a darkened yellow: " << std::hex << c;
  EXPECT_EQ(Where(Shot(), c), Cell16(264, 192));
}

// The sound of each key on each screen of the menu: decide sounds 1 and cancel 2, but a save into a
// slot, which sounds 5.
TEST_F(StoryMenuScreen, EachKeySoundsOnEachScreen) {
  struct Case {
    const char* what;
    int slot;
    std::vector<int> keys;
    int key, sound;
  };
  const std::vector<int> title = {VK_DOWN, VK_DOWN, VK_DOWN, VK_Z};
  const Case cases[] = {
      {"the menu, decide", -1, {}, VK_Z, 1},
      {"the menu, cancel", -1, {}, VK_X, 2},
      {"the slot list, decide", -1, {VK_Z}, VK_Z, 1},
      {"the slot list, cancel", -1, {VK_Z}, VK_X, 2},
      {"the save confirmation, decide on not saving", -1, {VK_Z, VK_Z}, VK_Z, 1},
      {"the save confirmation, decide on saving", -1, {VK_Z, VK_Z, VK_UP}, VK_Z, 5},
      {"the save confirmation, cancel", -1, {VK_Z, VK_Z}, VK_X, 2},
      {"the auto-save setting, decide", 6, {VK_DOWN, VK_Z}, VK_Z, 1},
      {"the auto-save setting, cancel", 6, {VK_DOWN, VK_Z}, VK_X, 2},
      {"the never-saved message, decide", -1, {VK_DOWN, VK_Z}, VK_Z, 1},
      {"the never-saved message, cancel", -1, {VK_DOWN, VK_Z}, VK_X, 2},
      {"back to the title, decide on staying", -1, title, VK_Z, 1},
      {"back to the title, cancel", -1, title, VK_X, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SystemData.SetDefaults();
    EnterWith(c.slot, c.keys);
    ClearRequests();
    Tap(c.key);
    EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
  }
}
}  // namespace story_menu_scene

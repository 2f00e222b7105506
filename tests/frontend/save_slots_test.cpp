// Story slots and the challenge file: names, saving, loading with the project's lives, the slot
// list, and files that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/save_slots.h"
#include "frontend/slot_info.h"
#include "platform/local_time.h"
#include "platform/messages.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/guarded_access.h"
#include "support/temp_dir.h"

namespace {

// SYSTEMTIME has the day of the week between month and day: this is Saturday, 7 March 2009,
// 21:05:42.250.
const plat::SYSTEMTIME kSavedAt{2009, 3, 6, 7, 21, 5, 42, 250};

// SaveData, SlotInfoList and the test clock are global and outlive a test, so they are reset on
// both sides of it.
class SaveSlots : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    StartFreshReport();
    SystemData.SetDefaults();
    WorldMap = cWorldMap();
    SaveData.Reset();
    for (cSlotInfo& s : SlotInfoList) s = cSlotInfo();
    // Writing a placeholder creates the folder, which saving needs to find in place.
    dir.Write("user_data/story/.keep", "");
    dir.Write("user_data/challenge/.keep", "");
    plat::SetLocalTimeForTests(&kSavedAt);
  }
  void TearDown() override {
    plat::SetLocalTimeForTests(nullptr);
    SaveData.Reset();
    for (cSlotInfo& s : SlotInfoList) s = cSlotInfo();
  }
  // Kind 0 holds the story settings, kind 1 those of the challenge.
  static void SetLives(int kind, int infinite, int initial) {
    SystemData.InfiniteLives[static_cast<std::size_t>(kind)] = infinite;
    SystemData.InitialLives[static_cast<std::size_t>(kind)] = initial;
  }
};

// Slots count from 0 and files from 1, so slot 9 is the first with a natural second digit and slot
// 98 the last of the list.
TEST_F(SaveSlots, SlotFileNamesHaveTwoDigitsFromOne) {
  const struct {
    int slot;
    const char* name;
  } cases[] = {{0, "user_data\\story\\Story01.dat"},
               {8, "user_data\\story\\Story09.dat"},
               {9, "user_data\\story\\Story10.dat"},
               {98, "user_data\\story\\Story99.dat"}};
  for (const auto& c : cases) {
    char buf[260];
    MakeSlotFileName(buf, c.slot);
    EXPECT_STREQ(buf, c.name) << c.slot;
  }
}

TEST_F(SaveSlots, SavingShowsTheSlotAtOnceAndTheFileReadsBack) {
  SetLives(0, 0, 3);
  SaveData.nLives = 4;
  SaveData.nMapX = 3;
  SaveData.nSlot = 2;
  ASSERT_EQ(SaveData.SaveSlot(2), 1);
  EXPECT_TRUE(dir.Exists("user_data/story/Story03.dat"));
  // The entry is filled by SaveSlot itself, with no LoadSlotList in between; the neighbouring slot
  // must stay empty.
  const cSlotInfo& entry = ListAt(SlotInfoList, 2);
  EXPECT_EQ(entry.bExists, 1);
  EXPECT_EQ(entry.stTime.wYear, 2009);
  EXPECT_EQ(entry.stTime.wMinute, 5);
  EXPECT_EQ(ListAt(SlotInfoList, 1).bExists, 0);

  // Cleared so that the values checked below can only come from the file.
  SaveData.Reset();
  ASSERT_EQ(SaveData.LoadSlot(2), 1);
  EXPECT_EQ(SaveData.nLives, 4);
  EXPECT_EQ(SaveData.nMapX, 3);
  EXPECT_EQ(SaveData.nSlot, 2);
  EXPECT_EQ(SaveData.stSaveTime.wDay, 7);
}

TEST_F(SaveSlots, AFailedWriteLeavesTheSlotEmpty) {
  // A file where the folder should be: the slot file cannot be made.
  std::filesystem::remove_all(dir.Path() + "/user_data/story");
  dir.Write("user_data/story", "not a folder");
  EXPECT_EQ(SaveData.SaveSlot(0), 0);
  EXPECT_EQ(ListAt(SlotInfoList, 0).bExists, 0);
}

TEST_F(SaveSlots, LoadedLivesFollowTheProjectsStorySettings) {
  const struct {
    int infinite;
    int initial;
    int savedLives;
    int savedStart;
    int lives;
    int start;
  } cases[] = {
      {1, 3, 2, 5, 999999, 999999},       // unlimited now: any slot has unlimited lives
      {0, 3, 999999, 999999, 3, 999999},  // saved while unlimited: the initial lives, start kept
      {0, 3, 2, 5, 2, 5},                 // limited then and now: as saved
  };
  for (const auto& c : cases) {
    // The settings in force while saving are the same for all rows; the result depends on the
    // saved numbers, where 999999 means unlimited, and on the settings made before loading.
    SetLives(0, 0, 0);
    SaveData.nLives = c.savedLives;
    SaveData.nStartLives = c.savedStart;
    ASSERT_EQ(SaveData.SaveSlot(5), 1);
    SaveData.Reset();
    SetLives(0, c.infinite, c.initial);
    SetLives(1, 0, 77);  // the challenge settings play no part
    ASSERT_EQ(SaveData.LoadSlot(5), 1);
    // The pointer difference prints the row number.
    EXPECT_EQ(SaveData.nLives, c.lives) << &c - cases;
    EXPECT_EQ(SaveData.nStartLives, c.start) << &c - cases;
  }
}

TEST_F(SaveSlots, AnUnreadableSlotLeavesTheRecordAsItWas) {
  SaveData.nLives = 7;
  ASSERT_EQ(SaveData.SaveSlot(0), 1);
  std::string bytes = dir.Read("user_data/story/Story01.dat");
  dir.Write("user_data/story/Story01.dat", bytes.substr(0, bytes.size() / 2));
  // These differ from what was saved, so a load that fails halfway and had already overwritten
  // members would show up as 7 lives or a lost variable.
  SaveData.nLives = 9;
  SaveData.Vars[3] = 12;
  EXPECT_EQ(SaveData.LoadSlot(0), 0);
  EXPECT_EQ(SaveData.nLives, 9);
  EXPECT_EQ(SaveData.Vars[3], 12);
  EXPECT_EQ(SaveData.LoadSlot(1), 0);  // no file at all
  EXPECT_EQ(SaveData.nLives, 9);
}

TEST_F(SaveSlots, SlotsOutsideTheListAreRefusedWithoutWritingAFile) {
  // The nearest values outside 0 to 98. The close count is read before LoadSlot, so the single
  // post belongs to the save.
  for (int slot : {-1, 99}) {
    plat::ResetClosePostCount();
    EXPECT_EQ(SaveData.SaveSlot(slot), 0) << slot;
    EXPECT_EQ(plat::ClosePostCount(), 1) << slot;
    EXPECT_EQ(SaveData.LoadSlot(slot), 0) << slot;
  }
  EXPECT_FALSE(dir.Exists("user_data/story/Story00.dat"));
  EXPECT_FALSE(dir.Exists("user_data/story/Story100.dat"));
  EXPECT_NE(ReadReport().find("err L[99] ( 99 ,"), std::string::npos);
}

TEST_F(SaveSlots, TheSlotListShowsReadableFilesOnly) {
  ASSERT_EQ(SaveData.SaveSlot(0), 1);
  ASSERT_EQ(SaveData.SaveSlot(3), 1);
  ASSERT_EQ(SaveData.SaveSlot(98), 1);
  std::string good = dir.Read("user_data/story/Story04.dat");
  dir.Write("user_data/story/Story04.dat", good.substr(0, 40));  // cut short
  std::string newer = dir.Read("user_data/story/Story99.dat");
  // The version is stored low byte first: 0x34 and 0x03 make 0x0334 = 820, one above the 819 that
  // the program writes.
  newer[0] = static_cast<char>(0x34);  // version 820: from a newer program
  newer[1] = static_cast<char>(0x03);
  dir.Write("user_data/story/Story99.dat", newer);
  // SaveSlot has already marked its slots as existing; without this the list could look right
  // though LoadSlotList read nothing.
  for (cSlotInfo& s : SlotInfoList) s = cSlotInfo();
  ListAt(SlotInfoList, 7).bExists = 1;  // a slot whose file has gone since

  LoadSlotList(SlotInfoList);
  int slot = 0;
  // Slot 0 alone remains: 3 is cut short, 98 is too new, and the stale mark on 7 must be removed,
  // not just left alone.
  for (const cSlotInfo& s : SlotInfoList) {
    EXPECT_EQ(s.bExists, slot == 0 ? 1 : 0) << slot;
    ++slot;
  }
  EXPECT_EQ(ListAt(SlotInfoList, 0).stTime.wHour, 21);
}

TEST_F(SaveSlots, TheChallengeFileTakesTheChallengeLives) {
  // No challenge file has been written yet, so loading reports failure.
  EXPECT_FALSE(SaveData.LoadChallenge());
  SaveData.nLives = 999999;
  SaveData.nStartLives = 999999;
  ASSERT_TRUE(SaveData.Save("user_data\\challenge\\Challenge.dat"));
  SaveData.Reset();
  SetLives(1, 0, 6);
  SetLives(0, 1, 1);  // the story settings play no part
  ASSERT_TRUE(SaveData.LoadChallenge());
  // Saved as unlimited but limited now: the lives become the challenge's initial 6, while the
  // start lives keep the 999999 from the file.
  EXPECT_EQ(SaveData.nLives, 6);
  EXPECT_EQ(SaveData.nStartLives, 999999);
  SetLives(1, 1, 6);
  // Overwritten first, so the 999999 checked below must have been set by this load and is not left
  // from the one before.
  SaveData.nStartLives = 2;
  ASSERT_TRUE(SaveData.LoadChallenge());
  EXPECT_EQ(SaveData.nStartLives, 999999);
  EXPECT_EQ(SaveData.nLives, 999999);
}

}  // namespace

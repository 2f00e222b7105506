// Saving and opening replays through the main window: the proposed file name, the F1 and F2 keys,
// and the services the main window runs for them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/file_system.h"
#include "platform/input_devices.h"
#include "platform/local_time.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/win_types.h"
#include "platform/window.h"
#include "play/dialog_services.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/database.h"
#include "records/palette.h"
#include "records/palette_context.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/stage_fixtures.h"
#include "records/system_data.h"
#include "shell/game_main.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "support/temp_dir.h"
#include "support/utf8_text.h"

namespace {

plat::SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
  plat::SYSTEMTIME t{};
  t.wYear = static_cast<std::uint16_t>(year);
  t.wMonth = static_cast<std::uint16_t>(month);
  t.wDay = static_cast<std::uint16_t>(day);
  t.wHour = static_cast<std::uint16_t>(hour);
  t.wMinute = static_cast<std::uint16_t>(minute);
  return t;
}

class ReplayName : public ::testing::Test {
 protected:
  TempDir dir;
  cSaveData saved;
  std::string cwd;
  void SetUp() override {
    saved = SaveData;
    std::filesystem::create_directories("user_data/rpl4");
    plat::SetLocalTimeSource([] { return At(2024, 5, 6, 7, 8); });
    ASSERT_TRUE(plat::GetCurrentDirectoryA(cwd));
  }
  void TearDown() override {
    plat::SetLocalTimeSource({});
    SaveData = saved;
  }
};

TEST_F(ReplayName, StageNameAndTimeWithoutFolderOrExtension) {
  struct Case {
    const char* base;
    int keyed;
    const char* name;
  } cases[] = {
      {"stage.", 0, "stage__2024__05_06__07_08.rpl4_819"},
      {"data\\stg4\\w1.", 0, "w1__2024__05_06__07_08.rpl4_819"},
      {"a.b.", 0, "a.b__2024__05_06__07_08.rpl4_819"},
      {"w1.", 1, "w1_c005_2__2024__05_06__07_08.rpl4_819"},
  };
  for (const Case& c : cases) {
    SaveData.bLinkKeyed = c.keyed;
    SaveData.nLinkKey1 = 5;
    SaveData.nLinkKey2 = 2;
    std::string name;
    EXPECT_EQ(MakeReplayFileName(name, c.base), 1) << c.base;
    EXPECT_EQ(name, cwd + "\\user_data\\rpl4\\" + c.name) << c.base;
  }
  std::string name = "junk";
  EXPECT_EQ(MakeReplayFileName(name, ""), 0);
  EXPECT_EQ(name, "");
}

// The save key has sounded its acceptance by the time the name is made: a name longer than a path
// the program holds is said in the report, not passed over in silence, and never cut.
TEST_F(ReplayName, ANameTooLongForAPathIsSaid) {
  StartFreshReport();
  SaveData.bLinkKeyed = 0;
  const std::string folder = cwd + "\\user_data\\rpl4\\";
  const std::string time = "__2024__05_06__07_08.rpl4_819";
  const std::string longest(plat::MAX_PATH - 1 - folder.size() - time.size(), 'x');
  std::string name;
  EXPECT_EQ(MakeReplayFileName(name, (longest + ".").c_str()), 1);
  EXPECT_EQ(name, folder + longest + time);
  EXPECT_EQ(ReadReport(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(MakeReplayFileName(name, (longest + "x.").c_str()), 0);
  EXPECT_EQ(name, "");
  EXPECT_EQ(ReadReport(), "リプレイファイル名が長すぎます！\r\n");
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ReplayName, ATakenNameIsNumberedAndNumber999IsTheLast) {
  SaveData.bLinkKeyed = 0;
  const std::string plain = "user_data/rpl4/s__2024__05_06__07_08.rpl4_819";
  auto numbered = [](int n) { return "user_data/rpl4/s__2024__05_06__07_08 (" + std::to_string(n) + ").rpl4_819"; };
  std::string name;
  dir.Write(plain, "x");
  ASSERT_EQ(MakeReplayFileName(name, "s."), 1);
  EXPECT_EQ(name, cwd + "\\user_data\\rpl4\\s__2024__05_06__07_08 (2).rpl4_819");
  dir.Write(numbered(2), "x");
  dir.Write(numbered(4), "x");
  ASSERT_EQ(MakeReplayFileName(name, "s."), 1);
  EXPECT_EQ(name, cwd + "\\user_data\\rpl4\\s__2024__05_06__07_08 (3).rpl4_819");
  for (int n = 3; n <= 998; ++n) dir.Write(numbered(n), "x");
  ASSERT_EQ(MakeReplayFileName(name, "s."), 1);
  EXPECT_EQ(name, cwd + "\\user_data\\rpl4\\s__2024__05_06__07_08 (999).rpl4_819");
  dir.Write(numbered(999), "x");
  ASSERT_EQ(MakeReplayFileName(name, "s."), 1);
  EXPECT_EQ(name, cwd + "\\user_data\\rpl4\\s__2024__05_06__07_08 (999).rpl4_819") << "999 even when taken";
}

// A window that stands for the main window and notes what it is asked.
std::vector<std::string> asked;

plat::LRESULT NotingProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == WM_GAME_PLAYSE) asked.push_back("se " + std::to_string(wParam));
  if (msg == WM_GAME_SAVEREPLAY) {
    asked.push_back("save " + std::to_string(wParam));
    bRequestDone = 1;
  }
  return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class SaveKeys : public ::testing::Test {
 protected:
  plat::FakeInputSource keys;
  plat::HWND window = nullptr;
  plat::HWND savedMain = nullptr;
  std::int32_t savedReplay = 0, savedType = 0;
  void SetUp() override {
    plat::ResetClosingForTests();
    ASSERT_TRUE(plat::RegisterClassA("ReplayKeysTest", NotingProc, 0));
    window = plat::CreateWindowExA(0, "ReplayKeysTest", "", 0, 0, 0, 10, 10, nullptr);
    ASSERT_NE(window, nullptr);
    savedMain = hWndMain;
    hWndMain = window;
    plat::SetInputSource(&keys);
    savedReplay = SystemData.bReplay;
    savedType = SceneManager.nGameType;
    SystemData.bReplay = 1;
    SceneManager.nGameType = 0;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayPrevious = cReplay();
    ReplayPrevious.Reset();
    for (int i = 0; i < 60; ++i) RequestReplaySave();  // no key: the refusal countdown runs out
    asked.clear();
  }
  void TearDown() override {
    plat::SetInputSource(nullptr);
    hWndMain = savedMain;
    plat::DestroyWindow(window);
    plat::UnregisterClassA("ReplayKeysTest");
    SystemData.bReplay = savedReplay;
    SceneManager.nGameType = savedType;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayPrevious = cReplay();
    ReplayPrevious.Reset();
  }
};

TEST_F(SaveKeys, F1SavesTheCurrentReplayAndF2ThePreviousOne) {
  ReplayCurrent.RecordFrame(1, 1);
  ReplayPrevious.RecordFrame(2, 2);
  keys.Press(plat::VK_F1);
  EXPECT_EQ(RequestReplaySave(), 1);
  keys.ReleaseAll();
  keys.Press(plat::VK_F1 + 1);
  EXPECT_EQ(RequestReplaySave(), 1);
  keys.Press(plat::VK_F1);
  EXPECT_EQ(RequestReplaySave(), 1) << "F1 wins when both are down";
  keys.ReleaseAll();
  EXPECT_EQ(RequestReplaySave(), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"se 1", "save 0", "se 1", "save 1", "se 1", "save 0"}));
}

// A key held where there is no replay to save sounds the refusal on its first call and then once
// every 60 calls: calls 1, 61 and 121 of 180. The calls count down also while no key is held, so a
// key pressed again after the count ran out sounds at once. A key that saves sounds no refusal, nor
// does no key at all.
TEST_F(SaveKeys, NothingToSaveIsRefusedOnceEverySixtyCalls) {
  constexpr int kF1 = plat::VK_F1, kF2 = plat::VK_F1 + 1, kNone = 0;
  const struct {
    const char* what;
    bool current, previous;  // which replays have recorded frames
    int key;
    int letGoFrom, letGoTo;  // calls in which the key is not held
    std::vector<int> refused;
    int saves;
  } rows[] = {
      {"F1 with nothing recorded", false, true, kF1, 0, 0, {1, 61, 121}, 0},
      {"F2 with no attempt before", true, false, kF2, 0, 0, {1, 61, 121}, 0},
      {"F2 let go from call 31 to 89", true, false, kF2, 31, 89, {1, 90, 150}, 0},
      {"F1 with a recorded attempt", true, false, kF1, 0, 0, {}, 180},
      {"no key", false, false, kNone, 0, 0, {}, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    if (r.current) ReplayCurrent.RecordFrame(1, 1);
    if (r.previous) ReplayPrevious.RecordFrame(2, 2);
    keys.ReleaseAll();
    for (int i = 0; i < 60; ++i) RequestReplaySave();  // whatever an earlier row left has run out
    asked.clear();
    std::vector<int> refused;
    int saves = 0;
    for (int call = 1; call <= 180; ++call) {
      keys.ReleaseAll();
      if (r.key != kNone && !(call >= r.letGoFrom && call <= r.letGoTo)) keys.Press(r.key);
      const std::size_t before = asked.size();
      saves += RequestReplaySave();
      for (std::size_t i = before; i < asked.size(); ++i)
        if (asked[i] == "se 3") refused.push_back(call);
    }
    EXPECT_EQ(refused, r.refused);
    EXPECT_EQ(saves, r.saves);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "save 0"), r.saves);
  }
}

TEST_F(SaveKeys, NoSavingWhileReplayingOrWithReplaysOff) {
  ReplayCurrent.RecordFrame(1, 1);
  keys.Press(plat::VK_F1);
  SceneManager.nGameType = 4;
  EXPECT_EQ(RequestReplaySave(), 0);
  SceneManager.nGameType = 0;
  SystemData.bReplay = 0;
  EXPECT_EQ(RequestReplaySave(), 0);
  EXPECT_TRUE(asked.empty());
}

// The real main window with the replay services; the file dialog answers what the test says.
std::string dialogAnswer;
std::vector<std::string> proposals;

class ReplayServices : public ::testing::Test {
 protected:
  TempDir dir;
  plat::HWND hwnd = nullptr;
  plat::FakeInputSource keys;
  cSaveData saved[3];
  std::int32_t savedReplay = 0, savedType = 0;

  void SetUp() override {
    StartFreshReport();
    plat::ResetClosingForTests();
    UseProjectPalettes();
    Database.Reset();
    CommonPalette = cPalette();
    saved[0] = SaveData;
    saved[1] = SaveDataStage;
    saved[2] = SaveDataPrevStage;
    savedReplay = SystemData.bReplay;
    savedType = SceneManager.nGameType;
    SystemData.bReplay = 1;
    SceneManager.nGameType = 0;
    SetMainWindowServices({});
    InstallReplayServices();
    GetMainWindowServices().fileDialog = [](int mode, std::string& path) {
      proposals.push_back(std::to_string(mode) + " " + path);
      if (dialogAnswer.empty()) return false;
      path = dialogAnswer;
      return true;
    };
    proposals.clear();
    bWindowMode = true;
    hwnd = CreateMainWindow();
    ASSERT_NE(hwnd, nullptr);
    MainWnd.Attach(0, nullptr);
    hWndMain = hwnd;
    plat::SetInputSource(&keys);
    plat::SetLocalTimeSource([] { return At(2030, 1, 2, 3, 4); });
    std::filesystem::create_directories("user_data/rpl4");
    LoadedStage = cStage();
    LoadedStage.vecPlacedChara = {Protagonist(3, 4)};
    StageStartCopy = cStage();
    StageStartCopy.nTimeLimit = 55;
  }
  void TearDown() override {
    plat::SetLocalTimeSource({});
    plat::SetInputSource(nullptr);
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    ReleaseMainWindowClass();
    hWndMain = nullptr;
    SetMainWindowServices({});
    plat::ResetClosingForTests();
    SaveData = saved[0];
    SaveDataStage = saved[1];
    SaveDataPrevStage = saved[2];
    SystemData.bReplay = savedReplay;
    SceneManager.nGameType = savedType;
    ReplayCurrent = cReplay();
    ReplayCurrent.Reset();
    ReplayPrevious = cReplay();
    ReplayPrevious.Reset();
    LoadedStage = cStage();
    StageStartCopy = cStage();
  }
};

TEST_F(ReplayServices, F2WritesThePreviousReplayWithItsSnapshotAndTheTitleOpensIt) {
  SaveData.strStageFile = "demo.";
  SaveData.bLinkKeyed = 0;
  SaveDataPrevStage.nScore = 600;
  SaveDataStage.nScore = 700;
  ReplayPrevious.nSeed = 31;
  ReplayPrevious.RecordFrame(4, 0);
  ReplayPrevious.RecordFrame(4, 1);
  ReplayCurrent.RecordFrame(8, 8);
  dialogAnswer = "user_data\\rpl4\\mine.rpl4_819";
  keys.Press(plat::VK_F1 + 1);
  EXPECT_EQ(RequestReplaySave(), 1);
  keys.ReleaseAll();
  std::string cwd;
  ASSERT_TRUE(plat::GetCurrentDirectoryA(cwd));
  EXPECT_EQ(proposals, std::vector<std::string>{"2 " + cwd + "\\user_data\\rpl4\\demo__2030__01_02__03_04.rpl4_819"});
  ASSERT_TRUE(dir.Exists("user_data/rpl4/mine.rpl4_819"));

  // Open it from the title: the replay becomes the current one with its stage and snapshot.
  ReplayCurrent = cReplay();
  ReplayCurrent.Reset();
  SaveData.nScore = 1;
  LoadedStage = cStage();
  EXPECT_EQ(RequestOpenReplay(), 1);
  EXPECT_EQ(ReplayCurrent.nSeed, 31);
  EXPECT_EQ(ReplayCurrent.ValuesB, (std::vector<std::int16_t>{0, 1}));
  EXPECT_EQ(SaveData.nScore, 600);
  EXPECT_EQ(LoadedStage.nTimeLimit, 55);
  EXPECT_EQ(LoadedStage.strFileName, "user_data\\rpl4\\mine.rpl4_819");
  EXPECT_EQ(plat::ClosePostCount(), 0);
}

TEST_F(ReplayServices, FailuresAreToldAndTheGameGoesOn) {
  SaveData.strStageFile = "demo.";
  ReplayCurrent.RecordFrame(1, 1);
  dialogAnswer = "no_folder\\x.rpl4_819";
  keys.Press(plat::VK_F1);
  EXPECT_EQ(RequestReplaySave(), 1);
  keys.ReleaseAll();
  dialogAnswer = "user_data\\rpl4\\missing.rpl4_819";
  ReplayCurrent.nSeed = 9;
  EXPECT_EQ(RequestOpenReplay(), 0) << "the title stays";
  EXPECT_EQ(ReplayCurrent.nSeed, 9);
  std::vector<std::string> boxes;
  for (const auto& b : plat::GetMessageBoxLog()) boxes.push_back(b.text);
  // The save's box says why, as the report does.
  EXPECT_EQ(boxes, (std::vector<std::string>{"no_folder\\x.rpl4_819 の保存に失敗しました！\nフォルダがありません (ENOENT)",
                                             "user_data\\rpl4\\missing.rpl4_819 の読み込みに失敗しました！"}));
  EXPECT_EQ(plat::ClosePostCount(), 0) << "neither closes the program";

  // Without a stage name there is no dialog.
  SaveData.strStageFile.clear();
  proposals.clear();
  keys.Press(plat::VK_F1);
  EXPECT_EQ(RequestReplaySave(), 1);
  EXPECT_TRUE(proposals.empty());
}

// A game folder may lie under any name a Linux user can give (characters code page 932 has no form
// for, bytes that are no UTF-8, a backslash inside a name), and a stage's name may end in a
// character whose trail byte is 0x5C ("表"). F1 asks the replay save chooser to open in the game's
// replay folder, with a proposed name that leads into it.
TEST_F(ReplayServices, TheSaveChooserOpensInTheReplayFolderOfAGameFolderOfAnyName) {
  InstallDialogServices();
  SaveData.bLinkKeyed = 0;
  const struct {
    std::string folder, stage, replay;  // the replay's name on disk
  } cases[] = {
      {U8(u8"Mā"), "demo.", "demo__2030__01_02__03_04.rpl4_819"},
      {U8(u8"한"), "demo.", "demo__2030__01_02__03_04.rpl4_819"},
      {"\xFF", "demo.", "demo__2030__01_02__03_04.rpl4_819"},
      {"a\\b", "demo.", "demo__2030__01_02__03_04.rpl4_819"},
      {U8(u8"ソフト"), "表.", U8(u8"表__2030__01_02__03_04.rpl4_819")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string game = dir.Path() + "/" + c.folder + "/game";
    std::filesystem::create_directories(game + "/user_data/rpl4");
    ASSERT_EQ(::chdir(game.c_str()), 0);
    plat::ForgetDirectoryListings();
    plat::ClearFileDialogAnswers();
    plat::ClearFileDialogLog();
    plat::PushFileDialogAnswer("");  // cancelled: only where it opens is looked at
    SaveData.strStageFile = c.stage;
    ReplayCurrent.RecordFrame(1, 1);
    keys.Press(plat::VK_F1);
    EXPECT_EQ(RequestReplaySave(), 1);
    keys.ReleaseAll();
    const std::vector<plat::FileDialogRequest> requests = plat::GetFileDialogLog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(plat::FileChooserFolder(requests[0]), std::filesystem::canonical(game + "/user_data/rpl4").string());
    EXPECT_EQ(plat::ResolvePath(requests[0].proposedName), game + "/user_data/rpl4/" + c.replay);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
  }
}

}  // namespace

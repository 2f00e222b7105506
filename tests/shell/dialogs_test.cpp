#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/file_dialog.h"
#include "platform/virtual_keys.h"
#include "platform/win_types.h"
#include "records/boot_data.h"
#include "records/file_dialog_host.h"
#include "shell/boot_dialog.h"
#include "shell/name_dialog.h"
#include "shell/system_ini.h"
#include "support/temp_dir.h"

namespace {

using plat::DialogAction;

DialogAction A(DialogAction::Kind kind, int id = 0, const std::string& text = "") {
  DialogAction a;
  a.kind = kind;
  a.id = id;
  a.text = text;
  return a;
}

// Tests run display-less (PLAYER_HEADLESS): dialogs follow their script, else the default button.
class DialogTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    plat::ClearDialogScripts();
    plat::ClearDialogLog();
    plat::ClearFileDialogAnswers();
    plat::ClearFileDialogLog();
    SystemIni.English = 0;
    BootData = cBootData();
    dir.Write("user_data/rpl4/.keep", "");
  }
  void TearDown() override {
    SystemIni.English = 0;
    BootData = cBootData();
  }
  static std::string TextOf(const plat::DialogRecord& r, int id) {
    for (const auto& [itemId, text] : r.texts)
      if (itemId == id) return text;
    return "<none>";
  }
};

TEST_F(DialogTest, BootDialogChoosesDirectDrawAndIsNotAskedAgain) {
  plat::PushDialogScript({A(DialogAction::Check, 1003), A(DialogAction::Check, 1004), A(DialogAction::Press, 1000)});
  std::int32_t direct3D = 1;
  ASSERT_TRUE(ChooseDrawingMode(direct3D));
  EXPECT_EQ(direct3D, 0);
  const std::string want("\x33\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20);
  EXPECT_EQ(dir.Read("user_data/Boot.dat"), want);
  ASSERT_EQ(plat::GetDialogLog().size(), 1u);
  EXPECT_EQ(TextOf(plat::GetDialogLog()[0], 1000), "ゲーム開始");

  // The next start reads the file and does not ask.
  BootData = cBootData();
  direct3D = 1;
  ASSERT_TRUE(ChooseDrawingMode(direct3D));
  EXPECT_EQ(direct3D, 0);
  EXPECT_EQ(plat::GetDialogLog().size(), 1u);
}

TEST_F(DialogTest, BootDialogFirstStartCancelAndEscape) {
  // Escape does nothing; nobody there then presses the default button: Start with Direct3D.
  plat::PushDialogScript({A(DialogAction::Key, plat::VK_ESCAPE)});
  std::int32_t direct3D = 0;
  ASSERT_TRUE(ChooseDrawingMode(direct3D));
  EXPECT_EQ(direct3D, 1);
  EXPECT_EQ(BootData.bNoAsk, 0);
  EXPECT_TRUE(dir.Exists("user_data/Boot.dat"));  // Start always writes the choice

  plat::PushDialogScript({A(DialogAction::Check, 1003), A(DialogAction::Press, 1001)});
  EXPECT_FALSE(ChooseDrawingMode(direct3D));
  plat::PushDialogScript({A(DialogAction::Close)});
  EXPECT_FALSE(ChooseDrawingMode(direct3D));
  cBootData stored;
  ASSERT_EQ(stored.Load("user_data\\Boot.dat"), 1);
  EXPECT_EQ(stored.nDrawMode, 1);  // a cancelled choice is not stored
}

TEST_F(DialogTest, BootDialogInEnglish) {
  SystemIni.English = 1;
  cBootDlg dialog;
  plat::PushDialogScript({A(DialogAction::Press, 1001)});
  EXPECT_EQ(dialog.DoModal(0), 0);
  const auto r = plat::GetDialogLog().at(0);
  EXPECT_EQ(TextOf(r, 1006), "Drawing mode");
  EXPECT_EQ(TextOf(r, 1000), "Start");
  EXPECT_EQ(TextOf(r, 1001), "Cancel");
  EXPECT_EQ(TextOf(r, 1005), "Configure the detail settings at \"System.ini\".");
  EXPECT_EQ(TextOf(r, 1004), "Do not ask this dialog again");
  EXPECT_EQ(TextOf(r, 1002), "Direct3D");
  EXPECT_EQ(TextOf(r, 1003), "DirectDraw");
}

TEST_F(DialogTest, NameDialogKeepsThreeCharacters) {
  struct Case {
    std::string initial;
    std::vector<DialogAction> script;
    int result;
    std::string name;
  };
  const Case cases[] = {
      {"aaa", {A(DialogAction::Type, 1003, "ABCD"), A(DialogAction::Press, 1000)}, 1, "ABC"},
      {"", {A(DialogAction::Type, 1003, "あいう"), A(DialogAction::Key, plat::VK_RETURN)}, 1, "あいう"},
      {"", {A(DialogAction::Type, 1003, "あいうえ"), A(DialogAction::Press, 1000)}, 1, "あいう"},
      {"", {A(DialogAction::Press, 1000)}, 1, ""},                                    // empty OK
      {"xyz", {A(DialogAction::Type, 1003, "Q"), A(DialogAction::Close)}, 0, "xyz"},  // closed: unchanged
      {"xyz", {A(DialogAction::Key, plat::VK_ESCAPE)}, 1, "xyz"},                     // Escape: still open, then OK
      {"ABCDEF", {A(DialogAction::Press, 1000)}, 1, "ABC"},                           // an overlong name is cut to fit
  };
  for (const Case& c : cases) {
    std::string name = c.initial;
    cNameDialog dialog(&name);
    plat::PushDialogScript(c.script);
    EXPECT_EQ(dialog.DoModal(0), c.result) << c.initial;
    EXPECT_EQ(name, c.name) << c.initial;
  }
  SystemIni.English = 1;
  std::string name;
  cNameDialog english(&name);
  english.DoModal(0);
  EXPECT_EQ(TextOf(plat::GetDialogLog().back(), 1007), "     Name");
}

TEST_F(DialogTest, NameDialogTarget) {
  std::string option, result;
  EXPECT_EQ(cNameDialog::ChooseTarget(5, &option, &result), &option);
  EXPECT_EQ(cNameDialog::ChooseTarget(3, &option, &result), &result);
  EXPECT_EQ(cNameDialog::ChooseTarget(0, &option, nullptr), nullptr);
  cNameDialog none(nullptr);  // no target: no edit field, OK still answers
  EXPECT_EQ(none.DoModal(0), 1);
}

TEST_F(DialogTest, FileDialogsWithScriptedPaths) {
  std::string path = "old";
  plat::PushFileDialogAnswer("data/stg4/a.stg4_819");
  cFileDialogHost open(&path, FILEDLG_OPEN_STAGE);
  EXPECT_EQ(open.DoModal(0), 1);
  EXPECT_EQ(path, "data/stg4/a.stg4_819");
  auto req = plat::GetFileDialogLog().at(0);
  EXPECT_FALSE(req.save);
  EXPECT_EQ(req.title, "ステージファイルの読み込み");
  EXPECT_EQ(req.initialFolder, "data\\stg4\\");
  EXPECT_EQ(req.filterName, "StageFile ( *.stg4_*;*.rpl4_* )");
  EXPECT_EQ(req.patterns, "*.stg4_*;*.rpl4_*");

  // Cancelled (and, display-less without an answer, cancelled too): 0 and an empty path.
  plat::PushFileDialogAnswer("");
  cFileDialogHost replay(&path, FILEDLG_OPEN_REPLAY);
  EXPECT_EQ(replay.DoModal(0), 0);
  EXPECT_EQ(path, "");
  EXPECT_EQ(plat::GetFileDialogLog().at(1).patterns, "*.rpl4_*");
  EXPECT_EQ(plat::GetFileDialogLog().at(1).initialFolder, "user_data\\rpl4");
  cFileDialogHost again(&path, FILEDLG_OPEN_REPLAY);
  EXPECT_EQ(again.DoModal(0), 0);

  // Saving proposes the caller's name; a chosen name without extension gets rpl4_819.
  SystemIni.English = 1;
  path = "user_data\\rpl4\\stage1 2026.rpl4_819";
  plat::PushFileDialogAnswer("user_data/rpl4/mine");
  cFileDialogHost save(&path, FILEDLG_SAVE_REPLAY);
  EXPECT_EQ(save.DoModal(0), 1);
  EXPECT_EQ(path, "user_data/rpl4/mine.rpl4_819");
  req = plat::GetFileDialogLog().back();
  EXPECT_TRUE(req.save);
  EXPECT_EQ(req.title, "save replay file");
  EXPECT_EQ(req.proposedName, "user_data\\rpl4\\stage1 2026.rpl4_819");
  EXPECT_EQ(req.filterName, "ReplayFile ( *.rpl4_819 )");
  EXPECT_EQ(req.patterns, "*.rpl4_819");
}

// A chosen path longer than the path buffer holds fails the dialog, as the common dialog fails
// with a buffer too small: the caller never gets a cut name, which would be another file.
TEST_F(DialogTest, AChosenPathTooLongForTheBufferFailsTheDialog) {
  const std::size_t room = plat::MAX_PATH - 1;  // bytes a path buffer holds before its NUL
  const std::string folder = "user_data/rpl4/";
  const std::string ext = ".rpl4_819";
  for (std::size_t length : {room, room + 1}) {
    SCOPED_TRACE(length);
    const bool fits = length <= room;
    const std::string chosen = folder + std::string(length - folder.size() - ext.size(), 'r') + ext;
    std::string path = "old";
    plat::PushFileDialogAnswer(chosen);
    cFileDialogHost open(&path, FILEDLG_OPEN_REPLAY);
    EXPECT_EQ(open.DoModal(0), fits ? 1 : 0);
    EXPECT_EQ(path, fits ? chosen : "");
    path = "user_data\\rpl4\\offered.rpl4_819";
    plat::PushFileDialogAnswer(chosen);
    cFileDialogHost save(&path, FILEDLG_SAVE_REPLAY);
    EXPECT_EQ(save.DoModal(0), fits ? 1 : 0);
    EXPECT_EQ(path, fits ? chosen : "user_data\\rpl4\\offered.rpl4_819");
  }
}

TEST(FilePatterns, MatchWithoutRegardToCase) {
  EXPECT_TRUE(plat::MatchesFilePatterns("a.stg4_819", "*.stg4_*;*.rpl4_*"));
  EXPECT_TRUE(plat::MatchesFilePatterns("A.STG4_001", "*.stg4_*;*.rpl4_*"));
  EXPECT_TRUE(plat::MatchesFilePatterns("x.rpl4_819", "*.stg4_*;*.rpl4_*"));
  EXPECT_FALSE(plat::MatchesFilePatterns("a.stg4", "*.stg4_*;*.rpl4_*"));
  EXPECT_FALSE(plat::MatchesFilePatterns("a.txt", "*.stg4_*;*.rpl4_*"));
  // A hidden name, as a save's temporary file has, only where the pattern names the dot.
  EXPECT_FALSE(plat::MatchesFilePatterns(".x.rpl4_819.tmp", "*.stg4_*;*.rpl4_*"));
  EXPECT_TRUE(plat::MatchesFilePatterns(".x.rpl4_819", ".*.rpl4_*"));
}

TEST(DialogScripts, ParsedFromTheEnvironmentForm) {
  const auto s = plat::ParseDialogScripts("check:1003,check:1004,press:1000|type:1003:AB:C,key:escape,close");
  ASSERT_EQ(s.size(), 2u);
  ASSERT_EQ(s[0].size(), 3u);
  EXPECT_EQ(s[0][1].kind, DialogAction::Check);
  EXPECT_EQ(s[0][1].id, 1004);
  EXPECT_EQ(s[0][2].kind, DialogAction::Press);
  ASSERT_EQ(s[1].size(), 3u);
  EXPECT_EQ(s[1][0].text, "AB:C");
  EXPECT_EQ(s[1][1].id, plat::VK_ESCAPE);
  EXPECT_EQ(s[1][2].kind, DialogAction::Close);
}

// With no display, nobody scripted and not display-less by intent, a dialog cannot be shown: it
// answers "cancelled" instead of waiting.
// Puts the variables back when the test ends, so later tests of the same program keep running
// display-less.
struct SavedEnvironment {
  explicit SavedEnvironment(std::vector<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  ~SavedEnvironment() {
    for (const auto& [n, v] : saved) {
      if (v)
        setenv(n, v->c_str(), 1);
      else
        unsetenv(n);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST(DialogWithoutDisplay, AnswersCancelled) {
  SavedEnvironment restore({"PLAYER_HEADLESS", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY"});
  unsetenv("PLAYER_HEADLESS");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", ":987", 1);
  plat::ClearDialogScripts();
  plat::ClearDialogLog();
  cBootDlg dialog;
  EXPECT_EQ(dialog.DoModal(0), 0);
  ASSERT_EQ(plat::GetDialogLog().size(), 1u);
  EXPECT_FALSE(plat::GetDialogLog()[0].shown);
}

}  // namespace

#include "play/dialog_services.h"
#include "play/scene_manager.h"
#include "shell/window_requests.h"

namespace {

// The main window's requests reach the dialogs through its services.
TEST_F(DialogTest, MainWindowServicesRunTheDialogs) {
  InstallDialogServices();
  MainWindowServices& services = GetMainWindowServices();
  ASSERT_NE(services.nameDialog, nullptr);
  ASSERT_NE(services.fileDialog, nullptr);

  std::string optionName = "aaa", resultName = "bbb";
  lpOptionNameTarget = &optionName;
  lpPlayResultNameTarget = &resultName;
  SceneManager.nGameType = 5;
  plat::PushDialogScript({A(DialogAction::Type, 1003, "OPT"), A(DialogAction::Press, 1000)});
  services.nameDialog();
  EXPECT_EQ(optionName, "OPT");
  EXPECT_EQ(resultName, "bbb");
  // Another title choice without a play scene: no target, nothing changes.
  SceneManager.nGameType = 3;
  plat::PushDialogScript({A(DialogAction::Type, 1003, "XYZ"), A(DialogAction::Press, 1000)});
  services.nameDialog();
  EXPECT_EQ(optionName, "OPT");
  EXPECT_EQ(resultName, "bbb");
  lpOptionNameTarget = lpPlayResultNameTarget = nullptr;
  SceneManager.nGameType = 0;

  std::string path;
  plat::PushFileDialogAnswer("data/stg4/x.stg4_819");
  EXPECT_TRUE(services.fileDialog(0, path));
  EXPECT_EQ(path, "data/stg4/x.stg4_819");
  plat::PushFileDialogAnswer("");
  path = "user_data\\rpl4\\p.rpl4_819";
  EXPECT_FALSE(services.fileDialog(2, path));
}

}  // namespace

// A play scene with known scroll windows for the commands' tests, a main window that records the
// sound and music requests the commands send, a protagonist and a few characters of known place.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "records/database.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/window_requests.h"
#include "stage/chara_def.h"
#include "stage/flow_run.h"
#include "stage/stage_chara.h"
#include "stage_fixture.h"

namespace command_test {

inline std::vector<int>& Sounds() {
  static std::vector<int> sounds;
  return sounds;
}

inline plat::LRESULT RecordingProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (msg == WM_GAME_PLAYSE) {
    Sounds().push_back(static_cast<int>(wParam));
    return 0;
  }
  if (msg == plat::WM_CLOSE) return 0;
  return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace command_test

class CommandFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    savedSave = SaveData;
    savedSystem = SystemData;
    SaveData.Reset();
    Database.Reset();
    plat::ClearMessageBoxLog();
    command_test::Sounds().clear();
    plat::UnregisterClassA(kClass);
    ASSERT_TRUE(plat::RegisterClassA(kClass, command_test::RecordingProc, 0));
    hwnd = plat::CreateWindowExA(0, kClass, "command test", 0, 0, 0, 640, 480, nullptr);
    savedMain = hWndMain;
    hWndMain = hwnd;
    scene->vecPlayer.resize(1);
    scene->vecForceList.assign(kForces, {});
    scene->vecShotForceList.assign(kForces, {});
    scene->vecStageVar.assign(101, 0);
    Place(Player(), 1, 0, 400, 600);
    ClearSurfaceLists();
  }
  // The picture and message surfaces live as long as the program: each test starts without any.
  static void ClearSurfaceLists() {
    DDReleaseSurfaceList(PictureSurfaces);
    PictureSurfaces.clear();
    PictureInfos.clear();
    DDReleaseSurfaceList(Off_Msg);
    Off_Msg.clear();
    Off_MsgInfo.clear();
  }
  void TearDown() override {
    ClearSurfaceLists();
    hWndMain = savedMain;
    if (plat::IsWindow(hwnd)) plat::DestroyWindow(hwnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    plat::UnregisterClassA(kClass);
    Database.Reset();
    SaveData = savedSave;
    SystemData = savedSystem;
    StageFixture::TearDown();
  }
  cPlayer& Player() { return scene->vecPlayer[0]; }
  // Gives a character an id, a force, a place (stage pixels) and a 32 x 32 box, computer-controlled
  // and active, and enters it in its force list.
  void Place(cChara& c, int id, int force, double x, double y, int control = 1) {
    c.vecTarget.assign(kTargetSlots, nullptr);
    c.nId = id;
    c.nForce = force;
    DefForce(c.charDef) = static_cast<std::int8_t>(force);
    c.nControl = control;
    c.nHitW = c.nHitH = c.nBaseHitW = c.nBaseHitH = 32;
    c.nDispW = c.nDispH = c.nBaseDispW = c.nBaseDispH = 32;
    c.dX = x;
    c.dY = y;
    c.dRight = x + 31;
    c.dBottom = y + 31;
    c.bActive = 1;
    c.ScreenRect();
    c.bOnScreen = c.IsOnScreen();
    c.vecVar.assign(kCharaVars, 0);
    scene->vecForceList[static_cast<std::size_t>(force)].push_back(&c);
  }
  cStageChara& NewChara(int id, int force, double x, double y, int control = 1) {
    cStageChara& c = *scene->lstChara.emplace(scene->lstChara.end());
    Place(c, id, force, x, y, control);
    return c;
  }
  static cEdCmd Cmd(int kind, std::vector<std::int32_t> params) {
    cEdCmd c;
    c.nKind = static_cast<std::int8_t>(kind);
    c.Params = std::move(params);
    return c;
  }
  // A picture command showing `picture` at 100 percent, with or without its own picture number.
  static cEdCmd PicCmd(int picture, int hasId, int id) {
    std::vector<std::int32_t> p(15, 0);
    p[0] = picture;
    p[7] = 100;
    p[12] = hasId;
    p[13] = id;
    return Cmd(32, p);
  }
  static constexpr const char* kClass = "CommandTestWindow";
  plat::HWND hwnd = nullptr;
  plat::HWND savedMain = nullptr;
  cSaveData savedSave;
  cSystemData savedSystem;
};

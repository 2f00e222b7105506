// A display that loses its memory in play comes back as it was: the frame after the restore shows
// the field of the frame before the loss, and every surface of the play scene's picture sets, the
// message windows and the digit strips holds its picture again. The pictures come from the play
// scene's own loaders and commands; the loss is the display's (every DirectDraw surface in video
// memory forgets its pixels; a Direct3D device must be reset).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "draw/surface_restore.h"
#include "platform/raster_device.h"
#include "play/frame_steps.h"
#include "play_fixture.h"
#include "records/database.h"
#include "shell/globals.h"
#include "shell/main_window.h"
#include "shell/system_ini.h"
#include "stage/command_impl.h"
#include "support/bmp_writer.h"
#include "support/temp_dir.h"
#include "support/work_surfaces.h"

namespace {

struct Display {
  const char* name;
  int bDirect3D, nBpp, bWindowed;
};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

constexpr int kWindowSheet = 45;  // the message windows' frame sheet

std::string Picture(int w, int h, int seed) {
  return Bmp8File(w, h, [seed](int x, int y) { return 1 + (seed + 7 * x + 3 * y) % 250; });
}

class DeviceRestore : public PlayFixture, public ::testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    dir = std::make_unique<TempDir>();
    dir->Write("bmp/own.bmp", Picture(64, 32, 1));
    dir->Write("bmp/fx.bmp", Picture(32, 32, 2));
    dir->Write("bmp/sword1.bmp", Picture(32, 16, 3));
    dir->Write("bmp/sword2.bmp", Picture(32, 16, 4));
    dir->Write("bmp/pic.bmp", Picture(48, 20, 5));
    std::string sheet = StdSurfaceInfo[kWindowSheet].szName;
    std::replace(sheet.begin(), sheet.end(), '\\', '/');
    dir->Write(sheet, Picture(64, 64, 6));
    savedDatabase = Database;
    Database.m_BmpCharaExc.resize(2);
    Database.m_BmpCharaExc[1].strFile = "bmp\\own.bmp";
    Database.m_Effect.resize(2);
    Database.m_Effect[1].strFile = "bmp\\fx.bmp";
    Database.m_SwordType.resize(1);
    Database.m_SwordType[0].strFile = "bmp\\sword1.bmp";
    Database.m_SwordType[0].strFile2 = "bmp\\sword2.bmp";
    Database.m_Picture.resize(2);
    Database.m_Picture[1].strFile = "bmp\\pic.bmp";
    std::memcpy(savedFonts, FontSettings, sizeof savedFonts);

    const Display& d = GetParam();
    std::memset(StdSurface, 0, sizeof StdSurface);
    plat::GetRasterDevice().caps = plat::RasterCaps{};
    ASSERT_TRUE(DDInit(d.bDirect3D, nullptr, 640, 480, d.nBpp, 0, d.bWindowed, 1, 60, 0, StdSurface, StdSurfaceInfo,
                       STD_SURFACE_COUNT, 0));
    for (int i = 0; i < 256; ++i)
      SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(7 * i), 0};
    DDSetDisplayPalette(SrcPalette, 0, 256);
    DDSetTransmit(0, 255, 0);
    const int sheets[] = {kWindowSheet};
    ASSERT_TRUE(DDLoadSurfaces(StdSurface, sheets, 1));

    // What start-up makes: the fonts and their digit strips.
    const int cacheChoice = d.bDirect3D ? SystemIni.D3D_FontCache : SystemIni.DD_FontCache;
    for (FONTDEF& def : FontSettings)
      if (def.nCacheMode == 2) def.nCacheMode = cacheChoice;
    ASSERT_TRUE(CreateFonts(Fonts, FontSettings, kGameFonts));
    ASSERT_TRUE(CreateNumberFonts(NumberFontSurfaces, NumberFontInfos, kGameFonts, Fonts, FontSettings));

    // What entering play and the stage's commands make.
    scene->LoadCharaBitmaps();
    scene->LoadSwordBitmaps();
    scene->LoadEffectBitmaps();
    cEdCmd picture;
    picture.nKind = 32;
    picture.Params.assign(15, 0);
    picture.Params[0] = 1;
    picture.Params[7] = 100;
    CmdPictureRun(scene->Player(), picture);
    cEdCmd message;
    message.nKind = 3;
    message.Params.assign(18, 0);
    message.Params[1] = 4;
    message.Params[2] = 3;
    message.Params[6] = 1;  // shown until the stage ends
    message.strText = "ABC";
    CmdMessageRun(scene->Player(), message, 0);
    ASSERT_EQ(PictureSurfaces.size(), 1u);
    ASSERT_EQ(Off_Msg.size(), 1u);
    ASSERT_EQ(CharaBmpSurfaces.size(), 4u);
    ASSERT_EQ(EffectSurfaces.size(), 2u);
    ASSERT_EQ(SwordSurfaces.size(), 4u);
  }
  void TearDown() override {
    scene->ClearPictures();
    scene->ClearMsgSurfaces();
    scene->lstMsgText.clear();
    for (Font& f : Fonts) f.Release();
    for (DDSURFACEDATA& sd : NumberFontSurfaces) DDReleaseSurface(&sd);
    DDReleaseSurfaceVector(CharaBmpSurfaces);
    DDReleaseSurfaceVector(SwordSurfaces);
    DDReleaseSurfaceVector(EffectSurfaces);
    ReleaseStdSurfaces();
    DDRelease();
    plat::GetRasterDevice() = plat::RasterDevice{};
    std::memcpy(FontSettings, savedFonts, sizeof savedFonts);
    Database = savedDatabase;
    dir.reset();
    PlayFixture::TearDown();
  }

  // One frame of the field as the pause and wait loops draw it: the lost-surface pass of the frame
  // driver, then the frozen field.
  void DrawFrame() {
    ASSERT_EQ(RestoreLostSurfaces(), 1);
    scene->Draw(0, 1, 0, 0);
  }

  // Every surface the test watches, by name.
  std::vector<std::pair<std::string, DDSURFACEDATA*>> Watched() {
    std::vector<std::pair<std::string, DDSURFACEDATA*>> all;
    auto add = [&all](const char* set, auto& surfaces) {
      int i = 0;
      for (DDSURFACEDATA& sd : surfaces) all.emplace_back(std::string(set) + " " + std::to_string(i++), &sd);
    };
    add("character bitmap", CharaBmpSurfaces);
    add("effect", EffectSurfaces);
    add("sword", SwordSurfaces);
    add("picture", PictureSurfaces);
    add("message window", Off_Msg);
    add("digit strip", NumberFontSurfaces);
    all.emplace_back("window sheet", &StdSurface[kWindowSheet]);
    all.emplace_back("back buffer", &BackBuffer);
    return all;
  }
  static std::vector<std::uint32_t> Pixels(DDSURFACEDATA* sd) {
    std::vector<std::uint32_t> px;
    plat::RasterSurface* s = DDRasterOf(sd);
    if (!s) return px;  // an alias shows its sheet's texture
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) px.push_back(s->Get(x, y));
    return px;
  }

  // DirectDraw: every surface in video memory forgets its pixels and reports itself lost.
  void LoseVideoMemory() {
    auto lose = [](DDSURFACEDATA* sd) {
      plat::RasterSurface* s = sd->lpDD && sd->nSysMem == 0 ? DDRasterOf(sd) : nullptr;
      if (!s) return;
      s->FillAll(0x5A5A5A5Au);
      s->bLost = true;
    };
    lose(&PrimarySD);
    for (auto& [name, sd] : Watched()) lose(sd);
    for (DDSURFACEDATA& sd : StdSurface) lose(&sd);
  }

  std::unique_ptr<TempDir> dir;
  cDatabase savedDatabase;
  FONTDEF savedFonts[kGameFonts];
};

TEST_P(DeviceRestore, TheFieldAndEveryPictureComeBackAfterTheDisplayIsRestored) {
  DrawFrame();
  DrawFrame();
  std::vector<std::vector<std::uint32_t>> before;
  for (auto& [name, sd] : Watched()) before.push_back(Pixels(sd));
  const std::vector<std::uint32_t> field = Pixels(&BackBuffer);
  ASSERT_NE(std::count(field.begin(), field.end(), field[0]), static_cast<long>(field.size())) << "a field is drawn";

  if (GetParam().bDirect3D) {
    // The device is lost: the present fails, and the frame driver's restore request reaches the
    // main window, whose answer start-up installs.
    const MainWindowServices savedServices = GetMainWindowServices();
    InstallSurfaceRestoreServices();
    plat::GetRasterDevice().state = plat::DeviceState::NotReset;
    EXPECT_FALSE(DDFlip(60, 0, nullptr));
    MainWndProc(hWndMain.load(), WM_GAME_RESTORE, 0, 0);
    SetMainWindowServices(savedServices);
    EXPECT_EQ(plat::GetRasterDevice().state, plat::DeviceState::Ok) << "the device was reset";
  } else {
    LoseVideoMemory();
  }
  DrawFrame();

  const auto watched = Watched();
  for (std::size_t i = 0; i < watched.size(); ++i)
    EXPECT_TRUE(Pixels(watched[i].second) == before[i]) << watched[i].first << " is not as before the loss";
}

INSTANTIATE_TEST_SUITE_P(Displays, DeviceRestore,
                         ::testing::Values(Display{"DirectDraw8", 0, 8, 0}, Display{"DirectDraw16", 0, 16, 1},
                                           Display{"DirectDraw32", 0, 32, 0}, Display{"Direct3D32", 1, 32, 1}),
                         [](const ::testing::TestParamInfo<Display>& info) { return std::string(info.param.name); });

}  // namespace

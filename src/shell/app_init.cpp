// The one place that wires every subsystem together: the start-up reaches the platform, the
// records, the drawing layer, the stage, the play scene and the front end, and installs the services
// each hands to the others, so none of them needs to know how another is started. Start-up in its
// fixed order (folders, data, settings, device, window, palette, surfaces, fonts, input, options,
// music, sound, world map, a stage named on the command line) and the release at the end. Main
// thread only; no other thread of the program runs during either.
#include "shell/app_init.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/display_report.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/palette_setup.h"
#include "draw/standard_surfaces.h"
#include "draw/surface_restore.h"
#include "frontend/save_slots.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/desktop_depth.h"
#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/input_devices.h"
#include "platform/machine_info.h"
#include "platform/messages.h"
#include "platform/thread_queue.h"
#include "platform/window.h"
#include "platform/window_metrics.h"
#include "platform/window_presenter.h"
#include "play/dialog_services.h"
#include "play/play_scene.h"
#include "play/replay_requests.h"
#include "play/scene_manager.h"
#include "records/data_file.h"
#include "records/data_paths.h"
#include "records/database.h"
#include "records/flow.h"
#include "records/free_stage.h"
#include "records/label_tables.h"
#include "records/palette.h"
#include "records/save_data.h"
#include "records/small_records.h"
#include "records/sound_requests.h"
#include "records/system_data.h"
#include "records/system_ini_reader.h"
#include "records/window_data.h"
#include "records/world_map.h"
#include "shell/bgm.h"
#include "shell/boot_dialog.h"
#include "shell/frame_timing.h"
#include "shell/globals.h"
#include "shell/input_frame.h"
#include "shell/keyboard_hook.h"
#include "shell/log.h"
#include "shell/main_window.h"
#include "shell/path_helpers.h"
#include "shell/sound.h"
#include "shell/strings.h"
#include "shell/system_ini.h"
#include "shell/system_report.h"
#include "stage/database_setup.h"
#include "stage/param_info.h"
#include "stage/rand_range.h"

namespace {

constexpr const char* kTextureAdvice =
    "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
    "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";

const char* const kSystemDataFile = "data\\System.dat";
const char* const kWorldMapFile = "data\\WorldMap.dat";
const char* const kCommonPaletteFile = "data\\CommonPalette.cplt4";

// The colour depth the device was set up with.
int nDeviceBpp = 0;

bool InitDevice(int& direct3D, const ScreenMode& mode, int showCommand) {
  auto init = [&] {
    return DDInit(direct3D, hWndMain, 640, 480, mode.bpp, mode.vsync != 0, bWindowMode, 1, 60, mode.vsync != 0,
                  StdSurface, StdSurfaceInfo, STD_SURFACE_COUNT, 0);
  };
  if (init()) return true;
  if (direct3D) {
    // Without a usable Direct3D device the game still runs on DirectDraw, silently.
    DDRelease();
    direct3D = 0;
    plat::ShowWindow(hWndMain, bWindowMode ? showCommand : plat::SW_SHOWMAXIMIZED);
    if (init()) return true;
  }
  LogPuts("DDInit失敗");
  return false;
}

bool CreateGameFonts() {
  const char* face = GameFontFace(SystemData.nFontNo);
  const int cacheChoice = lpDTCon ? SystemIni.D3D_FontCache : SystemIni.DD_FontCache;
  for (FONTDEF& def : FontSettings) {
    std::strncpy(def.szFace, face, sizeof def.szFace - 1);
    def.szFace[sizeof def.szFace - 1] = '\0';
    if (def.nCacheMode == 2) def.nCacheMode = cacheChoice;
  }
  if (!CreateFonts(Fonts, FontSettings, kGameFonts)) return false;
  Fonts[1].bCenter = SystemData.bFontFixedPitch;
  Fonts[1].bIcons = SystemData.nFontSwitch2;
  if (!CreateNumberFonts(NumberFontSurfaces, NumberFontInfos, kGameFonts, Fonts, FontSettings)) return false;
  LogPuts("3");
  return true;
}

}  // namespace

bool StartNamedStage() {
  std::string stage = SystemIni.FreeStage;
  FindNumberedFileStr(stage, stage, DataExts[EXT_STAGE].c_str());
  if (!plat::FileExists(stage)) {
    ReportErr("「%s」の読み込みに失敗しました！", stage.c_str());
    // The title starts as if no stage had been named, so the person who named one (a path typed
    // without quotes loses its backslashes to the shell) learns here why.
    std::string line;
    StrFormat(line, "「%s」の読み込みに失敗しました！", stage.c_str());
    plat::WriteErrorLine(line.c_str(), "not found");
    SystemIni.FreeStage[0] = '\0';
    return true;
  }
  bDirectStageStart = true;
  // The loader has said why; the start ends with it. Closes asked for before or during the load
  // stay in the queue and end a start that goes on.
  if (!StartFreeStage(stage.c_str(), 1)) return false;
  std::strncpy(SystemIni.FreeStage, stage.c_str(), sizeof SystemIni.FreeStage - 1);
  // The stage is played on its own: a clear plays it again rather than going on to a next one.
  SaveData.bSeries = 0;
  SceneManager.nPlayKind = 2;
  SceneManager.bRanking = 1;
  SceneManager.nGameType = 3;
  SceneManager.nMode = kModePlay;
  SceneManager.nPrevMode = kModeTitle;
  return true;
}

namespace {

// The random numbers start from the clock; records are read and written in this version's format.
void SeedRandomAndRecordFormat() {
  RandSeed(plat::timeGetTime());
  DATA_VERSION = 819;
  bStripCR = 1;
  bLoadTooNew = 0;
}

// The data folder (copied from "default" when missing) and the 22 folders, in a game folder that
// leaves room for the paths of its saves.
bool PrepareDataFolders() {
  if (!GameFolderHoldsItsFiles()) {
    ErrBox("ゲームフォルダのパスが長すぎます！");
    return false;
  }
  if (!CreateDefaultData(MainWnd.m_hWnd)) {
    ReportErrBox("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
    return false;
  }
  CreateDataFolders();
  return true;
}

bool LoadSystemData() {
  if (!SystemData.Load(kSystemDataFile)) {
    ReportErrBox("%s の読み込みに失敗…", kSystemDataFile);
    return false;
  }
  bSysKeepTestFlows = SystemData.bCompat113;
  return true;
}

// System.ini, over the project's defaults; an unreadable one leaves the defaults.
void ReadSystemIniOverDefaults() {
  SystemIniDefaults(SystemIni, SystemData.IniSettings);
  if (!ReadSystemIni("System.ini", SystemIni, SystemData.IniSettings)) {
    ReportErrBox("System.ini の読み込みに失敗しました！");
    SystemIniDefaults(SystemIni, SystemData.IniSettings);
  }
}

// A stage on the command line replaces the one of System.ini. One too long for the program's paths
// is no stage it can open (cut, it would name another file): the title starts, as for a stage that
// is not there, and the report and the terminal say why.
void TakeStageFromCommandLine(const std::string& commandLine) {
  if (commandLine.empty()) return;
  if (commandLine.size() >= sizeof SystemIni.FreeStage) {
    const std::string start = commandLine.substr(0, plat::Cp932CutLength(commandLine, 64));
    ReportErr("「%s…」の読み込みに失敗しました！", start.c_str());
    plat::WriteErrorLine(("「" + commandLine + "」の読み込みに失敗しました！").c_str(), "name too long");
    SystemIni.FreeStage[0] = '\0';
    return;
  }
  std::memcpy(SystemIni.FreeStage, commandLine.c_str(), commandLine.size() + 1);
}

void SetFrameRateFadeAndRepeat() {
  SceneManager.nFrameRate = 60;
  SceneManager.nFadeSpeed = 10;
  for (cInput& input : InputList) input.SetRepeat(18, 6);
}

// Window, vertical sync and depth as decided, or the reason they cannot run together.
bool ApplyScreenMode(const ScreenMode& mode) {
  bWindowMode = mode.windowMode;
  SystemIni.VSync = mode.vsync;
  SystemIni.Bpp = mode.bpp;
  if (!mode.ok) {
    ErrBoxPrintf("%s", mode.error);
    return false;
  }
  if (mode.thickFrame) MainWnd.AddStyle(plat::WS_THICKFRAME);
  return true;
}

// The main window object, the services the other subsystems reach it through, and its caption.
void AttachMainWindow() {
  MainWnd.Attach(0, nullptr);
  hWndMain = MainWnd.m_hWnd;
  InstallDialogServices();
  InstallReplayServices();
  InstallPlayServices();
  InstallSurfaceRestoreServices();
  MainWindowServices& services = GetMainWindowServices();
  services.dialogMode = [](int on) { DDDialogMode(on); };
  services.usesDirect3D = [] { return lpDTCon != nullptr; };
  services.isFullScreen = [] { return DDDisplay.bInitialized && !DDDisplay.bWindowed; };
  services.startFreeStage = [](const std::string& path) { return StartFreeStage(path.c_str(), 0) != 0; };
  plat::SetWindowTextA(hWndMain, SystemData.strTitle.c_str());
}

// The drawing device, falling back to DirectDraw; `showCommand` becomes the one the window is shown with.
bool StartDrawingDevice(int& direct3D, const ScreenMode& mode, int& showCommand) {
  if (mode.bpp == 8) SystemIni.DD_VideoStretch = 0;
  if (showCommand == plat::SW_SHOWDEFAULT) showCommand = plat::SW_SHOWNORMAL;
  if (!InitDevice(direct3D, mode, showCommand)) return false;
  SystemIni.Direct3D = direct3D;
  nDeviceBpp = mode.bpp;
  return true;
}

// Direct3D: the advice for failed textures, and the surfaces that share a texture.
void SetUpDirect3DTextures() {
  if (lpDTCon) {
    lpDTCon->strTexErrMsg = kTextureAdvice;
    LinkMirrorSurfaces(StdSurface);
  }
}

// Window placement as last left, then the window is shown.
void ShowMainWindow(int showCommand) {
  if (bWindowMode && WindowData.Load(kWindowDataFile)) {
    MainWnd.Move(WindowData.x, WindowData.y);
    if (lpDTCon && SystemIni.WindowMode == 2) MainWnd.SetClientSize(WindowData.width, WindowData.height);
    if (WindowData.maximised) showCommand = plat::SW_SHOWMAXIMIZED;
  }
  plat::ShowWindow(hWndMain, lpDTCon || bWindowMode ? showCommand : plat::SW_SHOWMAXIMIZED);
}

// Every frame the drawing layer presents goes to the window.
void PresentFramesToWindow() {
  static std::shared_ptr<plat::FramePresenter> windowPresenter;
  if (windowPresenter) plat::RemoveFramePresenter(windowPresenter);
  windowPresenter = std::make_shared<plat::WindowFramePresenter>(hWndMain);
  plat::AddFramePresenter(windowPresenter);
}

// DirectDraw presents by Blt in a window, or when flipping cannot keep the frame rate.
void ChoosePresentMethod(const ScreenMode& mode) {
  LogPuts("1");
  if (!lpDTCon) {
    if (bWindowMode || mode.vsync == 0)
      bBltPresent = 1;
    else
      bBltPresent = static_cast<int>(plat::GetDisplayRefreshRate()) < 60 ? 1 : 0;
  }
}

// Standard surface 1 now; the scenes make the others.
bool LoadFirstSurfaces() {
  static const int kFirstSurfaces[] = {1};
  return DDLoadSurfaces(StdSurface, kFirstSurfaces, 1);
}

// Input devices, joystick buttons and the key configuration.
void StartInput() {
  plat::InitInputDevices();
  InitInput(InputList);
}

// The user's options, kept inside the option scene's ranges.
void LoadOptions() {
  OptionData.Load(DataPaths[PATH_OPTION].c_str());
  OptionData.ClampToRanges();
}

// Sound slots and sound. Without a sound device the program cannot run as made: it says so and ends.
bool StartSound() {
  BuildSoundTablesFromData();
  if (SoundStartUp(hWndMain, OptionData.nSeVolume)) return true;
  ReportErrBox(
      "サウンドデバイスを開けませんでした！\n"
      "音を出さずに遊ぶには、環境変数 SDL_AUDIODRIVER=dummy を設定して起動して下さい。");
  return false;
}

bool LoadWorldMapAndCommonPalette() {
  if (!LoadWorldMap(kWorldMapFile)) {
    ReportErr("%s のロードに失敗！", kWorldMapFile);
    return false;
  }
  if (!LoadCommonPalette(kCommonPaletteFile)) {
    ReportErr("%s のロードに失敗！", kCommonPaletteFile);
    return false;
  }
  LogPuts("4");
  return true;
}

// The frame timer and the frame-rate display of the frame driver.
void SetUpFrameTimer() {
  DDSetFrameTimer(DrawFpsStats);
  SetFpsStatsDrawing({[] { return lpDTCon != nullptr; },
                      [](DDSURFACEDATA* sheet, int x, int y, const char* text) {
                        DDDebugPrint(&BackBuffer, x, y, 8, 16, sheet, text);
                      }});
}

}  // namespace

const char* GameFontFace(int fontNo) {
  if (fontNo < 0 || fontNo >= kFontNameCount) fontNo = kDefaultFontName;
  return FontNameTable[fontNo];
}

ScreenModeInputs ScreenModeInputsNow(int direct3D) {
  ScreenModeInputs in;
  in.direct3D = direct3D;
  in.windowMode = SystemIni.WindowMode;
  in.vsync = SystemIni.VSync;
  in.bpp = SystemIni.Bpp;
  in.transparentRgb = SystemData.bTransparentRgb;
  in.d3dDepth = SystemData.nD3DDepth;
  in.ddDepth = SystemData.nDDDepth;
  in.desktopBpp = plat::GetDesktopBitsPerPixel();
  in.osAtLeast6 = IsOsVersionAtLeast(6, 0);
  return in;
}

bool AppInit(const std::string& commandLine, int showCommand) {
  SeedRandomAndRecordFormat();
  BuildParamInfoTable();
  if (!PrepareDataFolders()) return false;
  if (!SetUpDatabase()) return false;
  if (!LoadSystemData()) return false;
  ReadSystemIniOverDefaults();
  if (SystemIni.Direct3D >= 2 && !ChooseDrawingMode(SystemIni.Direct3D)) return false;
  TakeStageFromCommandLine(commandLine);
  SetFrameRateFadeAndRepeat();
  int direct3D = SystemIni.Direct3D;
  ScreenMode mode = DecideScreenMode(ScreenModeInputsNow(direct3D));
  if (!ApplyScreenMode(mode)) return false;
  AttachMainWindow();
  if (!StartDrawingDevice(direct3D, mode, showCommand)) return false;
  SetUpDirect3DTextures();
  ShowMainWindow(showCommand);
  PresentFramesToWindow();
  ReportDisplay(1);
  LogPuts("DDInit成功");
  if (!SetUpPaletteAndTransparentColour(nDeviceBpp)) return false;
  ChoosePresentMethod(mode);
  if (!LoadFirstSurfaces()) return false;
  if (!CreateGameFonts()) return false;
  StartInput();
  LoadOptions();
  // The colour scheme in 8-bit colour.
  if (nDeviceBpp == 8 && !LoadModePalette(OptionData.nPalette)) return false;
  // The music manager, when the user wants music.
  StartMusic(OptionData.bTitleBgm);
  if (!StartSound()) return false;
  if (!LoadWorldMapAndCommonPalette()) return false;
  InstallSaveSlotAccess();
  if (SystemIni.FreeStage[0] && !StartNamedStage()) return false;
  SetUpFrameTimer();
  return true;
}

void AppExit() {
  if (lpDTCon || lpDDCon) {
    if (Fonts[0].m_lpFastFont_FullAdd) ReportPrintf("Font10 : %d", Fonts[0].m_lpFastFont_FullAdd->nCount);
    if (Fonts[1].m_lpFastFont_FullAdd) ReportPrintf("Font16 : %d", Fonts[1].m_lpFastFont_FullAdd->nCount);
  }
  SoundRelease();
  Bgm.Release();
  SceneManager.Release();
  for (Font& font : Fonts) font.Release();
  for (DDSURFACEDATA& sd : NumberFontSurfaces) DDReleaseSurface(&sd);
  if (bWindowMode)
    DDUninit();
  else
    DDRelease();
  plat::CloseInputDevices();
  UnhookKeyboard();
}

/*
 * Brings the drawing layer up as either an emulated Direct3D or DirectDraw device, and tears it
 * down again. DDInit stores the requested mode in DDDisplay, then one of two set-up routines picks
 * the device's personality, fills in the pixel layouts and makes the back buffer and work
 * surfaces. Which controller exists, lpDTCon for Direct3D or lpDDCon for DirectDraw, is the shared
 * state that the later calls test to choose their behaviour. The texture-stage setters and the
 * texture size rules therefore do nothing useful until a Direct3D set-up has made lpDTCon.
 */
#include "draw/dd_device.h"

#include <cstring>
#include <memory>

#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "shell/log.h"

namespace {

// The device's own back buffer (Direct3D) lives here; BackBuffer's part points at it.
std::unique_ptr<plat::RasterSurface> g_deviceBackBuffer;

// Pointers held in the record are overwritten without being freed, so a record that still owns a
// surface has to be released first.
void ZeroRecord(DDSURFACEDATA& sd) { std::memset(&sd, 0, sizeof sd); }

// Arguments are the four shifts, then the four masks, each in the order red, green, blue, alpha.
// The masks are unshifted: a 5-bit channel is 0x1F wherever it sits in the pixel.
DDPIXELLAYOUT Layout(int sr, int sg, int sb, int sa, int mr, int mg, int mb, int ma) {
  return DDPIXELLAYOUT{sr, sg, sb, sa, mr, mg, mb, ma};
}

plat::RasterFormat DisplayFormatOf(plat::RasterPersonality p) {
  switch (p) {
    case plat::RasterPersonality::Direct3D32: return plat::RasterFormat::X8R8G8B8;
    case plat::RasterPersonality::Direct3D16Window: return plat::RasterFormat::A1R5G5B5;
    case plat::RasterPersonality::Direct3D16FullScreen: return plat::RasterFormat::R5G6B5;
    case plat::RasterPersonality::DirectDraw8: return plat::RasterFormat::P8;
    case plat::RasterPersonality::DirectDraw16: return plat::RasterFormat::R5G6B5;
    case plat::RasterPersonality::DirectDraw32: return plat::RasterFormat::X8R8G8B8;
  }
  return plat::RasterFormat::X8R8G8B8;
}

// Releases the surfaces behind the caller's records; the array itself is not freed here.
void ReleaseStandardSurfaces() {
  if (!lpStdSD) return;
  for (int i = 0; i < nStdCount; ++i) DDReleaseSurface(&lpStdSD[i]);
}

// The driver check comes before any state is changed. The controller has to exist before the
// render states are reset and the surfaces are created, because those steps work through lpDTCon.
bool Direct3DSetUp() {
  plat::RasterDevice& dev = plat::GetRasterDevice();
  if (dev.caps.nDdiVersion < 9) {
    ReportErr("ビデオカードのドライバがDirectX9をサポートしていません！ %d", dev.caps.nDdiVersion);
    return false;
  }
  delete lpDTCon;
  lpDTCon = new DTCONTROLLER();
  lpDTCon->dwDiffuse = 0xFFFFFFFF;
  lpDTCon->dwColorOp = 4;
  lpDTCon->dwAlphaOp = 4;
  DTPRESENTPARAMS& pp = lpDTCon->PresentParams;
  if (DDDisplay.bWindowed) {
    pp.bWindowed = 1;
    // Zeros follow the Direct3D 9 convention for a window: size taken from the client area,
    // refresh rate left to the desktop. The surface made further down still uses the size in
    // DDDisplay.
    pp.nBackBufferWidth = 0;
    pp.nBackBufferHeight = 0;
    pp.nRefreshRate = 0;
    if (DDDisplay.bVSync) {
      // The display is never switched on Linux: the refresh rate is what the monitor runs at.
      ReportPrintf("RefreshRate : %d", dev.caps.nRefreshRate);
      // Windowed vertical sync is kept only on a monitor running at exactly 60. At 144, for
      // example, bVSync is cleared, and bPresentImmediate below then becomes 1.
      if (dev.caps.nRefreshRate != 60) {
        DDDisplay.bVSync = 0;
        ReportPrintf("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
      }
    }
  } else {
    pp.bWindowed = 0;
    pp.nBackBufferWidth = DDDisplay.nWidth;
    pp.nBackBufferHeight = DDDisplay.nHeight;
    pp.nRefreshRate = 60;
  }
  // Has to follow the branch above, which may have switched bVSync off.
  pp.bPresentImmediate = DDDisplay.bVSync ? 0 : 1;
  lpDTCon->Caps = dev.caps;
  pp.nSwapEffect = 1;  // discard
  lpDTCon->bPow2 = dev.caps.bPow2 ? 1 : 0;
  lpDTCon->bSquareOnly = dev.caps.bSquareOnly ? 1 : 0;
  lpDTCon->bDynamicTextures = dev.caps.bDynamicTextures ? 1 : 0;

  if (DDDisplay.nBpp == 32) {
    dev.personality = plat::RasterPersonality::Direct3D32;
    lpDTCon->fmtTexture = plat::RasterFormat::A8R8G8B8;
    SurfacePixelFormat = Layout(16, 8, 0, 24, 0xFF, 0xFF, 0xFF, 0xFF);
    BackPixelFormat = DDPIXELLAYOUT{};
  } else if (DDDisplay.nBpp == 16) {
    dev.personality =
        DDDisplay.bWindowed ? plat::RasterPersonality::Direct3D16Window : plat::RasterPersonality::Direct3D16FullScreen;
    lpDTCon->fmtTexture = plat::RasterFormat::A1R5G5B5;
    SurfacePixelFormat = Layout(10, 5, 0, 15, 0x1F, 0x1F, 0x1F, 1);
    // The back buffer's layout can differ from the textures' at 16 bits. Full green is 0x1F << 5 =
    // 0x03E0 in a texture or a window, but 0x3F << 5 = 0x07E0 in full screen, so raw pixels cannot
    // be copied between the two layouts unchanged.
    BackPixelFormat =
        DDDisplay.bWindowed ? Layout(10, 5, 0, 15, 0x1F, 0x1F, 0x1F, 1) : Layout(11, 5, 0, 16, 0x1F, 0x3F, 0x1F, 0);
  } else {
    return false;
  }
  lpDTCon->fmtDisplay = DisplayFormatOf(dev.personality);
  pp.fmtBackBuffer = lpDTCon->fmtDisplay;
  pp.nBackBufferCount = 1;
  pp.bLockableBackBuffer = 1;
  lpDTCon->fmtBackBuffer = pp.fmtBackBuffer;
  dev.state = plat::DeviceState::Ok;
  ReportPrintf("Device HAL-HARD");
  ReportPrintf("%s", plat::RasterFormatName(lpDTCon->fmtBackBuffer));

  // Needs lpDTCon, since the setters ignore calls without it. It also leaves the alpha operation
  // at 2, replacing the 4 stored above.
  DDInitRenderStates();

  ZeroRecord(BackBuffer);
  g_deviceBackBuffer = std::make_unique<plat::RasterSurface>(DDDisplay.nWidth, DDDisplay.nHeight, lpDTCon->fmtDisplay);
  BackBuffer.lpDT = new DTSURFACE();
  BackBuffer.lpDT->lpOwner = &BackBuffer;
  BackBuffer.lpDT->nIndex = 0;
  BackBuffer.lpDT->nDTMemType = DTMEMORYTYPE_VIDEO_RT;
  BackBuffer.lpDT->bRenderTarget = 1;
  BackBuffer.lpDT->lpVB = std::make_unique<DTVERTEX[]>(4);
  // A borrowed pointer: g_deviceBackBuffer keeps ownership of the pixels.
  BackBuffer.lpDT->lpSurface = g_deviceBackBuffer.get();
  BackBuffer.nWidth = BackBuffer.nTexWidth = DDDisplay.nWidth;
  BackBuffer.nHeight = BackBuffer.nTexHeight = DDDisplay.nHeight;
  DDCopyName(BackBuffer.szName, "BackBuffer");
  // The back buffer was built by hand with index 0, so it is counted by hand too, before
  // DDCreateSurface is used.
  lpDTCon->nSurfaceCount = 1;
  lpDTCon->nFontCount = 0;

  DDSetVirtualBackBuffer(0);
  ZeroRecord(VirBackBuffer);
  ZeroRecord(WorkSD);
  if (!DDCreateSurface(&VirBackBuffer, DDDisplay.nWidth, DDDisplay.nHeight, 0, 0, 0, 0, 0)) return false;
  DDCopyName(VirBackBuffer.szName, "VirBackBuffer");
  if (!DDCreateSurface(&WorkSD, DDDisplay.nWidth, DDDisplay.nHeight, 0, 0, 0, 0, 0)) return false;
  DDCopyName(WorkSD.szName, "WorkSD");
  DDSetVirtualBackBuffer(0);  // the default target exists now
  if (!DDDisplay.bWindowed) DDHideCursor();
  return true;
}

// The pixel format follows the current personality, so that has to be chosen before the first
// call.
void MakeDirectDrawSurface(DDSURFACEDATA& sd, int w, int h, int sysMem) {
  ZeroRecord(sd);
  sd.lpDD = new DDRAWSURFACE();
  sd.lpDD->lpDDSurface = std::make_unique<plat::RasterSurface>(w, h, DisplayFormatOf(DDPersonality()));
  sd.nWidth = sd.nTexWidth = w;
  sd.nHeight = sd.nTexHeight = h;
  sd.nSysMem = sysMem;
}

// Returns 0 or an error code meant for DDErrorText. An unsupported depth is refused before any
// surface is made.
int DirectDrawSetUp() {
  plat::RasterDevice& dev = plat::GetRasterDevice();
  switch (DDDisplay.nBpp) {
    case 8: dev.personality = plat::RasterPersonality::DirectDraw8; break;
    case 16: dev.personality = plat::RasterPersonality::DirectDraw16; break;
    case 32: dev.personality = plat::RasterPersonality::DirectDraw32; break;
    default: ReportErr("SetDisplayMode Err"); return SETDISPLAYMODE_ERR;
  }
  dev.state = plat::DeviceState::Ok;
  const int w = DDDisplay.nWidth, h = DDDisplay.nHeight;
  if (DDDisplay.bWindowed) rcWindowClient = DDRECT{0, 0, w, h};
  MakeDirectDrawSurface(PrimarySD, w, h, 0);
  MakeDirectDrawSurface(BackBuffer, w, h, 0);
  MakeDirectDrawSurface(DDWorkSD, w, h, 1);
  DDCopyName(BackBuffer.szName, "BackBuffer");
  for (int i = 0; i < 256; ++i) {
    PALETTEENTRY& e = dev.displayPalette[static_cast<std::size_t>(i)];
    // Windows keeps ten static colours at each end of the palette, 0-9 and 246-255. Flag 2 is
    // PC_EXPLICIT, under which the entry's low word is a hardware palette index, hence i in the
    // red byte. The entries between get a red-green ramp: entry 100 is (100, 100, 0).
    if (DDDisplay.bWindowed && (i < 10 || i > 245)) {
      e = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 2};  // the system's static colours
    } else {
      e = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), 0, 1};
    }
  }
  if (!DDDisplay.bWindowed) dev.displayPalette[0].peBlue = 255;
  // At 8 bits a pixel is a palette index with no channel fields, so there is no layout to work
  // out.
  if (DDDisplay.nBpp != 8) DDMaskToShift(&SurfacePixelFormat);
  BackPixelFormat = DDPIXELLAYOUT{};
  if (DDDisplay.bWindowed)
    DDShowCursor();
  else
    DDHideCursor();
  return 0;
}

}  // namespace

// ShowCursor changes a counter by one and returns the new value, so a single call may not be
// enough. From a count of 2 the loop makes three calls, returning 1, 0 and -1.
void DDHideCursor() {
  while (plat::ShowCursor(0) >= 0) {
  }
}

void DDShowCursor() {
  while (plat::ShowCursor(1) < 0) {
  }
}

plat::RasterSurface* DDDeviceBackBuffer() { return g_deviceBackBuffer.get(); }

// Destroys the old surface, so pointers from DDDeviceBackBuffer become invalid.
// BackBuffer.lpDT->lpSurface is not updated here and keeps the old address until it is set again.
void DDRecreateDeviceBackBuffer() {
  if (!lpDTCon) return;
  g_deviceBackBuffer = std::make_unique<plat::RasterSurface>(DDDisplay.nWidth, DDDisplay.nHeight, lpDTCon->fmtDisplay);
}

namespace {

// Boxes of the application go through the dialog mode while the display is full screen.
int FullScreenBox(const char* text, const char* caption, plat::UINT type) {
  // Gives -1 in a window, and also once DDRelease has cleared bInitialized; otherwise the answer
  // is 1 or 0.
  if (!DDDisplay.bInitialized || DDDisplay.bWindowed) return -1;
  return DDMesBox(text, caption, type) ? 1 : 0;
}

}  // namespace

// DDDisplay is filled first because both set-up routines read their mode from it. The last
// parameter is ignored.
bool DDInit(int bDirect3D, plat::HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindowed,
            int nBackBufferCount, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpStd, DDSURFACEINFO* lpInfo,
            int nCount, int) {
  DDDisplay.bDirect3D = bDirect3D;
  DDDisplay.hWnd = hWnd;
  DDDisplay.nWidth = nWidth;
  DDDisplay.nHeight = nHeight;
  DDDisplay.nBpp = nBpp;
  DDDisplay.nBytePerPixel = nBpp / 8;
  DDDisplay.bVSync = bVSync;
  DDDisplay.bWindowed = bWindowed;
  DDDisplay.nBackBufferCount = nBackBufferCount;
  DDDisplay.nRefreshRate = nRefreshRate;
  DDDisplay.bUseRefreshRate = bUseRefreshRate;
  DDDisplay.nDesktopBpp = 32;  // a 24-bit desktop counts as 32
  lpStdSD = lpStd;
  lpStdInfo = lpInfo;
  nStdCount = nCount;
  ReportPrintf("VSync : %d", bVSync);

  if (bDirect3D) {
    if (!Direct3DSetUp()) return false;
  } else {
    if (DDDisplay.bInitializedOnce) DDRelease();
    delete lpDDCon;
    lpDDCon = new DDCONTROLLER();
    lpDDCon->nReserved = 0;
    if (!DDErrorText(DirectDrawSetUp())) return false;
  }
  DDDisplay.bInitialized = 1;
  DDDisplay.bInitializedOnce = 1;
  SetFullScreenBoxHandler(FullScreenBox);
  // Full screen covers the desktop with the picture scaled; the display mode stays as it is.
  if (hWnd) plat::SetWindowFullScreen(hWnd, !bWindowed);
  return true;
}

// Each half runs only while its controller exists and nulls the pointer afterwards, so a repeated
// call does no further releasing.
void DDRelease() {
  if (lpDDCon) {
    ReleaseStandardSurfaces();
    DDReleaseSurface(&BackBuffer);
    DDReleaseSurface(&PrimarySD);
    DDReleaseSurface(&DDWorkSD);
    delete lpDDCon;
    lpDDCon = nullptr;
  }
  if (lpDTCon) {
    // The scene is closed while its render targets still exist.
    DDEndScene();
    ReleaseStandardSurfaces();
    DDReleaseSurface(&WorkSD);
    DDReleaseSurface(&VirBackBuffer);
    DDReleaseSurface(&BackBuffer);
    // The pixels go after the BackBuffer record that borrows them.
    g_deviceBackBuffer.reset();
    delete lpDTCon;
    lpDTCon = nullptr;
  }
  DDDisplay.bInitialized = 0;
}

void DDUninit() { DDRelease(); }

bool DDErrorText(int code) {
  static const char* const kTexts[] = {"",
                                       "CREATEEX_ERR",
                                       "SETCOOPLEVEL_ERR",
                                       "SETDISPLAYMODE_ERR",
                                       "CREATESURFACE_ERR",
                                       "GETATTACHEDSURFACE_ERR",
                                       "CREATEPALETTE_ERR",
                                       "SETPALETTE_ERR",
                                       "LOADIMAGE_ERR",
                                       "SETCOLORKEY_ERR",
                                       "CLIPPER_ERR",
                                       "SETHWND_ERR",
                                       "SETCLIPPER_ERR"};
  // Codes 8 and 9 have texts in the table but count as success and are not logged.
  if ((code >= 1 && code <= 7) || (code >= 10 && code <= 12)) {
    LogPuts(kTexts[code]);
    return false;
  }
  return true;
}

void DDSetDiffuse(DWORD v) {
  if (lpDTCon) lpDTCon->dwDiffuse = v;
}
void DDResetDiffuse() { DDSetDiffuse(0xFFFFFFFF); }
void DDSetColorOp(int op) {
  if (lpDTCon) lpDTCon->dwColorOp = op;
}
void DDResetColorOp() { DDSetColorOp(4); }
void DDSetAlphaOp(int op) {
  if (lpDTCon) lpDTCon->dwAlphaOp = op;
}
void DDResetAlphaOp() { DDSetAlphaOp(2); }

void DDInitRenderStates() {
  // Culling and depth are absent from the raster core; blending SRCALPHA / INVSRCALPHA and point
  // sampling with wrapping are what every device draw does.
  DDResetDiffuse();
  DDResetColorOp();
  DDResetAlphaOp();
}

// Rounds up to a power of two; zero, negatives and exact powers come back unchanged. For 640 the
// loop stops at 512, the highest power not above it, and the result is 1024.
static int HighPow2Up(int v) {
  if (v <= 0 || (v & (v - 1)) == 0) return v;
  int top = 1;
  while (top <= v / 2) top <<= 1;
  return top * 2;
}

// Squaring takes the larger side after rounding, so the result is still a power of two: 640 by 480
// becomes 1024 by 512, then 1024 by 1024. Without lpDTCon the size is left alone.
void DDFitTextureSize(int& w, int& h) {
  if (!lpDTCon) return;
  if (lpDTCon->bPow2) {
    w = HighPow2Up(w);
    h = HighPow2Up(h);
  }
  if (lpDTCon->bSquareOnly) w = h = (w > h ? w : h);
}

bool DDCheckTextureSize(int w, int h) {
  if (!lpDTCon) return true;
  bool ok = true;
  // The unsigned comparison also rejects a negative size: -1 turns into 4294967295. Both sides are
  // checked before returning, so each one that is too large gets its own message.
  if (static_cast<unsigned>(w) > static_cast<unsigned>(lpDTCon->Caps.nMaxTextureWidth)) {
    ReportErr("このビデオカードでは横幅%dを超える画像はサポートされていません！", lpDTCon->Caps.nMaxTextureWidth);
    ok = false;
  }
  if (static_cast<unsigned>(h) > static_cast<unsigned>(lpDTCon->Caps.nMaxTextureHeight)) {
    ReportErr("このビデオカードでは縦幅%dを超える画像はサポートされていません！", lpDTCon->Caps.nMaxTextureHeight);
    ok = false;
  }
  return ok;
}

bool DDClipToMaxTextureSize(int& w, int& h) {
  const plat::RasterCaps& caps = lpDTCon ? lpDTCon->Caps : plat::GetRasterDevice().caps;
  const int w0 = w, h0 = h;
  // Each side is cut separately, so the proportions may change.
  if (w > caps.nMaxTextureWidth) w = caps.nMaxTextureWidth;
  if (h > caps.nMaxTextureHeight) h = caps.nMaxTextureHeight;
  return w != w0 || h != h0;
}

// Does nothing under Direct3D, whose set-up writes the layouts directly.
void DDMaskToShift(DDPIXELLAYOUT* f) {
  if (lpDTCon || !f) return;
  std::uint32_t masks[3];
  int bitCount;
  if (DDPersonality() == plat::RasterPersonality::DirectDraw16) {
    masks[0] = 0xF800;
    masks[1] = 0x07E0;
    masks[2] = 0x001F;
    bitCount = 16;
  } else {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
    bitCount = 32;
  }
  int shifts[3];
  for (int c = 0; c < 3; ++c) {
    int s = 0;
    while (s < bitCount && !((masks[c] >> s) & 1)) ++s;
    // The shift is the number of zero bits below the channel. Green at 16 bits, 0x07E0, gives
    // shift 5, and shifting the mask down by 5 leaves 0x3F.
    shifts[c] = s;
  }
  *f = DDPIXELLAYOUT{shifts[0],
                     shifts[1],
                     shifts[2],
                     0,
                     static_cast<std::int32_t>(masks[0] >> shifts[0]),
                     static_cast<std::int32_t>(masks[1] >> shifts[1]),
                     static_cast<std::int32_t>(masks[2] >> shifts[2]),
                     0};
}

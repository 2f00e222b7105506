/*
 * Puts finished frames on the screen and brings surfaces back after a loss, with lpDTCon set under
 * Direct3D and lpDDCon under DirectDraw. PresentFrame is the frame's way out: Direct3D goes on to
 * DDFlip, which copies the virtual back buffer if it is in use, ends the scene and presents, while
 * DirectDraw updates the primary surface and then shows it. DDRestoreSurface recovers the Direct3D
 * side by walking RestoreList, and DDRestore the DirectDraw side by walking lpStdSD. Once the
 * surfaces are back, both call the font reset hook if one is installed.
 */
#include "draw/dd_present.h"

#include <cstring>
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "platform/clock.h"
#include "platform/cursor.h"
#include "platform/frame_presenter.h"
#include "platform/message_box.h"
#include "platform/vertical_blank.h"
#include "platform/window.h"
#include "shell/globals.h"
#include "shell/log.h"

namespace {

DDFrameTimerFn g_frameTimer = nullptr;
DDFontDeviceHook g_fontLost = nullptr;
DDFontDeviceHook g_fontReset = nullptr;

// Direct3D surfaces made empty carry the name "E" from DDCreateSurface, so there is no picture to
// read back for them.
bool HasFile(const DDSURFACEDATA* sd) { return sd->szFileName[0] && std::strcmp(sd->szFileName, "E") != 0; }

void PresentPrimary() {
  plat::RasterSurface* primary = DDRasterOf(&PrimarySD);
  if (!primary) return;
  const bool paletted = DDPersonality() == plat::RasterPersonality::DirectDraw8;
  plat::PresentRaster(*primary, paletted ? plat::GetRasterDevice().displayPalette.data() : nullptr);
}

}  // namespace

void DDSetFrameTimer(DDFrameTimerFn fn) { g_frameTimer = fn; }

void DDSetFontDeviceHooks(DDFontDeviceHook onLost, DDFontDeviceHook onReset) {
  g_fontLost = onLost;
  g_fontReset = onReset;
}

void DDSetVirtualBackBuffer(int bOn) {
  if (!lpDTCon) return;
  // The last virtual picture is copied over while bVirBack is still set, so the real back buffer
  // does not go on with an older one.
  if (lpDTCon->bVirBack && !bOn && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
    DDPresentVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
  lpDTCon->bVirBack = bOn;
  lpDTCon->lpDefaultTarget = bOn ? &BackBuffer : &VirBackBuffer;
}

bool DDRedirectBackBuffer(DDSURFACEDATA*& p) {
  if (lpDTCon && lpDTCon->bVirBack && p == &BackBuffer) {
    p = &VirBackBuffer;
    return true;
  }
  return false;
}

void DDPresentVirtualBackBuffer(DDSURFACEDATA* back, DDSURFACEDATA* vir) {
  if (!lpDTCon || !back || !vir) return;
  lpDTCon->bVirCopy = 1;
  DDSetAlphaOp(1);
  DDBlt(back, 0, 0, vir->nWidth, vir->nHeight, vir, 0, 0, 0);
  DDResetAlphaOp();
  lpDTCon->bVirCopy = 0;
}

bool DDFlip(int nFrameRate, int bShowStat, DDSURFACEDATA* lpFontSD) {
  if (!lpDTCon) return true;
  if (lpDTCon->bVirBack) DDPresentVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
  // The timer is polled with a sleep between tries, so the wait does not keep the processor busy.
  if (!DDDisplay.bVSync && g_frameTimer) {
    while (!g_frameTimer(nFrameRate, bShowStat, lpFontSD)) plat::Sleep(1);
  }
  DDEndScene();
  if (plat::GetRasterDevice().state != plat::DeviceState::Ok) return false;  // the window stays; nothing to minimise
  // Presenting with VSync holds the game thread until the vertical blank: that paces the frames.
  if (!lpDTCon->PresentParams.bPresentImmediate) plat::WaitForVerticalBlank(lpDTCon->Caps.nRefreshRate);
  if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface) plat::PresentRaster(*BackBuffer.lpDT->lpSurface, nullptr);
  return true;
}

bool PresentFrame(int nFrameRate, bool bFastPlayScene) {
  if (lpDTCon) return DDFlip(nFrameRate, 0, nullptr);
  if (!lpDDCon) return true;
  // The vertical blank is the display's steady refresh schedule, as for the Direct3D present.
  const int refresh = plat::GetRasterDevice().caps.nRefreshRate;
  if (DDDisplay.bWindowed) {
    // The primary surface stands for the window's client area, wherever the window is on the
    // screen. A stage faster than the display does not wait for it.
    if (!bFastPlayScene) plat::WaitForVerticalBlank(refresh);
    DDBlt(&PrimarySD, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, &BackBuffer, 0, 0, 0);
  } else if (bBltPresent || bFastPlayScene) {
    DDBlt(&PrimarySD, 0, 0, 640, 480, &BackBuffer, 0, 0, 0);
  } else if (PrimarySD.lpDD && BackBuffer.lpDD) {
    plat::WaitForVerticalBlank(refresh);  // a flip takes effect at the vertical blank
    // The two records trade surfaces and no pixel is copied, so afterwards BackBuffer holds the
    // frame shown before, not a copy of the new one.
    std::swap(PrimarySD.lpDD->lpDDSurface, BackBuffer.lpDD->lpDDSurface);
  }
  PresentPrimary();
  return true;
}

bool DDDialogMode(int bOn) {
  if (DDDisplay.bWindowed) return true;
  plat::RasterDevice& dev = plat::GetRasterDevice();
  if (!lpDTCon && !lpDDCon) return true;
  if (lpDTCon && bOn) DDEndScene();
  dev.dialogBoxMode = bOn != 0;
  // A box or dialog over the full screen is answered with the mouse too.
  if (bOn)
    plat::ShowCursor(1);
  else
    DDHideCursor();
  return true;
}

// The dialog mode stays on until the box returns. Null texts are shown as empty strings.
bool DDMesBox(const char* text, const char* caption, plat::UINT type) {
  if (!DDDialogMode(1)) {
    LogPrintf("DDMesBox 失敗! %s, %s", text ? text : "", caption ? caption : "");
    return false;
  }
  plat::MessageBoxA(hWndMain, text ? text : "", caption ? caption : "", type);
  DDDialogMode(0);
  return true;
}

// Works in two passes: first the textures that do not survive are dropped, then, if the device is
// no longer Lost, each is made again from its own record. A false return leaves them dropped; a
// later call can start over, since dropping twice does no harm.
bool DDRestoreSurface() {
  if (!lpDTCon) {
    LogPuts("DDではDDRestoreSurfaceは未対応");
    return true;
  }
  LogPuts("Restore In");
  for (DTSURFACE* dt : RestoreList) {
    // A system-memory texture keeps its pixels through the loss.
    if (dt->nDTMemType == DTMEMORYTYPE_SYSTEM) continue;
    dt->lpTexture.reset();
    dt->lpSurface = nullptr;
  }
  if (g_fontLost) g_fontLost();
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = nullptr;
  plat::RasterDevice& dev = plat::GetRasterDevice();
  if (dev.state == plat::DeviceState::Lost) {
    LogPuts("復旧失敗…リセット可能な状態ではありません…");
    return false;
  }
  dev.state = plat::DeviceState::Ok;
  ++dev.resetCount;
  DDRecreateDeviceBackBuffer();
  DDInitRenderStates();
  if (BackBuffer.lpDT) BackBuffer.lpDT->lpSurface = DDDeviceBackBuffer();
  // Remaking a mirrored picture loads a temporary surface that is pushed onto RestoreList and
  // taken off again. That could invalidate iterators into the list, so the walk runs over a copy.
  const std::vector<DTSURFACE*> walk = RestoreList;
  for (DTSURFACE* dt : walk) {
    DDSURFACEDATA* sd = dt->lpOwner;
    if (!sd || sd->lpDT != dt) {
      LogPuts("Err");
      continue;
    }
    bool ok;
    if (HasFile(sd)) {
      ok = DDCreateSurfaceFromFile(sd, sd->szFileName, dt->bColorKey, DDDisplay.nBpp, sd->nSysMem, dt->nDTMemType, 0, 0,
                                   sd->nMirrorWidth, sd->nMirrorHeight, 1) == 0;
    } else {
      ok = DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt->bColorKey, sd->nSysMem, dt->nDTMemType, 0, 1);
      // Without a file nothing can be reloaded, so bLost marks the surface as one to be drawn
      // anew.
      sd->bLost = 1;
    }
    if (!ok) LogPuts("Err");
  }
  if (g_fontReset) g_fontReset();
  LogPuts("Restore Out");
  return true;
}

bool DDRestore() {
  if (lpDTCon) {
    LogPuts("D3DではDDRestoreは未対応");
    return true;
  }
  plat::RasterSurface* primary = DDRasterOf(&PrimarySD);
  // The primary surface's flag speaks for the rest: while it is clear, the other surfaces are not
  // looked at.
  if (!primary || !primary->bLost) return true;
  primary->bLost = false;
  if (plat::RasterSurface* back = DDRasterOf(&BackBuffer)) back->bLost = false;
  if (lpStdSD) {
    for (int i = 0; i < nStdCount; ++i) {
      DDSURFACEDATA* sd = &lpStdSD[i];
      plat::RasterSurface* s = DDRasterOf(sd);
      if (!s || !s->bLost) continue;
      s->bLost = false;
      // A surface with nSysMem set is taken to have kept its picture, so clearing the flag is
      // enough.
      if (sd->nSysMem != 0) continue;
      if (HasFile(sd)) {
        DDReloadBitmap(sd, DDDisplay.nBpp);
      } else {
        sd->bLost = 1;
      }
    }
  }
  if (DDPersonality() == plat::RasterPersonality::DirectDraw8) DDSetDisplayPalette(WorkPalette, 0, 256);
  if (g_fontReset) g_fontReset();
  return true;
}

bool DDIsSurfaceLost(DDSURFACEDATA* lpSD) {
  plat::RasterSurface* s = lpSD && lpSD->lpDD ? DDRasterOf(lpSD) : nullptr;
  return s && s->bLost;
}

void DDRestoreSurfaceMemory(DDSURFACEDATA* lpSD) {
  if (plat::RasterSurface* s = lpSD && lpSD->lpDD ? DDRasterOf(lpSD) : nullptr) s->bLost = false;
}

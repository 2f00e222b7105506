/*
 * Gives pixel code one way to reach a surface's memory under both renderers. Lock settles which
 * raster to expose and records its bits, pitch and size; Unlock ends the access and, for render
 * targets, copies edits back. The pixel path, chosen from renderer and depth, tells callers how to
 * interpret the pixels.
 */
#include "draw/surface_lock.h"

#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "shell/log.h"

// Compares addresses, so an alias entry must be resolved first.
plat::BOOL DDIsFullScreenBackBuffer(DDSURFACEDATA* lpSD) { return lpSD == &BackBuffer && !DDDisplay.bWindowed; }

PixelPath CurrentPixelPath() {
  int bpp = DDDisplay.nBpp;
  if (lpDTCon) return bpp == 16 ? PixelPath::D3D16 : bpp == 32 ? PixelPath::D3D32 : PixelPath::None;
  switch (bpp) {
    case 8: return PixelPath::DD8;
    case 16: return PixelPath::DD16;
    case 32: return PixelPath::DD32;
    default: return PixelPath::None;
  }
}

// The pointer is taken by reference: under Direct3D the caller's variable may end up at the
// surface really locked, even when the call then fails.
bool cSurfaceLock::Lock(DDSURFACEDATA*& lpSD, bool bReadOnly) {
  // Must precede the next assignment, since Unlock reads the old m_bReadOnly to decide whether to
  // copy back.
  Unlock();
  m_bReadOnly = bReadOnly;
  if (!lpSD) return false;
  nBpp = DDDisplay.nBpp;
  plat::RasterSurface* raster = nullptr;
  if (lpDTCon) {
    DDResolveAlias(lpSD);
    DDRedirectBackBuffer(lpSD);
    DTSURFACE* dt = lpSD ? lpSD->lpDT : nullptr;
    if (!dt || !dt->lpSurface) {
      DebugBoxPrintf("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
      return false;
    }
    if (dt->bRenderTarget && lpSD != &BackBuffer) {
      // Render targets are read back into their system-memory copy, edited there and copied back
      // when the lock is released.
      if (!dt->lpSystemSurface || !dt->lpSystemSurface->CopyFrom(*dt->lpSurface)) {
        LogPuts("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
        return false;
      }
      raster = dt->lpSystemSurface.get();
      m_bSystemCopy = true;
    } else {
      raster = dt->lpSurface;
    }
  } else {
    DDLOCKDESC desc{};
    void* bits = nullptr;
    if (!lpSD->lpDD || !DDLock(lpSD, &desc, &bits, nBpp)) return false;
    raster = DDRasterOf(lpSD);
    if (!raster) {
      // Released by hand: m_lpSD is not set yet, so Unlock would return without doing anything.
      DDUnlock(lpSD);
      return false;
    }
  }
  // Set only once a raster is in hand; a non-null m_lpSD is what marks the lock as held.
  m_lpSD = lpSD;
  m_lpBits = raster->Bits();
  m_nBytes = raster->BytesPerPixel();
  m_nPitchBytes = raster->PitchBytes();
  m_nWidth = raster->Width();
  m_nHeight = raster->Height();
  nBytes = m_nBytes;
  nPitch = raster->Pitch();
  return true;
}

void cSurfaceLock::Unlock() {
  if (!m_lpSD) return;
  if (lpDTCon) {
    DTSURFACE* dt = m_lpSD->lpDT;
    // A read-only lock skips the copy back, so edits made under it to a render target's copy never
    // reach the surface.
    if (m_bSystemCopy && !m_bReadOnly && dt && dt->lpSurface && dt->lpSystemSurface) {
      if (!dt->lpSurface->CopyFrom(*dt->lpSystemSurface))
        DebugBoxPrintf(
            "FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
    }
  } else {
    DDUnlock(m_lpSD);
  }
  // Clearing this makes a second Unlock harmless.
  m_lpSD = nullptr;
  m_lpBits = nullptr;
  m_bSystemCopy = false;
}

// Drawing a shot (a cell of the shot picture) or a sword (the current frame of its sword picture).
#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "records/database.h"
#include "shell/guarded_access.h"
#include "stage/draw_src.h"
#include "stage/motion_helpers.h"
#include "stage/shot_object.h"

namespace {

constexpr int kShotSurface = 20;  // facing left; 21 facing right
constexpr int kColourKey = 1;
enum { kSrcX = 5, kSrcY = 6 };

}  // namespace

void cShot::Draw(DDSURFACEDATA* dst, int frozen) {
  if (shot.bHidden) return;
  const int x = rcScreen[0], y = rcScreen[1];
  const int size = shot.nSize;
  if (!bShot) {
    const std::vector<cDbSwordPart>& parts = VecAt(Database.m_SwordType, shot.nGuidance).Parts;
    if (nSwordPart < 0 || static_cast<std::size_t>(nSwordPart) >= parts.size()) return;
    const std::int32_t* f = parts[static_cast<std::size_t>(nSwordPart)].anValue;
    // Stretched swords come from the system-memory copy, unless stretching runs in video memory.
    int index = nFacing + 4 * shot.nGuidance;
    if (size > 1 && !UseFirstImageSet()) index += 2;
    if (index < 0 || static_cast<std::size_t>(index) >= SwordSurfaces.size()) return;
    DDSURFACEDATA* src = &SwordSurfaces[static_cast<std::size_t>(index)];
    if (size == 1)
      DDBlt(dst, x, y, nDispW, nDispH, src, f[kSrcX], f[kSrcY], kColourKey);
    else
      DDBltStretch(dst, x, y, nDispW, nDispH, src, f[kSrcX], f[kSrcY], nBaseDispW, nBaseDispH, kColourKey);
    return;
  }
  const int a = frozen ? anime.Current() : anime.Step();
  const int g = nGraphic;
  const int sx = (a + (g / 30) * 2) * 16, sy = (g % 30) * 16;
  DDSURFACEDATA* src = &StdSurface[ShotImageIndex(kShotSurface + (nFacing ? 1 : 0), UseFirstImageSet() ? 0 : 1)];
  if (size == 1)
    DDBlt(dst, x, y, 16, 16, src, sx, sy, kColourKey);
  else
    DDBltStretch(dst, x, y, nDispW, nDispH, src, sx, sy, 16, 16, kColourKey);
}

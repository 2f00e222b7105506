// Pictures of the picture command, scaled by a percentage and placed like message texts; and the
// search for a character by its object number.
#include <cmath>

#include "draw/dd_blit.h"
#include "stage/msg_text.h"
#include "stage/shown_place.h"
#include "stage/stage_host.h"

namespace {

// The show mode in which Draw counts nTimer down; in the other modes the timer is left alone.
constexpr int kShowFrames = 2;

// The cast alone would cut towards zero, so half a unit is added away from zero first: 2.5 gives 3
// and -2.5 gives -3.
int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

}  // namespace

// Leaves dAnchorX and dAnchorY alone; the picture command fills them in after this call when there
// is an anchor.
void cPictureObj::Setup(int picture, int posMode, int cellX, int cellY, int offsetX, int offsetY, int imageW,
                        int imageH, int fixed, int layer, int scale, int showMode, int timer, int runWhileFrozen,
                        int anchorId, int hasId, int picId) {
  nPicture = static_cast<std::int16_t>(picture);
  nPosMode = posMode;
  nCellX = cellX;
  nCellY = cellY;
  nOffsetX = offsetX;
  nOffsetY = offsetY;
  bFixed = fixed;
  nLayer = layer;
  nShowMode = showMode;
  nTimer = timer;
  bRunWhileFrozen = runWhileFrozen;
  nAnchorId = anchorId;
  bHasId = hasId;
  nPicId = picId;
  bCaptured = 0;
  // The image size times the percentage: 101 pixels at 50 percent are 50.5, stored as 51.
  nWidth = RoundHalfAway(imageW * static_cast<double>(scale) / 100);
  nHeight = RoundHalfAway(imageH * static_cast<double>(scale) / 100);
  bStretch = scale != 100 ? 1 : 0;
}

int cPictureObj::Draw(DDSURFACEDATA* dst, DDSURFACEDATA* picture, int frozen) {
  // The count drops before the test, so a timer of 6 gives six drawn calls and the seventh returns
  // 1, the sign that the time is up. While frozen, a picture without bRunWhileFrozen is still
  // drawn but loses no time.
  if (nShowMode == kShowFrames) {
    if (!frozen || bRunWhileFrozen) --nTimer;
    if (nTimer < 0) return 1;
  }
  cStageHost* scene = lpPlayScene;
  if (!scene) return 0;
  const int w = nWidth, h = nHeight;
  const double sx = scene->ScrollX.dPos, sy = scene->ScrollY.dPos;
  int x = 0, y = 0;
  switch (nPosMode) {
    case 1:
    case 2:
      // The centre of the anchor's hit box; the last one known once the anchor has gone.
      if (const cChara* a = FindObjectById(nAnchorId)) {
        dAnchorX = a->dX + a->nHitW / 2;
        dAnchorY = a->dY + a->nHitH / 2;
      }
      x = static_cast<int>(dAnchorX - w / 2 - sx + nOffsetX);
      y = static_cast<int>(dAnchorY - h / 2 - sy + nOffsetY);
      break;
    case 3: FreePlace(*this, eFreePlace::kScreenCells, *scene, x, y); break;
    case 4: FreePlace(*this, eFreePlace::kStageCells, *scene, x, y); break;
    default: FreePlace(*this, eFreePlace::kScreenCentre, *scene, x, y); break;
  }
  // Modes outside 0 to 4 count as screen modes, matching the default case above.
  const bool screenMode = nPosMode == 0 || nPosMode == 3 || nPosMode < 0 || nPosMode > 4;
  HoldPlace(*this, screenMode, *scene, x, y);
  // Without a surface only the blit is skipped; timer and anchor have already been brought up to
  // date.
  if (!picture) return 0;
  if (bStretch)
    DDBltStretch(dst, x, y, w, h, picture, 0, 0, picture->nWidth, picture->nHeight, 1);
  else
    DDBlt(dst, x, y, w, h, picture, 0, 0, 1);
  return 0;
}

// Players are searched before the other characters, so a player wins if an ID occurs twice. The
// result points into the scene's own lists and is null without a scene or a match.
cChara* FindObjectById(int id) {
  cStageHost* scene = lpPlayScene;
  if (!scene) return nullptr;
  for (auto& p : scene->vecPlayer)
    if (p.nId == id) return &p;
  for (auto& c : scene->lstChara)
    if (c.nId == id) return &c;
  return nullptr;
}

// A character on the field: its animations, the picture row of its state, the draw method of its
// character effect, the mark over it and the drawing of a defeated character.
#include <climits>

#include "draw/dd_blit.h"
#include "draw/draw_state.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "records/database.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "stage/chara_def.h"
#include "stage/chara_draw_methods.h"
#include "stage/chara_object.h"
#include "stage/draw_src.h"
#include "stage/stage_host.h"

namespace {

// Chooses a character's animation frame and picture row, then passes them to RunCharaDrawMethod,
// both in normal play and during defeat. Timed animations lie over the base one: flows remove,
// suspend or resume them by id, and StepAnime ages them and picks the one to show. Draw must
// settle rcScreen before the draw method runs, since that rectangle is its destination. The two
// work-surface methods prepare the cell for effects that cannot read it straight from the sheet.
constexpr int kMarkSheet = 43;  // "bmp\Mark.bmp"
// Exclusive bound: blink colours 1..9 are looked up, and 0 means no blend.
constexpr int kAnimColors = 10;

}  // namespace

void cChara::RemoveTimedAnimes(int flowId) {
  lstTimedAnime.remove_if([flowId](const cTimedAnime& t) { return t.nFlowId == flowId; });
}

// Unlike RemoveTimedAnimes, this keeps entries that still have time. With nRemain 2 and nExtra 0
// the sum is 1, so the entry is suspended and can be resumed; a sum of 0 or less erases it.
void cChara::EndTimedAnimes(int flowId) {
  for (auto it = lstTimedAnime.begin(); it != lstTimedAnime.end();) {
    if (it->nFlowId != flowId) {
      ++it;
    } else if (it->nRemain + it->nExtra - 1 < 0) {
      it = lstTimedAnime.erase(it);
    } else {
      it->bSuspended = 1;
      ++it;
    }
  }
}

void cChara::ResumeTimedAnimes(int flowId) {
  for (auto& t : lstTimedAnime)
    if (t.nFlowId == flowId) t.bSuspended = 0;
}

int cChara::StepAnime(int paused) {
  int frame;
  if (!paused) {
    // The base animation advances even while a timed entry covers it.
    frame = anime.Step();
    for (auto it = lstTimedAnime.begin(); it != lstTimedAnime.end();) {
      // A suspended entry keeps both its frame and its remaining time.
      if (it->bSuspended) {
        ++it;
        continue;
      }
      // An animation that reaches its end is dropped even if time remains. Running out of time
      // does not erase an entry here, so nRemain can go below 0.
      if (it->anime.Step() == kAnimeEnd) {
        it = lstTimedAnime.erase(it);
        continue;
      }
      --it->nRemain;
      ++it;
    }
  } else {
    frame = anime.Current();
  }
  if (lstTimedAnime.empty()) return frame;

  // The timed entry with the least time left wins; once one has run out, the run-out entry nearest
  // to its end does. An untimed entry shows only while no timed one is there.
  int best = INT_MAX;
  const cTimedAnime* chosen = nullptr;
  bool expired = false;
  for (const auto& t : lstTimedAnime) {
    if (t.bSuspended) continue;
    if (expired) {
      // From here on only run-out entries nearer to 0 can take over: with best at -4, an entry at
      // -1 wins and one at 7 is ignored.
      if (t.nRemain <= 0 && best <= 0 && t.nRemain > best) {
        best = t.nRemain;
        chosen = &t;
      }
    } else if (t.bTimed) {
      if (t.nRemain <= 0 && best <= 0) {
        best = t.nRemain;
        chosen = &t;
        expired = true;
      } else if (t.nRemain < best) {
        best = t.nRemain;
        chosen = &t;
      }
    } else if (!chosen) {
      // Leaving best at INT_MAX lets a later timed entry replace this one, while a second untimed
      // entry cannot.
      best = INT_MAX;
      chosen = &t;
    }
  }
  // When every entry is suspended nothing is chosen and the base frame shows.
  return chosen ? chosen->anime.Current() : frame;
}

int cChara::GetBaseRow(cDrawSrc& src) {
  int row = DefBaseRow(charDef);
  if (!Database.m_AnimeSet.empty()) {
    const cDbAnimeSet& set = VecAt(Database.m_AnimeSet, charDef.nAnimeSet);
    // The offsets add up: base row 2 with a flying offset of 4 and a damage offset of 8 gives row
    // 14.
    if (DefFlying(charDef)) row += set.nCellOffset3;
    if (DefBlockChara(charDef)) row += set.nCellOffset2;
    if (DefDamageMode(charDef)) row += set.nCellOffset1;
  }
  const int colour = DefInvincibleColour(charDef);
  src.bBlend = 0;
  if (DefDamageMode(charDef) && lpDTCon && SystemData.bCompat287 && colour > 0 && colour < kAnimColors) {
    src.bBlend = 1;
    src.blend = DDBLENDPARAM{AnimColorTable[colour].dwColor, AnimColorTable[colour].nOp};
  }
  return row;
}

// With no surface and drawing off, the method only moves its values on. A result of 1 means the
// effect has ended, and clearing the number returns the character to its plain picture.
void cChara::StepEffect(int paused) {
  if (RunCharaDrawMethod(*this, nullptr, nullptr, paused, 0) == 1) fx.nEffect = 0;
}

void cChara::DrawCellToWork(DDSURFACEDATA* work, const cDrawSrc& src) {
  if (!work || !src.lpDraw) return;
  if (CharaNeedsScaling(*this, src)) {
    const int sw = src.nSize * nBaseDispW, sh = src.nSize * nBaseDispH;
    // The blend goes into the work surface here, so methods that fetch the cell through SourceFor
    // do not apply it again.
    if (src.bBlend)
      DDBltStretchBlend(work, 0, 0, nDispW, nDispH, src.lpDraw, src.nX, src.nY, sw, sh, 0, src.blend);
    else
      DDBltStretch(work, 0, 0, nDispW, nDispH, src.lpDraw, src.nX, src.nY, sw, sh, 0);
  } else if (src.bBlend) {
    DDBltBlend(work, 0, 0, nDispW, nDispH, src.lpDraw, src.nX, src.nY, 0, src.blend);
  } else {
    DDBlt(work, 0, 0, nDispW, nDispH, src.lpDraw, src.nX, src.nY, 0);
  }
}

// Copies the cell at its sheet size; the draw methods use this only when no resizing is needed.
void cChara::DrawCellToWorkBlend(DDSURFACEDATA* work, const cDrawSrc& src) {
  if (!work || !src.lpDraw) return;
  const int w = src.nSize * nBaseDispW, h = src.nSize * nBaseDispH;
  if (src.bBlend)
    DDBltBlend(work, 0, 0, w, h, src.lpDraw, src.nX, src.nY, 0, src.blend);
  else
    DDBlt(work, 0, 0, w, h, src.lpDraw, src.nX, src.nY, 0);
}

void cChara::Draw(DDSURFACEDATA* dst, int paused) {
  // Stepped before the transparency check so that a hidden character's animation keeps time.
  const int frame = StepAnime(paused);
  if (charDef.bTransparent) {
    StepEffect(paused);
    return;
  }
  ScreenRect();
  if (bFixScreenX) {
    rcScreen[0] = nFixScreenX;
    // The right edge is inclusive: a fixed x of 100 and a width of 32 give 131.
    rcScreen[2] = nFixScreenX + nDispW - 1;
  }
  if (bFixScreenY) {
    rcScreen[1] = nFixScreenY;
    rcScreen[3] = nFixScreenY + nDispH - 1;
  }
  cDrawSrc src;
  const int row = GetBaseRow(src);
  src.Set(1, DefGraphicKind(charDef), nGraphic, row, this, frame);
  if (RunCharaDrawMethod(*this, dst, &src, paused, 1) == 1) fx.nEffect = 0;

  if (DefShowMark(charDef) != 1) return;
  const int m = charDef.nMark;
  // The sheet runs down columns of 15 marks, so mark 17 lies at x 32, y 64.
  const int sx = (m / 15) * 32, sy = (m % 15) * 32;
  if (DefScale(charDef) <= 1)
    DDBlt(dst, rcScreen[0], rcScreen[1], 32, 32, &StdSurface[kMarkSheet], sx, sy, 1);
  else if (lpMarkSheet)
    DDBltStretch(dst, rcScreen[0], rcScreen[1], nDispW, nDispH, lpMarkSheet, sx, sy, nBaseDispW, nBaseDispH, 1);
}

// Returns 1 once the death display is over. The animation is not stepped and rcScreen is not
// refreshed, so the picture stays at frame 0 in its last rectangle.
int cChara::DrawDying(DDSURFACEDATA* dst, int paused) {
  cDrawSrc src;
  const int row = GetBaseRow(src);
  src.Set(1, DefGraphicKind(charDef), nGraphic, row, this, 0);
  if (nControl != 0) {
    if (fx.nEffect == 0) return 1;
    if (RunCharaDrawMethod(*this, dst, &src, paused, 1) == 1) {
      fx.nEffect = 0;
      return 1;
    }
    return 0;
  }
  // The protagonist stays through its whole defeat effect, then for a second of frames.
  if (fx.nEffect != 0) {
    // The end of the effect still returns 0; the frame count starts with the next call.
    if (RunCharaDrawMethod(*this, dst, &src, paused, 1) == 1) fx.nEffect = 0;
    return 0;
  }
  if (paused) return 0;
  // The comparison is strict: at a frame rate of 60, counting from 0, the 61st unpaused call
  // returns 1. Without a scene the first one does.
  return ++nDyingFrames > (lpPlayScene ? lpPlayScene->FrameRate() : 0) ? 1 : 0;
}

/*
 * Places a database effect on the field, gives it its own copy of the entry's frame table and
 * draws one frame per call until the animation ends. Setup or SetupAtHit has to run before Draw,
 * since they set the size and draw path and load the sequence. Positions stay in stage pixels and
 * the scroll is subtracted only while drawing, so the effect keeps its place as the view moves.
 */
#include "stage/effect_object.h"

#include <algorithm>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/int_range.h"
#include "records/database.h"
#include "records/frame_tables.h"
#include "shell/guarded_access.h"
#include "stage/draw_src.h"
#include "stage/game_obj.h"
#include "stage/rand_range.h"
#include "stage/scroll.h"

namespace {

constexpr int kDefaultCell = 32;

// An effect number names its entry by its low 16 bits; with bit 15 set it names none, and the
// guarded access reports it.
int EntryIndex(int effect) { return static_cast<std::int16_t>(effect & 0xFFFF); }

const cDbEffect& Entry(int effect) { return VecAt(Database.m_Effect, EntryIndex(effect)); }

}  // namespace

int EffectCellWidth(const cDbEffect& e) { return e.nWidth > 0 ? e.nWidth : kDefaultCell; }
int EffectCellHeight(const cDbEffect& e) { return e.nHeight > 0 ? e.nHeight : kDefaultCell; }

void cEffectObj::Setup(int effect, double x, double y, int width, int height, int runWhileFrozen) {
  nEffect = effect;
  dX = x;
  dY = y;
  nWidth = width;
  nHeight = height;
  bRunWhileFrozen = runWhileFrozen;
  // A width other than the cell's, such as 48 against 32, selects the stretching path in Draw.
  bStretch = EffectCellWidth(Entry(effect)) != width ? 1 : 0;
  InitAnime(effect);
}

void cEffectObj::SetupAtHit(int effect, const cRectD& a, const cRectD& b, int scale) {
  nEffect = effect;
  const cDbEffect& e = Entry(effect);
  int s = 1;
  // Only entries marked scalable grow with the scale; others keep their cell size, and their
  // random shift stays small too.
  if (e.bScalable && scale > 1) {
    s = scale;
    bStretch = 1;
  } else {
    bStretch = 0;
  }
  nWidth = ClampToInt(static_cast<long long>(s) * EffectCellWidth(e));
  nHeight = ClampToInt(static_cast<long long>(s) * EffectCellHeight(e));
  double left = 0, top = 0, right = 0, bottom = 0;
  // Boxes that do not overlap leave all four edges at 0.
  if (a.Overlaps(b)) {
    left = std::max(a.left, b.left);
    right = std::min(a.right, b.right);
    top = std::max(a.top, b.top);
    bottom = std::min(a.bottom, b.bottom);
  }
  const int l = static_cast<int>(left), r = static_cast<int>(right);
  const int t = static_cast<int>(top), u = static_cast<int>(bottom);
  // Centres the effect on the overlap: edges 100 and 120 with a width of 32 give 100 + 10 - 16 =
  // 94. The random shift added below grows with s, so large effects scatter in proportion. The
  // sums are 64-bit so that edges far apart cannot overflow.
  const long long x = l + (static_cast<long long>(r) - l + 1) / 2 - nWidth / 2;
  const long long y = t + (static_cast<long long>(u) - t + 1) / 2 - nHeight / 2;
  dX = static_cast<double>(x + RandRange(-4 * s, 4 * s));
  dY = static_cast<double>(y + RandRange(-4 * s, 4 * s));
  InitAnime(effect);
}

// Replaces whatever sequences the player held with one copied from the table, then selects it as
// number 0.
void cEffectObj::InitAnime(int effect) {
  const AnimeSequence& table = VecAt(EffectFrameTable, EntryIndex(effect));
  std::vector<AnimeFrame> seq(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    seq[i].nValue = table[i].nValue;
    seq[i].nDuration = table[i].nFrames;
    seq[i].bLock = static_cast<std::int8_t>(table[i].bLock);
  }
  anime.Seqs.assign(1, std::move(seq));
  anime.Set(0, 1);
}

int cEffectObj::Draw(DDSURFACEDATA* dst, int frozen) {
  const int index = EntryIndex(nEffect);
  const cDbEffect& e = VecAt(Database.m_Effect, index);
  // An entry without frames counts as ended at once, as there is nothing to show.
  if (e.Frames.empty()) return 1;
  int frame;
  // A frozen game holds the current frame without advancing it, so the effect cannot end during
  // the freeze unless it is set to run through it.
  if (bRunWhileFrozen || !frozen) {
    frame = anime.Step();
    if (frame == kAnimeEnd) return 1;
  } else {
    frame = anime.Current();
  }
  const int x = TruncToInt(dX - ObjScrollX().dPos);
  const int y = TruncToInt(dY - ObjScrollY().dPos);
  // Entry e has the slots 2 (e - 1) (video memory) and 2 (e - 1) + 1 (system memory).
  const int slot = 2 * (index - 1);
  if (bStretch) {
    const int cw = EffectCellWidth(e), ch = EffectCellHeight(e);
    DDSURFACEDATA& src = VecAt(EffectSurfaces, UseFirstImageSet() ? slot : slot + 1);
    // Frames lie side by side in the strip: frame 5 of a 32-wide cell starts at x = 160.
    DDBltStretch(dst, x, y, nWidth, nHeight, &src, ClampToInt(static_cast<long long>(frame) * cw), 0, cw, ch, 1);
  } else {
    // Here nWidth equals the cell width, so it also serves as the step from frame to frame.
    DDBlt(dst, x, y, nWidth, nHeight, &VecAt(EffectSurfaces, slot), ClampToInt(static_cast<long long>(frame) * nWidth),
          0, 1);
  }
  return 0;
}

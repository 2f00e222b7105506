// What the block-character tests share: which characters are solid to an object, and how far two
// boxes reach into each other.
#pragma once
#include <cstddef>

#include "play/play_scene.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/rect_d.h"

// A block character that is solid to `obj`: active, not dying and not `obj` itself.
inline bool IsBlockPartner(const cChara& y, const cChara& obj) {
  return DefBlockChara(y.charDef) != 0 && !y.bDying && y.bActive && y.nId != obj.nId;
}

// The first block character of the list, in list order, that is solid to `obj` and for which `f`
// answers true; null when there is none. The scene's own list is walked through its index of block
// characters, so a stage full of other characters costs nothing here.
template <class List, class F>
auto FindBlockPartner(cPlayScene& sc, List& charas, const cChara& obj, F&& f) -> decltype(&charas.front()) {
  if (static_cast<const void*>(&charas) == static_cast<const void*>(&sc.lstChara)) {
    for (std::size_t i = 0; i < sc.vecBlockChara.size(); ++i) {
      cStageChara* y = sc.vecBlockChara[i];
      if (IsBlockPartner(*y, obj) && f(*y)) return y;
    }
    return nullptr;
  }
  for (auto& y : charas)
    if (IsBlockPartner(y, obj) && f(y)) return &y;
  return nullptr;
}

template <class List, class F>
void ForEachBlockPartner(cPlayScene& sc, List& charas, const cChara& obj, F&& f) {
  FindBlockPartner(sc, charas, obj, [&f](auto& y) {
    f(y);
    return false;
  });
}

// Width and height of the part two boxes share, each measured from whichever box starts later; both
// 0 when they do not overlap.
struct BlockOverlap {
  double ox = 0;
  double oy = 0;
};

inline BlockOverlap OverlapRecord(const cRectD& a, const cRectD& b) {
  if (!a.Overlaps(b)) return {};
  BlockOverlap r;
  r.ox = (a.right >= b.left && b.left > a.left) ? a.right - b.left + 1 : b.right - a.left + 1;
  r.oy = (a.bottom >= b.top && b.top > a.top) ? a.bottom - b.top + 1 : b.bottom - a.top + 1;
  return r;
}

// The five pixels under an object's feet.
inline cRectD FeetStrip(const cChara& obj) { return {obj.dX, obj.dBottom, obj.dRight, obj.dBottom + 5}; }

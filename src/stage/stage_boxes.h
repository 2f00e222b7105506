// What the stage's box sizes mean for the placed characters. The stage record stores them under the
// names of its file layout; the characters read them through these names only, so the reading is
// written down once.
#pragma once

#include "records/stage.h"

// A box size in pixels and whether the box stands on the bottom of its 32-pixel cell (else it is
// centred in it).
struct cBoxSize {
  int w = 0;
  int h = 0;
  int bottom = 0;
};

// Body (hit box) of a walking or a flying character.
inline cBoxSize CharaBodyBox(const cStage& s, int flying) {
  return flying ? cBoxSize{s.anCharaBox1[2], s.anCharaBox1[3], s.anCharaPlace1[1]}
                : cBoxSize{s.anCharaBox1[0], s.anCharaBox1[1], s.anCharaPlace1[0]};
}
// Area of a walking or flying character against other characters.
inline cBoxSize CharaContactBox(const cStage& s, int flying) {
  return flying ? cBoxSize{s.anCharaBox2B[0], s.anCharaBox2B[1], s.anCharaPlace2[1]}
                : cBoxSize{s.anCharaBox2A[0], s.anCharaBox2A[1], s.anCharaPlace2[0]};
}
// Area of a character against shots.
inline cBoxSize CharaShotBox(const cStage& s) { return {s.anCharaBox3[0], s.anCharaBox3[1], 0}; }
// Area of a shot of a computer-controlled shooter against characters.
inline cBoxSize ShotCharaBox(const cStage& s) { return {s.anExtraBox[4], s.anExtraBox[5], 0}; }

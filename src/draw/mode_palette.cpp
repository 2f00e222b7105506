/*
 * Sets up the colours of 8-bit DirectDraw and steps the animated colours. LoadModePalette reads
 * the mixing table and the picture's palette, passes the palette through ApplyColourScheme and
 * keeps the result in SrcPalette and WorkPalette before showing it. CyclePalette later turns
 * entries of that WorkPalette, or under Direct3D fills AnimColorTable instead.
 */
#include "draw/mode_palette.h"

#include <cstring>
#include <string>

#include "draw/dd_palette.h"
#include "draw/palette_effects.h"
#include "draw/tint_effects.h"
#include "records/system_data.h"
#include "shell/log.h"
#include "shell/ping_pong.h"
#include "shell/strings.h"

ANIMCOLOR AnimColorTable[10] = {};

namespace {

// counter serves only the 8-bit branch of CyclePalette; level, down and phase serve only its
// Direct3D branch.
struct CycleState {
  int counter = 0;
  int level[9] = {};
  int down[9] = {};
  int phase = 0;
} cycle;

bool DirectDraw8() { return !lpDTCon && DDDisplay.nBpp == 8; }

DWORD Argb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<DWORD>(r & 0xFF) << 16) | (static_cast<DWORD>(g & 0xFF) << 8) |
         static_cast<DWORD>(b & 0xFF);
}

}  // namespace

void ApplyColourScheme(PALETTEENTRY* palette, int scheme) {
  // Scheme 3 rotates by 48 places, so entry 64 lands on 16. Scheme 0 gives a count of 0, which
  // DDRotatePalette turns down after its copy, so the palette stays as it was.
  if (scheme >= 0 && scheme <= 11) {
    PALETTEENTRY src[256];
    std::memcpy(src, palette, sizeof(src));
    DDRotatePalette(palette, 16, 207, scheme * 16, 1, src);
  } else if (scheme >= 12 && scheme <= 23) {
    PALETTEENTRY row[16];
    std::memcpy(row, palette + (scheme - 11) * 16, sizeof(row));
    for (int first = 16; first <= 192; first += 16) std::memcpy(palette + first, row, sizeof(row));
  }
}

int LoadModePalette(int scheme) {
  if (!DirectDraw8()) return 1;
  std::string name;
  StrFormat(name, "bmp\\hbt\\hbt%02d.dat", scheme);
  if (!DDLoadBlendTable(BlendTable8, name.c_str())) {
    ErrBoxPrintf("%s の読み込みに失敗！", name.c_str());
    return 0;
  }
  PALETTEENTRY palette[256];
  if (!DDLoadPaletteFromFile(palette, "bmp\\plt\\Palette.bmp", 0)) {
    LogPuts("DDLoadPaletteFromFile失敗");
    return 0;
  }
  ApplyColourScheme(palette, scheme);
  // The scheme's colours are the project's palette from now on: colour numbers are looked up in it
  // and the scene fades darken the working palette from it.
  std::memcpy(SrcPalette, palette, sizeof(palette));
  std::memcpy(WorkPalette, palette, sizeof(palette));
  DDSetDisplayPalette(WorkPalette, 0, 255);
  return 1;
}

void CyclePalette() {
  if (!lpDTCon) {
    if (!SystemData.bPaletteCycle || DDDisplay.nBpp != 8) return;
    // Only every sixth call gets past here. Each group of four from 208 to 239 then moves one
    // place toward its start, its first entry going to the end, so a group is back in its old
    // order after 24 calls.
    if (++cycle.counter < 6) return;
    cycle.counter = 0;
    for (int first = 208; first <= 236; first += 4) {
      PALETTEENTRY src[256];
      std::memcpy(src, WorkPalette, sizeof(src));
      DDRotatePalette(WorkPalette, first, first + 3, 1, 1, src);
    }
    DDSetDisplayPalette(WorkPalette + 208, 208, 32);
    return;
  }
  // The table is filled from the levels as they stood before this step, so the first call after a
  // reset gives black for all nine colours.
  int before[9];
  for (int i = 0; i < 9; ++i) before[i] = cycle.level[i];
  int step = SystemData.nColourCycleStep;
  for (int i = 0; i < 8; ++i) PingPong(cycle.level[i], cycle.down[i], step, 0, 255);
  if (PingPong(cycle.level[8], cycle.down[8], step, 0, 255)) cycle.phase = (cycle.phase + 1) & 3;
  const int a = before[0], b = before[1], c = before[2], d = before[3], e = before[4], f = before[5], g = before[6],
            h = before[7], i = before[8];
  AnimColorTable[1] = {Argb(a, a, a), 7};
  AnimColorTable[2] = {Argb(b, b, b), 10};
  AnimColorTable[3] = {Argb(c, 0, 0), 7};
  AnimColorTable[4] = {Argb(0, d, 0), 7};
  AnimColorTable[5] = {Argb(0, 0, e), 7};
  AnimColorTable[6] = {Argb(f, f, 0), 7};
  AnimColorTable[7] = {Argb(g, 0, g / 4), 7};
  AnimColorTable[8] = {Argb(h / 4, 0, h), 7};
  // Entry 9 takes its hue from the phase: red, green, blue, then yellow.
  static const int pattern[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  const int* p = pattern[cycle.phase];
  AnimColorTable[9] = {Argb(p[0] * i, p[1] * i, p[2] * i), 7};
}

void ResetPaletteCycle() { cycle = CycleState{}; }

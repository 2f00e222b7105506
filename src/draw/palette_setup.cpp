#include "draw/palette_setup.h"

#include <cstring>

#include "draw/dd_palette.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "records/system_data.h"
#include "shell/log.h"

bool SetUpPaletteAndTransparentColour(int nDeviceBpp) {
  if (!lpDTCon && !lpDDCon) return true;
  if (!DDLoadPaletteFromFile(palCurrent, StdSurfaceInfo[0].szName, 0)) {
    LogPuts("DDLoadPaletteFromFile失敗");
    return false;
  }
  std::memcpy(palBase, palCurrent, sizeof palBase);
  // Every palette number the game draws with (fills, frames, text) is looked up in SrcPalette.
  std::memcpy(SrcPalette, palCurrent, sizeof SrcPalette);
  std::memcpy(WorkPalette, palCurrent, sizeof WorkPalette);
  const cSystemData& sd = SystemData;
  if (!sd.bTransparentRgb || nDeviceBpp == 16) {
    if (!DDSetTransmit(StdSurfaceInfo[0].szName)) {
      LogPuts("DDSetTransmit失敗");
      return false;
    }
    if (sd.bTransparentRgb) {
      // At 16 bits the pictures carry the project's colour where they are transparent; the
      // transparent pixel itself stays the palette picture's.
      RGBTRIPLE rgb{sd.byTransB, sd.byTransG, sd.byTransR};
      if (lpDTCon) lpDTCon->rgbTransmit_16 = rgb;
      if (lpDDCon) lpDDCon->rgbSetting = rgb;
    }
    return true;
  }
  DDSetTransmit(sd.byTransR, sd.byTransG, sd.byTransB);
  return true;
}

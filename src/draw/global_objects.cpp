// The drawing layer's long-lived objects: the surface lists loaded per scene, the standard surfaces,
// the fonts and the tables they are made from, and the palette of the standard bitmaps. They take
// their places in the program's fixed order of global objects (shell/global_order.h).
#include "draw/global_objects.h"

#include <cstring>

#include "draw/standard_surfaces.h"
#include "shell/global_order.h"

namespace {

// Width 0 (the face's own), colour 241, frame sheet 45 of width 1 in colour 240, icon sheet 50.
FONTDEF FontDef(int height, int pitchX, int pitchY, int cacheMode) {
  FONTDEF d{};
  std::strcpy(d.szFace, "ＭＳ ゴシック");
  d.nWidth = 0;
  d.nHeight = height;
  d.nPitchX = pitchX;
  d.nPitchY = pitchY;
  d.nColor = 241;
  d.nFrameSD = 45;
  d.nFrameWidth = 1;
  d.nFrameColor = 240;
  d.nIconSD = 50;
  d.nCacheMode = cacheMode;
  return d;
}

DDSURFACEINFO EmptyKeyedRow() {
  DDSURFACEINFO r{};
  r.bColorKey = 1;
  return r;
}

// Fills the table of standard surfaces right after it is made.
struct StdSurfaceInfoBuilder {
  StdSurfaceInfoBuilder() { BuildStdSurfaceInfo(StdSurfaceInfo); }
};

}  // namespace

// Pictures loaded per scene.
std::vector<DDSURFACEDATA> CharaBmpSurfaces GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEINFO> CharaBmpInfos GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEDATA> SwordSurfaces GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEINFO> SwordInfos GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEDATA> EffectSurfaces GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEINFO> EffectInfos GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEDATA> SceneSurfaces GLOBAL_RANK(kRankSurfacesAndFonts);
std::vector<DDSURFACEINFO> SceneInfos GLOBAL_RANK(kRankSurfacesAndFonts);
std::list<DDSURFACEDATA> PictureSurfaces GLOBAL_RANK(kRankSurfacesAndFonts);
std::list<DDSURFACEINFO> PictureInfos GLOBAL_RANK(kRankSurfacesAndFonts);
std::list<DDSURFACEDATA> Off_Msg GLOBAL_RANK(kRankSurfacesAndFonts);
std::list<DDSURFACEINFO> Off_MsgInfo GLOBAL_RANK(kRankSurfacesAndFonts);

// The standard surfaces, the fonts and the tables they are made from.
DDSURFACEDATA StdSurface[STD_SURFACE_COUNT] GLOBAL_RANK(kRankSurfacesAndFonts);
Font Fonts[kGameFonts] GLOBAL_RANK(kRankSurfacesAndFonts);
DDSURFACEDATA NumberFontSurfaces[kGameFonts] GLOBAL_RANK(kRankSurfacesAndFonts);
DDSURFACEINFO StdSurfaceInfo[STD_SURFACE_COUNT] GLOBAL_RANK(kRankSurfacesAndFonts);
static const StdSurfaceInfoBuilder stdSurfaceInfoBuilt GLOBAL_RANK(kRankSurfacesAndFonts);
FONTDEF FontSettings[kGameFonts] GLOBAL_RANK(kRankSurfacesAndFonts) = {FontDef(9, 10, 10, 2), FontDef(16, 16, 16, 2),
                                                                       FontDef(30, 32, 32, 0)};
DDSURFACEINFO NumberFontInfos[kGameFonts] GLOBAL_RANK(kRankSurfacesAndFonts) = {EmptyKeyedRow(), EmptyKeyedRow(),
                                                                                EmptyKeyedRow()};
PALETTEENTRY palCurrent[256];
PALETTEENTRY palBase[256];

// The drawing layer's long-lived objects that have no other home: the surface lists loaded per
// scene, the three game fonts with their settings and number sheets and the palette of the standard
// bitmaps. They are made in the program's fixed order of global objects (shell/global_order.h).
#pragma once
#include <list>
#include <vector>

#include "draw/font.h"
#include "draw/surface_records.h"

// Pictures loaded by the play scene and the front end, each surface with the row that made it.
extern std::vector<DDSURFACEDATA> CharaBmpSurfaces;
extern std::vector<DDSURFACEINFO> CharaBmpInfos;
extern std::vector<DDSURFACEDATA> SwordSurfaces;
extern std::vector<DDSURFACEINFO> SwordInfos;
extern std::vector<DDSURFACEDATA> EffectSurfaces;
extern std::vector<DDSURFACEINFO> EffectInfos;
extern std::vector<DDSURFACEDATA> SceneSurfaces;
extern std::vector<DDSURFACEINFO> SceneInfos;
extern std::list<DDSURFACEDATA> PictureSurfaces;
extern std::list<DDSURFACEINFO> PictureInfos;
extern std::list<DDSURFACEDATA> Off_Msg;
extern std::list<DDSURFACEINFO> Off_MsgInfo;

constexpr int kGameFonts = 3;
// Font 0 is the small text, font 1 the ordinary text ("Font16"), font 2 the large numbers.
extern Font Fonts[kGameFonts];
extern DDSURFACEDATA NumberFontSurfaces[kGameFonts];
extern FONTDEF FontSettings[kGameFonts];
extern DDSURFACEINFO NumberFontInfos[kGameFonts];

// The palette of the standard bitmaps, and a copy of it as loaded.
extern PALETTEENTRY palCurrent[256];
extern PALETTEENTRY palBase[256];

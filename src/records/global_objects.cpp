// Every long-lived object of the program, defined here together so that they are constructed in
// one fixed order before main runs and destroyed in the reverse order after it returns. Nothing
// here reads a file: start-up loads the data into these objects.
//
// Two kinds of long-lived state live elsewhere: the main window object beside its class (its
// procedure's services are defined with it), and the play field's objects (protagonist, block map,
// stage characters) in the play scene, which builds them for each attempt and drops them with it.
#include "records/global_objects.h"

#include <cstring>

#include "draw/standard_surfaces.h"
#include "frontend/slot_info.h"
#include "records/database.h"
#include "records/effect_states.h"
#include "records/frame_tables.h"
#include "records/palette.h"
#include "records/rank_book.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "shell/bgm.h"
#include "shell/game_threads.h"
#include "shell/input.h"
#include "shell/menu_cursor.h"
#include "shell/sound.h"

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

}  // namespace

// Set by start-up when the program was started directly in a stage.
bool bDirectStageStart = false;

// The threads.
cThread thGame;
cThread thPause;
cThread thRanking;
cThread thLoad;

// The menus' shared cursor.
cMenuCursor MenuCursor;

std::vector<cInput> InputList(1);

// Pictures loaded per scene.
std::vector<DDSURFACEDATA> CharaBmpSurfaces;
std::vector<DDSURFACEINFO> CharaBmpInfos;
std::vector<DDSURFACEDATA> SwordSurfaces;
std::vector<DDSURFACEINFO> SwordInfos;
std::vector<DDSURFACEDATA> EffectSurfaces;
std::vector<DDSURFACEINFO> EffectInfos;
std::vector<DDSURFACEDATA> SceneSurfaces;
std::vector<DDSURFACEINFO> SceneInfos;
std::list<DDSURFACEDATA> PictureSurfaces;
std::list<DDSURFACEINFO> PictureInfos;
std::list<DDSURFACEDATA> Off_Msg;
std::list<DDSURFACEINFO> Off_MsgInfo;

// The standard surfaces, the fonts and the tables they are made from.
DDSURFACEDATA StdSurface[STD_SURFACE_COUNT];
Font Fonts[kGameFonts];
DDSURFACEDATA NumberFontSurfaces[kGameFonts];
DDSURFACEINFO StdSurfaceInfo[STD_SURFACE_COUNT];
static const bool stdSurfaceInfoBuilt = (BuildStdSurfaceInfo(StdSurfaceInfo), true);
FONTDEF FontSettings[kGameFonts] = {FontDef(9, 10, 10, 2), FontDef(16, 16, 16, 2), FontDef(30, 32, 32, 0)};
DDSURFACEINFO NumberFontInfos[kGameFonts] = {EmptyKeyedRow(), EmptyKeyedRow(), EmptyKeyedRow()};
PALETTEENTRY palCurrent[256];
PALETTEENTRY palBase[256];

// Sound.
std::vector<SOUNDSLOT> SoundSlots;
std::vector<SOUNDDEF> SoundDefs;

// Music.
cBgm Bgm;

// The project's data.
cPalette CommonPalette;
cSystemData SystemData;
cDatabase Database;
SequenceTable AnimeFrameTable;
SequenceTable EffectFrameTable;
std::vector<cCharaFxState> CharaFxStates[2];
std::vector<cScrFxState> ScrFxStates[2];

// Replays, stages, the world map, progress, options, slots and rankings.
cReplay ReplayCurrent;
cReplay ReplayPrevious;
cStage LoadedStage;
cStage StageStartCopy;
cWorldMap WorldMap;
cSaveData SaveData;
cSaveData SaveDataStage;
cSaveData SaveDataPrevStage;
cOptionData OptionData;
std::list<cSlotInfo> SlotInfoList(kStorySlots);
cRankBook RankBook;

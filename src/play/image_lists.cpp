// The pictures only play needs: the shot sheets built from "bmp\Shot.bmp", and the image lists of
// the characters' own bitmaps, the swords and the effects, each with the descriptions its surfaces
// are made from.
#include <vector>

#include "draw/dd_blit.h"
#include "draw/dd_surfaces.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "records/database.h"
#include "shell/log.h"

namespace {

constexpr int kShotPicture = 20, kShotPictureMirror = 21;
constexpr int kShotSheet = 63, kShotSheetMirror = 64;
constexpr int kShotRows = 30, kShotColumns = 8;

// What one slot is made from. LoadSlots uses it twice: to create the surface now and to fill the
// description kept beside it.
struct SlotSpec {
  const char* file;
  int nSysMem;
  int bAlias;
  int nMirrorWidth;
  int bMayFail;
};

// Fields not set here stay zero from the empty initializer. The colour key is on for every slot,
// whatever the spec says.
DDSURFACEINFO Describe(const SlotSpec& s) {
  DDSURFACEINFO info{};
  DDCopyName(info.szName, s.file);
  info.bColorKey = 1;
  info.nSysMem = s.nSysMem;
  info.bAlias = s.bAlias;
  info.bMayFail = s.bMayFail;
  info.nMirrorWidth = s.nMirrorWidth;
  return info;
}

// Makes each slot of an entry from its file; a picture that cannot be read leaves its slot empty.
void LoadSlots(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, std::size_t first,
               const std::vector<SlotSpec>& slots, const char* what) {
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const SlotSpec& s = slots[k];
    // The description is stored before the load is tried, so a slot whose file fails still has
    // one, and both vectors keep the same indices.
    infos[first + k] = Describe(s);
    const int code = DDCreateSurfaceFromFile(&surfaces[first + k], s.file, 1, DDDisplay.nBpp, s.nSysMem, 0, s.bAlias, 0,
                                             s.nMirrorWidth, 0, 0);
    // A failure is only logged; the remaining slots are still loaded.
    if (!DDCheckError(code)) LogPrintf("%s %s 読み込み失敗！", what, s.file);
  }
}

// Releases the old surfaces before their records are overwritten, then leaves count empty slots in
// both vectors for LoadSlots to fill by index.
void ResetList(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, std::size_t count) {
  DDReleaseSurfaceVector(surfaces);
  // Sized once: the alias pointers between slots must not move.
  surfaces.assign(count, DDSURFACEDATA{});
  infos.assign(count, DDSURFACEINFO{});
}

}  // namespace

// Both sheets are cleared first, so the 8-pixel border around each shot stays at the fill value 0.
// Draw calls this again whenever a sheet has been lost.
void cPlayScene::BuildShotSheets() {
  DDSURFACEDATA* sheet = &StdSurface[kShotSheet];
  DDSURFACEDATA* mirror = &StdSurface[kShotSheetMirror];
  DDFillSurface(sheet, 0);
  DDFillSurface(mirror, 0);
  // Every 16 x 16 shot cell sits in the middle of a 32 x 32 cell of the sheets.
  for (int r = 0; r < kShotRows; ++r) {
    for (int k = 0; k < kShotColumns; ++k) {
      // For row 2 and column 3 the source is (48, 32) and the target (104, 72), which is the 32 x
      // 32 cell at (96, 64) plus 8 each way.
      DDBlt(sheet, 32 * k + 8, 32 * r + 8, 16, 16, &StdSurface[kShotPicture], 16 * k, 16 * r, 1);
      DDBlt(mirror, 32 * k + 8, 32 * r + 8, 16, 16, &StdSurface[kShotPictureMirror], 16 * k, 16 * r, 1);
    }
  }
}

void cPlayScene::LoadCharaBitmaps() {
  const auto& entries = Database.m_BmpCharaExc;
  // Entry 0 has no slots. Bitmap b has its four from 4 * (b - 1), so bitmap 3 has slots 8 to 11.
  const std::size_t count = entries.empty() ? 0 : entries.size() - 1;
  ResetList(CharaBmpSurfaces, CharaBmpInfos, 4 * count);
  // Slots are marked as aliases only when Direct3D is in use; the lpAliasSD pointers below are set
  // either way.
  const int alias = lpDTCon ? 1 : 0;
  for (std::size_t b = 1; b <= count; ++b) {
    const cDbBmpCharaExc& e = entries[b];
    // Large cells mirror in units of 32 times their scale: a scale of 2 gives a mirror width of
    // 64.
    const int mirror = e.bLargeCells ? e.nCellScale * 32 : 32;
    const char* file = e.strFile.c_str();
    const std::size_t first = 4 * (b - 1);
    LoadSlots(CharaBmpSurfaces, CharaBmpInfos, first,
              {{file, 0, 0, 0, 0}, {file, 0, alias, mirror, 0}, {file, 1, alias, 0, 0}, {file, 1, alias, mirror, 0}},
              "専用bmp");
    // The last three slots point at the entry's first, the plain one that is never an alias
    // itself.
    for (std::size_t k = 1; k < 4; ++k) CharaBmpSurfaces[first + k].lpAliasSD = &CharaBmpSurfaces[first];
  }
}

void cPlayScene::LoadSwordBitmaps() {
  const auto& entries = Database.m_SwordType;
  // Unlike the character and effect lists, entry 0 counts here, so sword type t starts at slot 4 *
  // t.
  ResetList(SwordSurfaces, SwordInfos, 4 * entries.size());
  const int alias = lpDTCon ? 1 : 0;
  for (std::size_t t = 0; t < entries.size(); ++t) {
    const char* first = entries[t].strFile.c_str();
    const char* second = entries[t].strFile2.c_str();
    const std::size_t at = 4 * t;
    LoadSlots(SwordSurfaces, SwordInfos, at,
              {{first, 0, 0, 0, 0}, {second, 0, 0, 0, 0}, {first, 1, alias, 0, 0}, {second, 1, alias, 0, 0}}, "ソード");
    // Slots 2 and 3 repeat the two files of slots 0 and 1 with nSysMem set, and each points at the
    // slot with its own file.
    SwordSurfaces[at + 2].lpAliasSD = &SwordSurfaces[at];
    SwordSurfaces[at + 3].lpAliasSD = &SwordSurfaces[at + 1];
  }
}

void cPlayScene::LoadEffectBitmaps() {
  const auto& entries = Database.m_Effect;
  const std::size_t count = entries.empty() ? 0 : entries.size() - 1;
  ResetList(EffectSurfaces, EffectInfos, 2 * count);
  const int alias = lpDTCon ? 1 : 0;
  for (std::size_t e = 1; e <= count; ++e) {
    const char* file = entries[e].strFile.c_str();
    const std::size_t at = 2 * (e - 1);
    // Only the first slot's description says that it may fail. LoadSlots logs a failure of either
    // slot all the same.
    LoadSlots(EffectSurfaces, EffectInfos, at, {{file, 0, 0, 0, 1}, {file, 1, alias, 0, 0}}, "エフェクト");
    EffectSurfaces[at + 1].lpAliasSD = &EffectSurfaces[at];
  }
}

// Drawing the world map: the built map view (background, tiles, stage icons), the walking figure,
// the lives box, and the stage's name, best score and ranking panel.
#include <string>

#include "draw/dd_blit.h"
#include "draw/font.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "frontend/world_map_scene.h"
#include "play/ranking_panel.h"
#include "records/rank_book.h"
#include "records/ranking_file.h"
#include "records/save_data.h"
#include "records/system_data.h"
#include "records/world_map.h"
#include "records/world_map_links.h"
#include "shell/guarded_access.h"
#include "shell/number_text.h"
#include "shell/strings.h"

namespace {

constexpr int kCell = 32;
constexpr int kChipsPerRow = 5;
constexpr int kUnlimitedLives = 999999;

DDSURFACEDATA& Std(int i) { return StdSurface[i]; }

}  // namespace

// Rebuilds the off-screen view in layers: back colour, background picture, tiles, then stage icons
// on top. DrawScene copies the result to the screen, so a map change shows up there only after
// another build.
void cWorldMapScene::BuildMapView() {
  DDSURFACEDATA* view = &Std(kStdWorkScreen);
  DDFillRect(view, 0, 0, 640, 480, static_cast<DWORD>(WorldMap.nBackColor));
  if (WorldMap.bBackSwitch) {
    // A view beyond the map's top or left edge moves the picture instead of reading before it.
    int dx = 0, dy = 0, sx = nViewX * kCell, sy = nViewY * kCell;
    // With nViewX at -3, sx is -96: the picture is drawn from x 96 on, and its own column 0 lands
    // where map column 0 does.
    if (sx < 0) {
      dx = -sx;
      sx = 0;
    }
    if (sy < 0) {
      dy = -sy;
      sy = 0;
    }
    DDBlt(view, dx, dy, 640, 480, &Std(kStdWorldBack), sx, sy, DDBLT_OPAQUE);
  }
  DDBeginSpriteBatch(0);
  for (int row = 0; row < kViewRows; ++row)
    for (int col = 0; col < kViewColumns; ++col) {
      const int x = nViewX + col, y = nViewY + row;
      // The origin is the protagonist's cell minus 9 and 7, so near an edge part of the view lies
      // off the map; those cells keep the background.
      if (x < 0 || y < 0 || x >= WorldMap.nWidth || y >= WorldMap.nHeight) continue;
      // A cell whose kind the map does not define shows the background.
      const int kind = WorldMap.CellAt(x, y);
      if (kind < 0 || static_cast<std::size_t>(kind) >= WorldMap.vecTile.size()) continue;
      const int p = WorldMap.vecTile[static_cast<std::size_t>(kind)].nImage;
      // Picture 7, for example, is column 2 of row 1 on the chip sheet, so it is taken from x 64,
      // y 32.
      DDBlt(view, col * kCell, row * kCell, kCell, kCell, &Std(kStdWorldMapChip), (p % kChipsPerRow) * kCell,
            (p / kChipsPerRow) * kCell, DDBLT_COLORKEY);
    }
  DDFlushSpriteBatch();
  DDBeginSpriteBatch(0);
  for (cMapPoint& point : WorldMap.vecPoint) {
    if (point.nX < nViewX || point.nX > nViewX + kViewColumns || point.nY < nViewY || point.nY > nViewY + kViewRows)
      continue;
    // A point without a link that counts at the present state of the save gets no icon.
    const cMapStageLink* link = FirstCountingLink(&point, SaveData);
    if (!link) continue;
    DDBlt(view, (point.nX - nViewX) * kCell, (point.nY - nViewY) * kCell, kCell, kCell, &Std(kStdWorldEvent),
          LinkCleared(*link, SaveData) ? kCell : 0, link->nIcon * kCell, DDBLT_COLORKEY);
  }
  DDFlushSpriteBatch();
}

// Draws the ranking once into the scene's first surface, which DrawStageExtras then copies.
// Clearing bLost at the end marks the content as valid.
void cWorldMapScene::RedrawRankingPanel() {
  if (SceneSurfaces.empty()) return;
  DDSURFACEDATA* panel = &SceneSurfaces[0];
  DDFillSurface(panel, 0);
  DrawRankingOf(panel, 0, 0, SaveData.nRankKind, -1);
  panel->bLost = 0;
}

void cWorldMapScene::DrawScene(bool extras) {
  DDSURFACEDATA* view = &Std(kStdWorkScreen);
  if (view->bLost) {
    BuildMapView();
    view->bLost = 0;
  }
  DDBlt(&BackBuffer, 0, 0, 640, 480, view, 0, 0, DDBLT_OPAQUE);

  static const int kFacingSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  // A facing outside 0 to 3 falls back to down, so the table is not read past its end.
  const int facing = nFacing >= 0 && nFacing < 4 ? nFacing : 0;
  int sx = kFacingSource[facing][0];
  // The counter moves once per DrawScene call: counts up to 40 show the first picture, 41 to 79
  // the one 32 pixels to its right.
  if (++m_nWalkFrame >= 80) m_nWalkFrame = 0;
  if (m_nWalkFrame > 40) sx += kCell;
  DDBlt(&BackBuffer, kFigureX, kFigureY, kCell, kCell, &Std(kStdAccessory), sx, kFacingSource[facing][1],
        DDBLT_COLORKEY);

  if (SystemData.bMapShowLives) DrawLives();
  // DrawStageExtras uses lpLink without testing it, so this condition has to hold before the call.
  if (extras && lpLink && lpLink->bSkip == kLinkStage) DrawStageExtras();
  CyclePalette();
}

void cWorldMapScene::DrawLives() {
  const bool unlimited = SaveData.nLives == kUnlimitedLives;
  const int n = unlimited ? 1 : CountDigits(SaveData.nLives);
  // The box ends at x 621 and grows to the left, one 16-pixel place for the icon and one per
  // digit: 12 lives give n = 2, left = 573 and a width of 48.
  const int left = 621 - (n + 1) * 16;
  Fonts[1].DrawFrame(&BackBuffer, left, 17, (n + 1) * 16, 20);
  DDBlt(&BackBuffer, left, 19, 16, 16, &Std(kStdAccessory), 0, 48, DDBLT_COLORKEY);
  if (unlimited)
    Fonts[1].Draw(&BackBuffer, left + 16, 19, "∞", 0);
  else
    Fonts[1].Printf(&BackBuffer, left + 16, 19, "%d", SaveData.nLives);
}

void cWorldMapScene::DrawStageExtras() {
  if (VecAt(SystemData.ModeEntries, 0).bRanking && SaveData.bRankShown && !SceneSurfaces.empty()) {
    DDSURFACEDATA* panel = &SceneSurfaces[0];
    if (panel->bLost) RedrawRankingPanel();
    DDBlt(&BackBuffer, kPanelX, kPanelY, kPanelWidth, kPanelHeight, panel, 0, 0, DDBLT_OPAQUE);
  }
  const bool best = SystemData.bMapShowBest && nStageBest >= 1;
  // The name stands at y 204, just above the figure's cell at 224; with a best score it moves up
  // to 184 and the score takes 204.
  const int y = best ? 184 : 204;
  const int chars = GetCharCount(lpLink->strLabel.c_str());
  // x 304 is the middle of the figure's cell (288 + 16). Ten characters make a 160-pixel box
  // starting at 224; an empty name draws no box.
  if (chars > 0)
    Font::PrintfBox(&Fonts[1], &BackBuffer, 304 - (chars * 16) / 2, y, chars * 16, 16, "%s", lpLink->strLabel.c_str());
  if (best) {
    const std::string& label = VecAt(SystemData.Texts, 2);
    const int w = (GetCharCount(label.c_str()) + CountDigits(nStageBest)) * 16;
    Font::PrintfBox(&Fonts[1], &BackBuffer, 304 - w / 2, y + 20, w, 16, "%s%d", label.c_str(), nStageBest);
  }
}

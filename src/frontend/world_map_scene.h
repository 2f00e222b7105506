// Game mode 1, the hub of the story: the protagonist walks cell by cell over the world map, the
// stages on it show whether they are cleared, and entering one starts it in play. The cancel
// button opens the story menu.
#pragma once
#include <cstdint>

#include "frontend/button_edge.h"
#include "frontend/front_scene.h"
#include "shell/menu_cursor.h"

class cMapPoint;
class cMapStageLink;

// The world map's standard bitmaps besides the window and the accessory sheet.
constexpr int kStdWorldMapChip = 52;  // "bmp\WorldMapChip.bmp": tiles, five 32 x 32 pictures to a row
constexpr int kStdWorldEvent = 53;    // "bmp\WorldEvent.bmp": stage icons, a row each, cleared at x 32
constexpr int kStdWorldBack = 54;     // "bmp\WorldBack.bmp", or the background picture the map names
constexpr int kStdWorkScreen = 67;    // an empty 640 x 480 surface: the built map view

class cWorldMapScene : public cFrontScene {
 public:
  cWorldMapScene();
  ~cWorldMapScene() override;
  void Update() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  std::int32_t nViewX = 0;  // map column at the left edge: protagonist column - 9
  std::int32_t nViewY = 0;  // map row at the top edge: protagonist row - 7
  cMapPoint* lpPoint = nullptr;
  cMapStageLink* lpLink = nullptr;  // the point's first link that counts
  std::int32_t nFacing = 0;         // 0 down, 1 up, 2 left, 3 right
  CURSORPOS PrevPos{};              // the cursor before the last step
  CURSORPOS InfoPos{};              // where the stage information was last loaded
  std::int32_t nStageBest = 0;

  // The drawing position of the protagonist, and the screen's size in cells.
  static constexpr int kFigureX = 288;
  static constexpr int kFigureY = 224;
  static constexpr int kViewColumns = 20;
  static constexpr int kViewRows = 15;
  // The ranking panel.
  static constexpr int kPanelX = 367;
  static constexpr int kPanelY = 64;
  static constexpr int kPanelWidth = 272;
  static constexpr int kPanelHeight = 352;
  // The top of the enter-stage choice.
  static constexpr int kConfirmY = 260;

 private:
  void StateWalk();
  void StateConfirm();

  void Walk();
  void FindLink();
  bool LinkIsStage() const;
  void LoadStageInfo();
  void RankingButtons();
  void GoToConfirmation();
  void LeaveConfirmation();
  void PrepareStage();
  void SetViewToCursor();

  // Drawing (world_map_view.cpp).
  void BuildMapView();
  void RedrawRankingPanel();
  void DrawScene(bool extras);
  void DrawLives();
  void DrawStageExtras();

  int m_nLastViewX = -1;  // the view origin last built by walking
  int m_nLastViewY = -1;
  int m_nWalkFrame = 0;  // the figure's two pictures alternate every 40 frames
  int m_bStageLoaded = 0;
  std::uint16_t m_wPressed = 0;  // buttons 3 and 4 pressed this frame
  cButtonEdge m_Buttons;
};

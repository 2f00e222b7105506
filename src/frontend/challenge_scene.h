// Game mode 3: the scrolling list of the project's challenge stages with their cleared signs and
// best values; choosing a row loads that stage and starts it in play.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/button_edge.h"
#include "frontend/front_scene.h"

class cChallengeScene : public cFrontScene {
 public:
  cChallengeScene();
  ~cChallengeScene() override;
  void Update() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  std::int32_t nListTop = 0;    // first visible row
  std::int32_t nListCount = 0;  // rows: every challenge stage, or the open ones
  std::int32_t nListRows = 0;   // visible rows: 10, or fewer below nListTop

  static constexpr int kListY = 160;
  static constexpr int kRowPitch = 32;
  static constexpr int kCursorX = 32;
  static constexpr int kVisibleRows = 10;
  static constexpr int kPanelX = 292;
  static constexpr int kPanelY = 108;

 private:
  void StateList();
  void RecountRows();
  void LoadStageInfo(int stage);
  void DrawScreen();
  void ShowFrame();

  std::uint16_t m_wPressed = 0;  // buttons 3 and 4 pressed this frame
  cButtonEdge m_Buttons;
};

// The file of challenge stage n (from 1): "data\stg4\c07-1.stg4" for stage 7.
std::string ChallengeStageFile(int stage);

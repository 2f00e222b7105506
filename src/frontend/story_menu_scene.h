// Game mode 2, the story's system menu opened from the world map: save to a slot, the auto-save
// setting, back to the map, back to the title.
#pragma once
#include <cstdint>

#include "frontend/front_scene.h"

class cInput;

class cStoryMenuScene : public cFrontScene {
 public:
  cStoryMenuScene();
  ~cStoryMenuScene() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  std::int32_t nItemCount = 0;  // story-menu entries shown, at least 1
  std::int32_t nItem[4] = {};   // the entry number of each shown item
  std::int32_t nSlotTop = 0;    // first visible row of the slot list
  std::int32_t nSlotRows = 0;   // visible rows of the slot list

  static constexpr int kMenuX = 264;
  static constexpr int kMenuY = 192;
  static constexpr int kSlotListX = 152;
  static constexpr int kSlotListY = 160;

 private:
  void StateMenu();
  void StateSave();
  void StateAutoSave();
  void StateBackToMap();
  void StateBackToTitle();

  void DrawMenu();
  void DrawCursor(int sx);
  void CloseSubMenu();
  bool ConfirmYesNo(cInput& in, int texts, int y);
};

// Game mode 0: the title picture with the main menu of the project's title items (new story,
// continue from a save slot, challenge, free play, replay, options, quit), and the save-slot list
// that "continue" opens.
#pragma once
#include <cstdint>

#include "frontend/front_scene.h"

class cTitleScene : public cFrontScene {
 public:
  cTitleScene();
  ~cTitleScene() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  static constexpr int kMaxItems = 7;
  std::int32_t nItemCount = 0;         // items shown, at least 1
  std::int32_t nItem[kMaxItems] = {};  // title-menu entry number of each shown item
  std::int32_t nSlotTop = 0;           // first visible row of the slot list
  std::int32_t nSlotRows = 0;          // visible rows of the slot list

 private:
  void MainMenu();
  void SlotChoice();
  // Acts on the chosen title entry.
  void Choose(int entry);
  // The title picture and the menu picture over it.
  void Draw();
  // The items into the menu picture: rows of "bmp\GameMode.bmp", or the texts in a window.
  void DrawMenuPicture();
  int LongestItemText() const;

  std::int32_t m_nMenuX = 192;
  std::int32_t m_nMenuY = 240;
};

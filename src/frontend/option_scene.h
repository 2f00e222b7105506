// Game mode 5: the user's options (colour scheme, music on or off, sound-effect volume, ranking
// registration mode and name) listed with their values and edited in place. The colour scheme and
// the volume take effect while they are edited; the music and the option file when the scene is
// left.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/front_scene.h"

class cOptionScene : public cFrontScene {
 public:
  cOptionScene();
  ~cOptionScene() override;
  void Init() override;
  void FadeIn() override;
  void FadeOut() override;

  static constexpr int kMaxItems = 6;
  std::int32_t nItemCount = 0;         // items shown, at least 1
  std::int32_t nItem[kMaxItems] = {};  // option-menu entry number of each shown item
  std::int32_t nEditEntry = 0;         // entry being edited
  std::int32_t nEditSaved = 0;         // its value when editing began
  std::int32_t* lpEditValue = nullptr;
  std::int32_t nEditMin = 0;
  std::int32_t nEditMax = 0;

 private:
  void OptionList();
  void Choosing();
  void Editing();
  // The screen into its surface, and the surface onto the back buffer.
  void DrawScreen();
  void ShowScreen();
  // What changing an entry's value does at once: the colour scheme and the sound volume.
  void ApplyEffect(int entry);
  // Switches the music manager off or on as the option says.
  void ApplyMusicSetting();
  std::string ValueText(int entry) const;
};

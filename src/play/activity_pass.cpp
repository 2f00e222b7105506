// The activity pass at the start of every tick: which objects take part in it, which are on screen
// and which characters are woken.
#include <algorithm>

#include "play/play_scene.h"

void cPlayScene::UpdateActivity() {
  cPlayer& player = Player();
  player.bActive = 1;
  player.bOnScreen = 1;
  std::fill(vecGroupSwitch.begin(), vecGroupSwitch.end(), 0);
  for (cStageChara& c : lstChara) {
    if (CheckCharaCond(c)) {
      c.bActive = 1;
      c.bOnScreen = c.IsOnScreen();
      c.TestActiveRange(vecGroupSwitch);
    } else {
      c.bActive = 0;
      c.bOnScreen = 0;
    }
  }
  // Every range has been tested first, so a group switch wakes its members wherever they stand in
  // the list.
  for (cStageChara& c : lstChara) c.bAwake = c.bActive ? c.TestWake(vecGroupSwitch) : 0;
  for (cItem& item : lstItem) {
    if (CheckItemCond(item)) {
      item.bActive = 1;
      item.bOnScreen = item.IsOnScreen();
    } else {
      item.bActive = 0;
      item.bOnScreen = 0;
    }
  }
  for (cShot& shot : lstShot) {
    shot.bActive = 1;
    shot.bOnScreen = shot.IsOnScreen();
  }
}

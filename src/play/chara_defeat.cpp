// Turning a defeat into a step result: the death of a character, the protagonist's defeat when a
// player-controlled character falls, and the defeat check after a command left characters at 0 HP.
#include "play/play_scene.h"
#include "records/system_data.h"
#include "shell/window_requests.h"

namespace {

constexpr int kSeDefeatPlayer = 8;
constexpr int kSeDefeatChara = 9;

}  // namespace

int cPlayScene::KillChara(cChara& chara) {
  if (chara.nControl == 0) return kStepDefeat;
  if (chara.bDying) return kStepGoOn;
  return chara.Die();
}

int cPlayScene::DefeatChara(cChara& chara) {
  const int r = KillChara(chara);
  if (r == kStepClear) {
    BeginStageClear();
    nState = kPlayClear;
  } else if (r == kStepDefeat) {
    PlaySe(kSeDefeatPlayer);
    if (Player().Die()) {
      BeginStageClear();
      nState = kPlayClear;
    }
  }
  return r;
}

int cPlayScene::DefeatCheck() {
  cPlayer& player = Player();
  if (player.nHP <= 0) {
    PlaySe(kSeDefeatPlayer);
    if (player.Die()) {
      BeginStageClear();
      nState = kPlayClear;
    }
    return 1;
  }
  for (auto it = lstChara.begin(); it != lstChara.end();) {
    if (it->bVanish) {
      it = RemoveChara(it);
      continue;
    }
    if (it->nHP > 0) {
      ++it;
      continue;
    }
    const int r = DefeatChara(*it);
    if (SystemData.bCompat272) {
      // Defeated characters stay for their death effect.
      if (r == kStepClear) {
        RemoveChara(it);
        return 1;
      }
      PlaySe(kSeDefeatChara);
      if (r != 0) return 1;
      ++it;
    } else {
      it = RemoveChara(it);
      if (r != 0) return 1;
    }
  }
  return 0;
}

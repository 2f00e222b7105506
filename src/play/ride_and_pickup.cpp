// Between objects once per tick: a rider carried along by the block character it stands on, and the
// items the protagonist touches and takes.
#include "play/play_scene.h"
#include "shell/window_requests.h"

namespace {

enum { kTrigItem = 8, kTrigRiddenByPlayer = 16, kTrigRidden = 17 };
enum { kPickupOnce = 0, kPickupTouch = 1, kPickupNever = 2 };

}  // namespace

int cPlayScene::RideFollow(cChara& rider, std::list<cStageChara>& charas) {
  if (rider.bFloat) return 0;
  // A ridden character is a block character, and no two characters share a number: the block
  // characters are searched first, the whole list only when none of them has the number.
  cStageChara* platform = nullptr;
  if (&charas == &lstChara) {
    for (cStageChara* c : vecBlockChara) {
      if (c->nId == rider.pRideChara) {
        platform = c;
        break;
      }
    }
  }
  if (!platform) {
    for (cStageChara& c : charas) {
      if (c.nId == rider.pRideChara) {
        platform = &c;
        break;
      }
    }
  }
  if (!platform) return 0;
  // The platform's displacement since the rider last took its box becomes part of the rider's move.
  rider.dSpeedX += platform->dX - rider.rcAux.left;
  if (platform->bFloat || platform->bAirborne) rider.dSpeedY = platform->dY - rider.rcAux.top;
  if (rider.nControl == 0) platform->StartFlowsByTrigger(kTrigRiddenByPlayer, &rider, 0);
  platform->StartFlowsByTrigger(kTrigRidden, &rider, 0);
  return 0;
}

int cPlayScene::ItemContact(cPlayer& h) {
  const cRectD& area = h.areaItem.rc;
  for (auto it = lstItem.begin(); it != lstItem.end();) {
    cItem& item = *it;
    const int mode = item.item.nPickupRule;
    if (!item.bActive || item.bCarried || mode == kPickupNever) {
      ++it;
      continue;
    }
    if (!item.OverlapsRect(area.left, area.top, area.right, area.bottom)) {
      // Leaving a touch item lets the next touch take it again.
      if (mode == kPickupTouch) h.RemoveFromContactList(item.nId);
      ++it;
      continue;
    }
    h.StartFlows(kTrigItem);
    if (mode == kPickupTouch) {
      if (!h.NotInContactList(item.nId)) {
        ++it;
        continue;
      }
      h.ContactList.push_back(item.nId);
    }
    const int r = PickUpItem(&item, Player());
    if (mode == kPickupOnce)
      it = lstItem.erase(it);
    else
      ++it;
    if (r) return r;
  }
  return kStepGoOn;
}

int PickUpItem(cItem* item, cPlayer& player) {
  if (!item || item->nGraphic == 0 || item->item.nPickupRule == kPickupNever || !item->bActive) return 0;
  if (item->item.bPickupEffect)
    player.PopupIcon(item->item.nGraphicMode, item->item.nGraphic, item->item.nGraphicValue);
  PlaySeEx(item->item.nSound);
  return player.RunItemCommands(item->item.Cmds);
}

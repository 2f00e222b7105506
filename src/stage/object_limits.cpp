/*
 * Decides, before an object is made, whether there is room for one more. ShotRoom, CharaRoom and
 * ItemRoom compare a live count with its cap through Room, while SummonRoom counts the tries of
 * the current frame. A refusal is reported once per limit until ResetObjectLimitNotices clears the
 * flags and the frame count.
 */
#include "stage/object_limits.h"

#include <atomic>

#include "shell/log.h"
#include "stage/flow_limits.h"
#include "stage/shot_object.h"

namespace {

std::atomic<bool> shotsSaid{false};
std::atomic<bool> charasSaid{false};
std::atomic<bool> itemsSaid{false};
std::atomic<bool> summonsSaid{false};
int summonFrame = -1;  // the frame whose summons are counted
int summonsTried = 0;

bool Room(std::size_t live, std::size_t cap, std::atomic<bool>& said, const char* line) {
  if (live < cap) return true;
  // exchange returns the old value, so only the call that turns the flag from false to true prints
  // the line.
  if (!said.exchange(true)) ReportPrintf("%s", line);
  return false;
}

}  // namespace

bool ShotRoom(const std::list<cShot>& shots) {
  return Room(shots.size(), kMaxLiveShots, shotsSaid, "ショットが多すぎるため、それ以上のショットを作りませんでした！");
}

// Past the budget an object counts as one too many, whatever the number of objects.
std::size_t LiveOrFull(std::size_t live, std::size_t cap, std::int64_t weight) {
  // Handing back the cap itself makes the live < cap test in Room fail.
  return HeldCmdWeight() + weight > kStageCmdBudget ? cap : live;
}

bool CharaRoom(std::size_t live, std::int64_t weight) {
  return Room(LiveOrFull(live, kMaxLiveCharas, weight), kMaxLiveCharas, charasSaid,
              "キャラが多すぎるため、それ以上のキャラを召喚しませんでした！");
}

bool ItemRoom(std::size_t live, std::int64_t weight) {
  return Room(LiveOrFull(live, kMaxLiveItems, weight), kMaxLiveItems, itemsSaid,
              "アイテムが多すぎるため、それ以上のアイテムを召喚しませんでした！");
}

bool SummonRoom(int frame) {
  if (frame != summonFrame) {
    summonFrame = frame;
    summonsTried = 0;
  }
  if (summonsTried < kMaxSummonsPerFrame) {
    ++summonsTried;
    return true;
  }
  if (!summonsSaid.exchange(true)) ReportPrintf("召喚が多すぎるため、このフレームの残りの召喚を取りやめました！");
  return false;
}

void ResetObjectLimitNotices() {
  shotsSaid = false;
  charasSaid = false;
  itemsSaid = false;
  summonsSaid = false;
  summonFrame = -1;
  summonsTried = 0;
}

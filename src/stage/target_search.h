// The searches that pick a character to aim at: the nearest to a point (on screen first, or only on
// screen), the first of a list, and the last one linked to a character, each through the same
// filters.
#pragma once
#include <cstdint>
#include <list>
#include <vector>

class cChara;
struct cLinkEntry;

// Search ranges of the nearest search.
constexpr int kSearchOnScreenFirst = 0;  // "全範囲（画面内のキャラ優先）"
constexpr int kSearchAll = 1;            // "全範囲"
constexpr int kSearchOnScreen = 2;       // "画面内"

// Objects off screen take no part in the combat pass and the nearest search (a stage setting).
bool OnScreenHitsOnly();

// The candidate whose display centre is nearest to (cx, cy) (|dx| + |dy|; the earlier in the list
// wins a tie), or null.
cChara* FindNearestTarget(int cx, int cy, const std::list<cChara*>& list, int mode, int useCid, std::int8_t cid,
                          int useVar, std::int16_t varIndex, int value, int op, int excludeIdOn, int excludeInvincible,
                          int excludeUntouchable, int excludeBlock, int excludeId);
// The nearest by the stage's on-screen rule, untouchable characters excluded.
cChara* FindNearestFrom(int cx, int cy, const std::list<cChara*>& list);
// The first character of the list that passes the filters.
cChara* FindFirstTarget(const std::list<cChara*>& list, int useCid, std::int8_t cid, int useVar, std::int16_t varIndex,
                        int value, int op, int excludeIdOn, int excludeInvincible, int excludeUntouchable,
                        int excludeBlock, int excludeId);
// The newest entry of the link vector of that kind whose character has the force (or any force)
// and passes the filters.
cChara* FindLastLinkedTarget(const std::vector<cLinkEntry>& links, int kind, int force, int anyForce, int useCid,
                             std::int8_t cid, int useVar, std::int16_t varIndex, int value, int op, int excludeIdOn,
                             int excludeInvincible, int excludeUntouchable, int excludeBlock, int excludeId);

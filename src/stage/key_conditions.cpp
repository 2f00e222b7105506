// Key conditions of flows: a sequence of key conditions is matched backwards through the run lists
// of protagonist 0's input record, the latest condition at the current frame and each earlier one
// where the later one's run began (give or take the flow's key slack).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "records/system_data.h"
#include "shell/input.h"
#include "stage/chara_object.h"
#include "stage/key_cursor.h"
#include "stage/stage_host.h"

namespace {

enum eKeyState { kKeyIgnored = 0, kKeyPressed = 1, kKeyReleased = 2 };
enum eKeyMode { kKeyModeAll = 0, kKeyModeAny = 1, kKeyModeOne = 2 };

const InputRunList* RunList(const cInput& input, int key) {
  const auto& lists = key < kDirKeyCount ? input.vecDirRuns : input.vecButtonRuns;
  const int i = key < kDirKeyCount ? key : key - kDirKeyCount;
  return i >= 0 && i < static_cast<int>(lists.size()) ? &lists[static_cast<std::size_t>(i)] : nullptr;
}

// Run `index` of a key, or an empty released run where the list holds none.
const INPUTRUN& RunAt(const cInput& input, int key, int index) {
  static const INPUTRUN kNone{};
  const InputRunList* list = RunList(input, key);
  if (!list || index < 0 || index >= static_cast<int>(list->size())) return kNone;
  return (*list)[static_cast<std::size_t>(index)];
}

int RunCount(const cInput& input, int key) {
  const InputRunList* list = RunList(input, key);
  return list ? static_cast<int>(list->size()) : 0;
}

// The key a direction entry stands for while the character faces left.
int MirroredKey(int key) {
  switch (key) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    default: return key;
  }
}

int KeyStateCount(const cEdKeyCond& key) { return std::min(static_cast<int>(key.KeyStates.size()), kKeyCount); }

int ModeResult(int mode, int hits, int misses) {
  if (mode == kKeyModeAny) return hits >= 1;
  if (mode == kKeyModeOne) return hits == 1;
  return misses == 0;
}

// The cursor at the current frame.
KeyCursor CursorNow(const cInput& input) {
  KeyCursor c;
  for (int k = 0; k < kKeyCount; ++k) c.nCount[k] = RunAt(input, k, 0).nFrames;
  return c;
}

// Protagonist 0's input record, which every key condition reads.
const cInput* KeyInput() {
  if (!lpPlayScene || lpPlayScene->vecPlayer.empty()) return nullptr;
  return lpPlayScene->vecPlayer.front().lpInput;
}

}  // namespace

int cChara::KeyRunMatches(const INPUTRUN& run, int count, const cEdKeyCond& key, std::int8_t state) {
  if (state == kKeyPressed) {
    if (!run.bPressed) return 0;
    if (key.bAnyDuration) return count >= 1;
    return key.nMinFrames <= count && count <= key.nMaxFrames;
  }
  if (state == kKeyReleased) return !run.bPressed && count >= 1;
  return 0;
}

int cChara::TestKeyCondNow(const cEdKeyCond& key, const cInput& input) {
  int hits = 0, misses = 0;
  for (int i = 0; i < KeyStateCount(key); ++i) {
    const std::int8_t state = key.KeyStates[static_cast<std::size_t>(i)];
    if (state == kKeyIgnored) continue;
    const bool on = RunAt(input, i, 0).bPressed != 0;
    if ((state == kKeyPressed && on) || (state == kKeyReleased && !on)) {
      ++hits;
      if (key.nMode == kKeyModeAny) break;
    } else {
      ++misses;
    }
  }
  return ModeResult(key.nMode, hits, misses);
}

int cChara::MatchKeyStep(const cEdKeyCond& key, KeyCursor& cursor, int& matched) {
  matched = 0;
  const cInput* input = KeyInput();
  if (!input) return 0;
  const cChara* current = lpPlayScene ? lpPlayScene->pCurObj : nullptr;
  const bool mirror = key.bMirror == 1 && current && current->nFacing == 0;
  int hits = 0, misses = 0;
  for (int i = 0; i < KeyStateCount(key); ++i) {
    const std::int8_t state = key.KeyStates[static_cast<std::size_t>(i)];
    if (state == kKeyIgnored) continue;
    const int k = mirror && i < kDirKeyCount ? MirroredKey(i) : i;
    const int count = cursor.nCount[k];
    if (!KeyRunMatches(RunAt(*input, k, cursor.nRun[k]), count, key, state)) {
      ++misses;
      continue;
    }
    if (key.nMode == kKeyModeAny)
      matched = std::max(matched, count);
    else if (key.nMode == kKeyModeOne)
      matched = count;
    else
      matched = hits == 0 ? count : std::min(matched, count);
    ++hits;
  }
  return ModeResult(key.nMode, hits, misses);
}

int cChara::MoveKeyCursor(KeyCursor& cursor, const cInput& input, int frames) {
  for (int k = 0; k < kKeyCount; ++k) {
    std::int32_t& run = cursor.nRun[k];
    std::int32_t& count = cursor.nCount[k];
    const int runs = RunCount(input, k);
    if (frames <= 0) {
      count += frames;
      while (count < 0) {
        if (++run >= INPUT_RUN_LENGTH) {
          run = INPUT_RUN_LENGTH - 1;
          break;
        }
        count += RunAt(input, k, run).nFrames;
      }
      if (count == 0 && run + 1 < runs) {
        ++run;
        count = RunAt(input, k, run).nFrames;
      }
    } else {
      count += frames;
      while (count > RunAt(input, k, run).nFrames) {
        if (--run < 0) {
          run = 0;
          break;
        }
        // Takes off the length of the run entered, not of the run left: stored key sequences are tuned to it.
        count -= RunAt(input, k, run).nFrames;
      }
    }
  }
  return 1;
}

int cChara::MatchKeyConds(const cFlowRun& run, const std::vector<cEdKeyCond*>& keys, int slack) {
  const int n = static_cast<int>(keys.size());
  if (n == 0) return 0;
  const cInput* input = KeyInput();
  if (!input) return 0;
  for (const cEdKeyCond* k : keys)
    if (!k) return 0;

  KeyCursor cursor = CursorNow(*input);
  int matched = 0;
  int j = n - 1;
  if (!MatchKeyStep(*keys[static_cast<std::size_t>(j)], cursor, matched)) return 0;
  // A sequence already recognised keeps firing while its last condition holds.
  if (run.pFlow && run.pFlow->bKeyHold && run.bKeysNow) return 1;

  while (j > 0) {
    MoveKeyCursor(cursor, *input, -matched);
    --j;
    const cEdKeyCond& key = *keys[static_cast<std::size_t>(j)];
    if (MatchKeyStep(key, cursor, matched)) continue;
    if (slack <= 0) return 0;
    bool found = false;
    int back = 0;
    while (back < slack) {
      MoveKeyCursor(cursor, *input, -1);
      ++back;
      if (MatchKeyStep(key, cursor, matched)) {
        found = true;
        break;
      }
    }
    if (found) continue;
    MoveKeyCursor(cursor, *input, back);
    MoveKeyCursor(cursor, *input, 1);
    if (!MatchKeyStep(key, cursor, matched)) return 0;
    if (!SystemData.bCompat669) {
      // The earlier condition must not hold where the later one matched too.
      int scratch = 0;
      if (MatchKeyStep(*keys[static_cast<std::size_t>(j + 1)], cursor, scratch)) return 0;
    }
  }
  return 1;
}

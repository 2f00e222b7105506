// The input record itself: construction, histories and run lists.
#include <climits>

#include "shell/guarded_access.h"
#include "shell/input.h"


namespace {

// Run lengths stop at INT_MAX, since one more step would overflow a signed int.
void Extend(std::int32_t& frames) {
  if (frames != INT_MAX) ++frames;
}

}  // namespace

cInput::cInput() { ClearRuns(); }

cInput::~cInput() = default;

void cInput::InitPadButtons() {
  for (int n = 0; n < 8; ++n) wPadButtonMask[n] = static_cast<std::uint16_t>(1u << n);
}

void cInput::SetRepeat(int delay, int interval) {
  nRepeatDelay = delay;
  nRepeatInterval = interval;
}

// Left wins over right and up over down, so bits 0x3 give 4, whereas the fixed keyboard poll gives
// 5 for the same keys. Left with down, 0x9, gives 4 + 3 = 7.
int cInput::DirFromBits(std::uint16_t bits) {
  int n = (bits & DIR_LEFT) ? 4 : (bits & DIR_RIGHT) ? 6 : 5;
  if (bits & DIR_UP)
    n -= 3;
  else if (bits & DIR_DOWN)
    n += 3;
  return n;
}

// Each history is a ring of runs: an unchanged value lengthens the newest entry, a new one takes
// the next slot and overwrites the oldest once all 32 are used.
void cInput::PushHistory() {
  const std::uint16_t values[2] = {wDir, wButton};
  for (int k = 0; k < 2; ++k) {
    INPUTHISTORY& newest = History[k][nHistoryIndex[k]];
    if (newest.wValue == values[k]) {
      Extend(newest.nFrames);
    } else {
      nHistoryIndex[k] = (nHistoryIndex[k] + 1) % INPUT_HISTORY_SIZE;
      History[k][nHistoryIndex[k]] = {values[k], 1};
    }
  }
}

// Walks back from the newest run, taking off whole runs until the wanted frame lies inside one; n
// = 0 is the newest frame. With a newest run of 3 frames, n = 3 starts with 4 remaining, leaves 1
// and lands in the run before it.
std::uint16_t cInput::HistoryAt(int history, int n) const {
  if (history < 0 || history > 1) return 0;
  int index = nHistoryIndex[history];
  // Widened before adding, so that n = INT_MAX does not overflow.
  long long remaining = static_cast<long long>(n) + 1;
  for (int step = 0; step < INPUT_HISTORY_SIZE; ++step) {
    const INPUTHISTORY& entry = History[history][index];
    if (remaining > entry.nFrames) {
      remaining -= entry.nFrames;
      index = (index + INPUT_HISTORY_SIZE - 1) % INPUT_HISTORY_SIZE;
    }
  }
  return History[history][index].wValue;
}

void cInput::AddRun(InputRunList& list, std::uint16_t value, std::uint16_t key, int mode) {
  const bool pressed = mode == 0 ? value == key : (value & key) != 0;
  INPUTRUN& front = VecAt(list, 0);
  // True when the state flipped. The insert at the front and the pop at the back keep the list's
  // length, so the newest run stays at index 0.
  if ((front.bPressed == 0) == pressed) {
    list.insert(list.begin(), INPUTRUN{pressed ? 1 : 0, 1});
    list.pop_back();
  } else {
    Extend(front.nFrames);
  }
}

void cInput::RecordRuns() {
  // Lists 0..8 need an exact match: holding left and up (0x5) extends list 5 but counts as
  // released for left alone and up alone. List 9 accepts any direction, and the button lists 1..8
  // test their own bit whatever else is held.
  static constexpr std::uint16_t kDirKeys[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};
  for (int i = 0; i < 9; ++i) AddRun(VecAt(vecDirRuns, i), wDir, kDirKeys[i], 0);
  AddRun(VecAt(vecDirRuns, 9), wDir, 0xF, 1);
  AddRun(VecAt(vecButtonRuns, 0), wButton, 0, 0);
  for (int i = 1; i <= 8; ++i) AddRun(VecAt(vecButtonRuns, i), wButton, static_cast<std::uint16_t>(1u << (i - 1)), 1);
}

void cInput::ClearHistory() {
  for (auto& history : History)
    for (auto& entry : history) entry = {};
  nHistoryIndex[0] = nHistoryIndex[1] = 0;
}

void cInput::ClearRuns() {
  // Full-length lists of released runs with 0 frames, because AddRun needs a front element to
  // compare with.
  vecDirRuns.assign(INPUT_DIR_RUN_LISTS, InputRunList(INPUT_RUN_LENGTH));
  vecButtonRuns.assign(INPUT_BUTTON_RUN_LISTS, InputRunList(INPUT_RUN_LENGTH));
}

void cInput::Reset() {
  wDir = 0;
  nDirNum = 5;
}

void cInput::ClearButtons() { wButton = 0; }

void cInput::ResetAll() {
  ClearHistory();
  ClearRuns();
  Reset();
  ClearButtons();
}

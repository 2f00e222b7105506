/*
 * Copies built-in tables into sequences of frames and steps through them by a timer. Load fills
 * the sequences and resets the counters, Set and Change pick one, and Step advances and resolves
 * the control code that closes it. The closing entry is stored as a frame too, which is how Step
 * finds it.
 */
#include "stage/anime_player.h"

#include "shell/guarded_access.h"

namespace {

const std::int32_t kItemSeq0[] = {0, 15, 1, 1, 15, 1, kAnimeLoop, 0, 1};
const std::int32_t* const kItemTable[] = {kItemSeq0, nullptr};
const std::int32_t kShotSeq0[] = {0, 7, 0, 1, 7, 0, 2, 7, 0, kAnimeEnd, 0, 0};
const std::int32_t kShotSeq1[] = {0, 8, 0, 1, 8, 0, kAnimeLoop, 0, 0};
const std::int32_t* const kShotTable[] = {kShotSeq0, kShotSeq1, nullptr};

}  // namespace

const AnimeTable ItemAnimeTable = kItemTable;
const AnimeTable ShotAnimeTable = kShotTable;

void cAnimePlayer::Load(AnimeTable table) {
  if (!table) return;
  std::size_t count = 0;
  while (table[count]) ++count;
  Seqs.assign(count, {});
  for (std::size_t s = 0; s < count; ++s) {
    const std::int32_t* p = table[s];
    // Starts at 1 to include the closing triple, so kShotSeq0 gives 4 entries for its 3 visible
    // frames.
    std::size_t frames = 1;
    while (p[3 * (frames - 1)] >= 0) ++frames;
    auto& seq = Seqs[s];
    seq.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
      seq[f].nValue = p[3 * f];
      seq[f].nDuration = p[3 * f + 1];
      seq[f].bLock = static_cast<std::int8_t>(p[3 * f + 2] & 0xFF);
    }
  }
  nSeq = nFrame = nTimer = 0;
}

const AnimeFrame& cAnimePlayer::Frame() const { return VecAt(VecAt(Seqs, nSeq), nFrame); }

int cAnimePlayer::Set(int seq, int force) {
  // A player without sequences has no frame that could be locked.
  if (!force && !Seqs.empty() && Frame().bLock) return 0;
  nSeq = seq;
  nFrame = 0;
  nTimer = 0;
  return 1;
}

int cAnimePlayer::Change(int seq, int force) {
  if (seq == nSeq) return 1;
  return Set(seq, force);
}

int cAnimePlayer::Step() {
  if (Seqs.empty()) return 0;
  // A one-shot animation holds on its end instead of running past its sequence.
  if (Frame().nValue == kAnimeEnd) return kAnimeEnd;
  // A frame of duration 7 gives way on the seventh step, so kShotSeq0 returns kAnimeEnd on step
  // 21.
  if (++nTimer >= Frame().nDuration) {
    nTimer = 0;
    const int size = static_cast<int>(VecAt(Seqs, nSeq).size());
    // A sequence that begins with its closing entry has nothing to advance to.
    if (++nFrame >= size) nFrame = size > 0 ? size - 1 : 0;
    const AnimeFrame& f = Frame();
    switch (f.nValue) {
      // Forced, since the current frame is now the closing entry and its own lock could otherwise
      // refuse the switch.
      case kAnimeSwitch: Set(f.nDuration, 1); break;
      case kAnimeLoop: nFrame = 0; break;
      case kAnimeBack:
        if (nFrame > 0) --nFrame;
        break;
      default: break;
    }
  }
  return Frame().nValue;
}

int cAnimePlayer::Current() const {
  if (Seqs.empty()) return 0;
  return Frame().nValue;
}

/*
 * Turns the animations and effects of the database into lists of steps timed in frames. Both
 * builders replace the whole table, so they must run after the database is loaded, and an entry
 * has the same index in both places. Each sequence ends with a control step, so even an entry
 * without frames has one step.
 */
#include "records/frame_tables.h"

#include <limits>

#include "records/database.h"


std::int32_t TenthsToFrames(std::int32_t tenths) {
  if (tenths <= 0) return 0;
  // Multiplied in 64 bits: 5 tenths give 30 frames, while 357913942 tenths would pass the 32-bit
  // limit and are cut to it.
  std::int64_t frames = static_cast<std::int64_t>(tenths) * 6;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(frames > kMax ? kMax : frames);
}

void BuildAnimeFrameTable(SequenceTable& table) {
  const auto& animes = Database.m_Anime;
  table.assign(animes.size(), AnimeSequence());
  for (std::size_t i = 0; i < animes.size(); ++i) {
    const auto& frames = animes[i].Frames;
    AnimeSequence& seq = table[i];
    seq.resize(frames.size() + 1);
    bool locked = false;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      ANIMESTEP& s = seq[k];
      s.nValue = frames[k].nCell;
      if (i == 0) {
        // Animation 0 is the idle entry: it shows its cells for no time and is never interrupted.
        s.nFrames = 0;
        s.bLock = 1;
      } else {
        s.nFrames = TenthsToFrames(frames[k].nTime);
        // The lock stays on once set: with only the third of four frames marked, the steps get 0,
        // 0, 1, 1.
        if (frames[k].bLockStart) locked = true;
        s.bLock = locked ? 1 : 0;
      }
    }
    seq[frames.size()] = i == 0 ? ANIMESTEP{kAnimeRestart, 0, 1} : ANIMESTEP{kAnimeEnded, 0, 0};
  }
}

void BuildEffectFrameTable(SequenceTable& table) {
  const auto& effects = Database.m_Effect;
  table.assign(effects.size(), AnimeSequence());
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const auto& frames = effects[i].Frames;
    AnimeSequence& seq = table[i];
    seq.resize(frames.size() + 1);
    for (std::size_t k = 0; k < frames.size(); ++k) {
      ANIMESTEP& s = seq[k];
      s.nValue = frames[k].nFirst;
      s.nFrames = i == 0 ? 0 : TenthsToFrames(frames[k].nSecond);
      s.bLock = i == 0 ? 1 : 0;
    }
    seq[frames.size()] = i == 0 ? ANIMESTEP{kAnimeRestart, 0, 1} : ANIMESTEP{kAnimeEnded, 0, 0};
  }
}

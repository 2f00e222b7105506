// Frame sequences built once at start-up from the animations and the animation effects, so that the
// per-frame code only counts frames.
#pragma once
#include <cstdint>
#include <vector>

// One step of a sequence. A closing step carries a control value: -2 start again, -4 ended.
struct ANIMESTEP {
  std::int32_t nValue;   // the cell shown, or the control value
  std::int32_t nFrames;  // how many frames the step lasts
  std::int32_t bLock;    // 1: the sequence may not be replaced without force
};

constexpr std::int32_t kAnimeRestart = -2;
constexpr std::int32_t kAnimeEnded = -4;

using AnimeSequence = std::vector<ANIMESTEP>;
using SequenceTable = std::vector<AnimeSequence>;

// One sequence per entry of Database.m_Anime, and one per entry of Database.m_Effect.
extern SequenceTable AnimeFrameTable;
extern SequenceTable EffectFrameTable;

void BuildAnimeFrameTable(SequenceTable& table);
void BuildEffectFrameTable(SequenceTable& table);

// A time in tenths of a second as frames at 60 frames per second. A negative time from a broken
// file lasts no frames, and a huge one stops at the largest count rather than overflowing.
std::int32_t TenthsToFrames(std::int32_t tenths);

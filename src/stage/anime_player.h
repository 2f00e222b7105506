// The frame sequencer every stage object carries: sequences of frame values with durations, the
// current sequence, frame and timer. A negative value closes a sequence and says what follows.
#pragma once
#include <cstdint>
#include <vector>

struct AnimeFrame {
  std::int32_t nValue = 0;     // the frame value, or a control code when negative
  std::int32_t nDuration = 0;  // steps to show the frame; for code -3 the sequence to switch to
  std::int8_t bLock = 0;       // while the current frame has it, a change without force is refused
};

// Control codes closing a sequence.
constexpr std::int32_t kAnimeBack = -1;    // go back one frame: the last real frame stays
constexpr std::int32_t kAnimeLoop = -2;    // start the sequence again
constexpr std::int32_t kAnimeSwitch = -3;  // switch to sequence nDuration, forced
constexpr std::int32_t kAnimeEnd = -4;     // a one-shot animation has ended

// A built-in animation table: a null-terminated list of sequences, each a list of int32 triples
// (value, duration, lock) ending with the first triple whose value is negative.
using AnimeTable = const std::int32_t* const*;

class cAnimePlayer {
 public:
  // Replaces the sequences by the table's (a null table changes nothing); counters 0.
  void Load(AnimeTable table);
  // Removes every sequence.
  void Clear() { Seqs.clear(); }
  // Selects a sequence from its first frame (also the current one: a restart). Refused (0) when
  // force is 0 and the current frame is locked.
  int Set(int seq, int force);
  // As Set, except that the current sequence answers 1 and keeps its place.
  int Change(int seq, int force);
  // Advances one step and returns the current frame value.
  int Step();
  // The current frame value, without advancing.
  int Current() const;

  std::vector<std::vector<AnimeFrame>> Seqs;
  std::int32_t nSeq = 0;
  std::int32_t nFrame = 0;
  std::int32_t nTimer = 0;

 private:
  const AnimeFrame& Frame() const;
};

// Items show sequence 0; shots fly with sequence 1 (sequence 0 is the sword's, never stepped).
extern const AnimeTable ItemAnimeTable;
extern const AnimeTable ShotAnimeTable;

// The input of one attempt at a stage, kept for a replay: the direction word and the button word as
// run lengths of their successive distinct values, and the attempt's random seed.
#pragma once
#include <cstdint>
#include <vector>

#include "records/data_record.h"

class cReplay : public cDataRecord {
 public:
  cReplay() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Appends one frame of the two input words.
  void RecordFrame(std::uint16_t wordA, std::uint16_t wordB);
  // The next frame's words and 0, or 1 at the end of the replay (the words are then left alone).
  int PlayFrame(std::uint16_t& wordA, std::uint16_t& wordB);
  // Clears both streams and both run lists.
  void Reset();

  std::int32_t nSeed = 0;  // the one registered field
  std::vector<std::int16_t> ValuesA;  // direction bits
  std::vector<std::int16_t> ValuesB;  // button bits
  std::vector<std::int32_t> RunsA;    // frames each ValuesA entry lasted
  std::vector<std::int32_t> RunsB;
  // Playback positions (not stored).
  std::int32_t nPosA = 0;
  std::int32_t nPosB = 0;
  std::int32_t nFramesA = 0;
  std::int32_t nFramesB = 0;
};

// The replay input of the current stage attempt and of the previous one.
extern cReplay ReplayInput;
extern cReplay ReplayInputPrev;

// The input of one attempt at a stage, kept for a replay: the direction word and the button word as
// run lengths of their successive distinct values, and the attempt's random seed; and the replay
// file, which carries the stage and a snapshot of the save record with it.
#pragma once
#include <cstdint>
#include <vector>

#include "records/data_record.h"

class cStage;
class cSaveData;

class cReplay : public cDataRecord {
 public:
  cReplay() { Clear(); }
  cReplay(const cReplay&) = default;
  // Copies the seed, the streams and the run lists; the playback positions stay as they were.
  cReplay& operator=(const cReplay& other);

  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  // Appends one frame: a word equal to its stream's last value lengthens the last run.
  void RecordFrame(std::int16_t a, std::int16_t b);
  // The next frame's words and 0; 1 at the end of the replay (either stream played out), the
  // words then left as they were.
  std::int32_t PlayFrame(std::int16_t& a, std::int16_t& b);
  // Clear, then both streams and both run lists emptied and the playback positions 0.
  void Reset();
  // Playback starts again from the first frame.
  void Rewind();

  // The replay file: version word, the stage (settings of the play copy, definitions of the loaded
  // stage), this replay, the save snapshot. 1 when written; 0 when the file cannot be created or
  // written (an old file of that name is then left as it was).
  std::int32_t SaveReplayFile(const char* fileName, cStage& loaded, cStage& playCopy, cSaveData& snapshot);
  // Reads a replay file into this replay, the loaded stage (which then names the file), the play
  // copy (made as a stage load makes the start copy) and the save record (from version 173 on;
  // older files carry no snapshot and the record keeps its contents). 1 when read; 0, with the
  // user told why and nothing changed, when the file cannot be opened, is too new or is broken,
  // or its stage has no protagonist.
  std::int32_t LoadReplayFile(const char* fileName, cStage& loaded, cStage& playCopy, cSaveData& save);

  std::int32_t nSeed = 0;             // the one registered field
  std::vector<std::int16_t> ValuesA;  // direction bits
  std::vector<std::int16_t> ValuesB;  // button bits
  std::vector<std::int32_t> RunsA;    // frames each ValuesA entry lasted
  std::vector<std::int32_t> RunsB;
  // Playback positions (not stored).
  std::int32_t nPosA = 0;
  std::int32_t nPosB = 0;
  std::int32_t nFramesA = 0;
  std::int32_t nFramesB = 0;
  // The version of the file the replay was loaded from (DATA_VERSION for one recorded here): some
  // older versions resolved the input direction differently, and playback must do as they did.
  std::int32_t nVersion = 0;
};

// The replay of the current stage attempt and of the attempt before it.
extern cReplay ReplayCurrent;
extern cReplay ReplayPrevious;

// The replay side of a stage (re)start, which SetStage calls before it seeds the random numbers;
// returns the seed to play with.
// - Replaying (game type 4): playback of ReplayCurrent starts from its first frame and its seed is
//   the play's; the input direction resolves as the replay file's version did.
// - Otherwise, with replays on in the system data: the previous-stage snapshot of the save record
//   takes the current-stage snapshot and that one the save record; ReplayPrevious takes
//   ReplayCurrent, which starts empty with the timer value as its seed and the play's.
// - Otherwise the play keeps `currentSeed`.
// Outside a replay the input direction resolves by the current rule.
std::int32_t PrepareReplayAtStageStart(int gameType, std::int32_t currentSeed, std::uint32_t timerMs);

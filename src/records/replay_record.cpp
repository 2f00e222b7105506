/*
 * Records and plays back two 16-bit values per frame, each stream stored as run-length pairs of a
 * value list and a run list. A replay file holds the stage, then the replay, then a save snapshot,
 * and loading reads them in that order into temporaries before any caller's object changes. At
 * stage start the code either rewinds the current replay and returns its seed, or, with recording
 * on, moves the last recording aside and starts an empty one with a new seed.
 */
#include "records/replay_record.h"

#include <limits>

#include "records/database.h"
#include "records/record_lists.h"
#include "records/save_data.h"
#include "records/shot.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/log.h"

namespace {

constexpr int kReplayGameType = 4;
// Replay files from this version on end with the save snapshot.
constexpr int kFirstSnapshotVersion = 173;

// Appends a frame to one stream. A run that cannot count further goes on as a new run of the same
// value, which plays back the same.
template <class T>
void Extend(std::vector<T>& values, std::vector<std::int32_t>& runs, T v) {
  // Frames 5, 5, 7 give values {5, 7} and runs {2, 1}. Only lists of equal length may extend a
  // run, as otherwise the last run need not belong to the last value.
  if (!values.empty() && !runs.empty() && values.size() == runs.size() && values.back() == v &&
      runs.back() < std::numeric_limits<std::int32_t>::max()) {
    ++runs.back();
    return;
  }
  values.push_back(v);
  // Brings the run list level with the older values before the new run is added: spare runs are
  // cut, missing ones become 0, which Step plays as one frame. With lists already level it does
  // nothing.
  runs.resize(values.size() - 1);
  runs.push_back(1);
}

// One frame of one stream; false when the stream is played out. The run lists come from a file:
// a stream is only as long as both of its lists, and a run below 1 lasts one frame.
template <class T>
bool Step(const std::vector<T>& values, const std::vector<std::int32_t>& runs, std::int32_t& pos, std::int32_t& frames,
          T& out) {
  const std::size_t length = std::min(values.size(), runs.size());
  if (pos < 0 || static_cast<std::size_t>(pos) >= length) return false;
  out = values[static_cast<std::size_t>(pos)];
  // A run of 3 returns its value while frames goes 1, 2, 3, and the third call moves to the next
  // run. For a run of 0 or less the first call already does.
  if (++frames >= runs[static_cast<std::size_t>(pos)]) {
    frames = 0;
    ++pos;
  }
  return true;
}

}  // namespace

// The play positions are not copied, so the target keeps its own until Rewind is called, as
// LoadReplayFile does after assigning.
cReplay& cReplay::operator=(const cReplay& other) {
  if (this == &other) return *this;
  cDataRecord::operator=(other);
  nSeed = other.nSeed;
  ValuesA = other.ValuesA;
  ValuesB = other.ValuesB;
  RunsA = other.RunsA;
  RunsB = other.RunsB;
  return *this;
}

void cReplay::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nSeed);
}

void cReplay::Read(cDataFile* f) {
  cDataRecord::Read(f);
  if (f->Failed()) return;
  // Both value lists come before both run lists, the order Write uses. Their lengths may differ
  // here; playback stops at the shorter of each pair.
  if (!ReadValueList(f, ValuesA) || !ReadValueList(f, ValuesB) || !ReadValueList(f, RunsA)) return;
  ReadValueList(f, RunsB);
}

void cReplay::Write(cDataFile* f) {
  cDataRecord::Write(f);
  WriteValueList(f, ValuesA);
  WriteValueList(f, ValuesB);
  WriteValueList(f, RunsA);
  WriteValueList(f, RunsB);
}

void cReplay::RecordFrame(std::int16_t a, std::int16_t b) {
  Extend(ValuesA, RunsA, a);
  Extend(ValuesB, RunsB, b);
}

std::int32_t cReplay::PlayFrame(std::int16_t& a, std::int16_t& b) {
  const auto length = [](const auto& values, const std::vector<std::int32_t>& runs) {
    return static_cast<std::int64_t>(std::min(values.size(), runs.size()));
  };
  // Both streams are tested before either advances, so at the end of the shorter one a and b stay
  // untouched and 1 is returned. After this test neither Step can fail, so their results are not
  // needed.
  if (nPosA < 0 || nPosA >= length(ValuesA, RunsA) || nPosB < 0 || nPosB >= length(ValuesB, RunsB)) return 1;
  Step(ValuesA, RunsA, nPosA, nFramesA, a);
  Step(ValuesB, RunsB, nPosB, nFramesB, b);
  return 0;
}

void cReplay::Reset() {
  Clear();
  ValuesA.clear();
  ValuesB.clear();
  RunsA.clear();
  RunsB.clear();
  Rewind();
}

void cReplay::Rewind() { nPosA = nPosB = nFramesA = nFramesB = 0; }

std::int32_t cReplay::SaveReplayFile(const char* fileName, cStage& loaded, cStage& playCopy, cSaveData& snapshot) {
  cDataFile* f = CreateDataFile(fileName);
  if (!f) return 0;
  loaded.WriteForReplay(f, playCopy);
  Write(f);
  snapshot.Write(f);
  return CloseDataFile(f) ? 1 : 0;
}

std::int32_t cReplay::LoadReplayFile(const char* fileName, cStage& loaded, cStage& playCopy, cSaveData& save) {
  const std::string name = fileName ? fileName : "";
  cDataFile* f = OpenDataFile(name.c_str());
  if (!f) {
    ShowLoadError(name.c_str());
    return 0;
  }
  const int version = nLoadVersion;
  // Everything is read aside first, so a broken file changes nothing.
  cStage stage;
  stage.Read(f);
  cReplay replay;
  if (!f->Failed()) replay.Read(f);
  // Starts as a copy of the caller's save, so for a file of version 172, which has no snapshot,
  // the assignment at the end leaves save as it was.
  cSaveData snapshot = save;
  if (!f->Failed() && version >= kFirstSnapshotVersion) snapshot.Read(f);
  // Reached after failed reads too, so the file is closed on every path.
  if (!CloseDataFile(f)) {
    ShowLoadError(name.c_str());
    return 0;
  }
  if (!stage.HasProtagonist()) {
    ErrBoxPrintf("主人公が配置されていないのでプレイできません！");
    return 0;
  }
  // The caller's objects change only from here on, after the last check that can refuse the file.
  loaded = std::move(stage);
  loaded.strFileName = name;
  loaded.bFindNumbered = 0;
  loaded.bLoadOk = 1;
  // The play copy takes its settings from the newly loaded stage, so this follows the move; its
  // placed objects and palettes are then emptied.
  playCopy.CopySettingsFrom(loaded);
  playCopy.vecPlacedBlock.clear();
  playCopy.vecPlacedChara.clear();
  playCopy.vecPlacedItem.clear();
  playCopy.vecPaletteBlock.clear();
  playCopy.vecPaletteChara.clear();
  playCopy.vecPaletteItem.clear();
  *this = replay;
  Rewind();
  nVersion = version;
  save = snapshot;
  return 1;
}

std::int32_t PrepareReplayAtStageStart(int gameType, std::int32_t currentSeed, std::uint32_t timerMs) {
  if (gameType == kReplayGameType) {
    ReplayCurrent.Rewind();
    nReplayDataVersion = ReplayCurrent.nVersion;
    return ReplayCurrent.nSeed;
  }
  nReplayDataVersion = kNoReplayVersion;
  if (!SystemData.bReplay) return currentSeed;
  // The older snapshot must move on before SaveDataStage is overwritten. Shifting the replay in
  // the same step keeps SaveDataPrevStage paired with ReplayPrevious.
  SaveDataPrevStage = SaveDataStage;
  SaveDataStage = SaveData;
  ReplayPrevious = ReplayCurrent;
  ReplayCurrent.Reset();
  ReplayCurrent.nVersion = DATA_VERSION;
  // Timer values above the int32 maximum wrap to negative seeds: 3000000000 becomes -1294967296.
  ReplayCurrent.nSeed = static_cast<std::int32_t>(timerMs);
  return ReplayCurrent.nSeed;
}

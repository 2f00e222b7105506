// The progress record of one play-through: world-map position, cleared stages and worlds, game
// variables, lives and score, carried protagonist parameters, best scores and challenge state. The
// same record is a story save file, the challenge file and the save snapshot of a replay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "records/data_record.h"
#include "records/save_chara.h"
#include "records/small_records.h"

class cEdChara;

using SYSTEMTIME = plat::SYSTEMTIME;

constexpr int kStageClearFlags = 1000;
constexpr int kGameVars = 1001;

class cSaveData : public cDataRecord {
 public:
  cSaveData();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;

  void Reset();
  void Normalize();
  void SetStageFile(const char* name, int keyed, int key1, int key2);
  void RecordStageScore(const std::string& file, const std::string& base, int keyed, int key1, int key2, int score);
  int GetBestScore(const std::string& base);
  void RecountTotalScore();
  void StoreStageStart();
  // Built with the play scene (play/save_data_restore.cpp): it follows the mode manager's play kind.
  void RestoreStageStart(int all);
  void StoreCarryOver(int p, const cEdChara& def, int hp, int sp, std::int16_t fxNo, std::uint8_t fxParam1,
                      std::uint8_t fxParam2, int time, int lives, int bgm);
  void ApplyCarryOver(int p, cEdChara& def);
  void GetCarryOverExtra(int p, int* hp, int* sp);
  void ResetFlagged();
  void WorldClear();
  void StepRankingView(int playKind, int steps);

  // Story slots 0..98 and the challenge file (save_slots.cpp). SaveSlot stamps the save time and
  // writes the record; the slot's list entry shows the save only when the file was written (1).
  // The loads leave the record as it was when the file cannot be read (0), and fit the lives to
  // the project's settings of the kind of play.
  int SaveSlot(int slot);
  // Writes this record's auto-save switch into the slot's file and nothing else of it: the rest of
  // the file, its save time too, stays as it was saved. 1 when the file holds the switch now; 0
  // when the slot has no readable file (nothing is written) or it could not be written.
  int StoreAutoSaveInSlot(int slot);
  int LoadSlot(int slot);
  bool LoadChallenge();

  bool ReadCharaList(std::vector<cSaveChara>& list, cDataFile* file);
  bool ReadBestList(std::vector<cSaveNamedEntry>& list, cDataFile* file);
  bool ReadChallengeList(std::vector<cIntPair>& list, cDataFile* file);

  std::int32_t bCarryStored = 0;
  std::int32_t nMapX = 0;
  std::int32_t nMapY = 0;
  std::int32_t lpPlayLink = 0;  // a run-time reference in the original; its stored value means nothing
  std::int32_t nWorldClears = 0;
  std::int32_t bLinkKeyed = 0;
  std::int32_t nLinkKey1 = 0;
  std::int32_t nLinkKey2 = 0;
  std::int32_t nStageNo = 0;
  std::int32_t nSeriesNo = 0;
  std::int32_t nStartLives = 0;
  std::int32_t nLives = 0;
  std::int32_t nScore = 0;
  std::int32_t nRankValue0 = 0;
  std::int32_t nTotalScore = 0;
  std::int32_t nRankValue1 = 0;
  std::int32_t nRankValue2 = 0;
  std::int32_t nRankValue3 = 0;
  std::int32_t nRankValue4 = 0;
  std::int32_t bSeries = 0;
  std::int32_t nBgmNo = 0;
  std::int32_t nBgmOption = 0;
  std::int32_t nMapFacing = 0;
  std::int32_t bMapReturn = 0;
  std::int32_t nMapBackX = 0;
  std::int32_t nMapBackY = 0;
  std::int32_t nChallengeOpen = 0;
  std::int32_t nSlot = 0;
  std::int32_t bAutoSave = 0;
  std::int32_t bRankShown = 0;
  std::int32_t nRankKind = 0;
  std::int32_t bStartPosSet = 0;
  std::int32_t nStartPosX = 0;
  std::int32_t nStartPosY = 0;
  std::int32_t nStartDir = 0;
  std::string strStageFile;
  std::string strRankBase;
  std::string strRankName;

  SYSTEMTIME stSaveTime{};
  std::vector<std::int32_t> CarryFlags;
  std::vector<cSaveChara> CharaList;
  std::vector<cSaveNamedEntry> BestList;
  std::vector<cIntPair> ChallengeList;
  std::vector<std::int32_t> StageClear;
  std::vector<std::int32_t> Vars;
  std::vector<std::int32_t> StartVars;
  std::int32_t nStartCopyLives = 0;
  std::int32_t nStartCopyValue0 = 0;
};

// The live progress record, and the snapshots of the current and the previous stage.
extern cSaveData SaveData;
extern cSaveData SaveDataStage;
extern cSaveData SaveDataPrevStage;

// Set by start-up when the program was started directly in a stage.
extern bool bDirectStageStart;

// Appends the link-key suffix to a ranking base name: "name." with keys 5 and 2 is "name_c005_2.".
void MakeRankingBaseName(std::string& s, int keyed, int key1, int key2);

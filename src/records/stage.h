// The stage record: one playable level with its scroll, time, music, collision and display
// settings, its own palette, the objects placed on its map, background layers and variable names.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "records/block.h"
#include "records/chara.h"
#include "records/data_record.h"
#include "records/item.h"
#include "records/small_records.h"

// An erase range: objects that pass an edge of the view widened by a margin (in cells) are erased.
class cStageSub : public cDataRecord {
 public:
  cStageSub() { Clear(); }
  // The three switches other than bLeft exist from version 125.
  void BuildFields(int version) override;
  void Set(int left, int right, int top, int bottom, int mLeft, int mRight, int mTop, int mBottom);

  std::int32_t bLeft;
  std::int32_t bRight;
  std::int32_t bTop;
  std::int32_t bBottom;
  std::int32_t nLeft;
  std::int32_t nRight;
  std::int32_t nTop;
  std::int32_t nBottom;
};

constexpr std::int32_t STAGE_END_CODE = 123456789;
// The widest and highest map: the cells of placed objects are 16-bit (columns and rows up to
// 32767), so nothing could stand further out.
constexpr std::int32_t kMaxStageCells = 32768;
// The most the scroll extras may add to a view, in pixels: far past any map, and small enough
// that every sum of pixel positions made from them stays an int.
constexpr std::int32_t kMaxScrollExtra = 1 << 24;
// The highest collision level taken as it stands: the level above 19 is the number of ticks a
// frame runs, and more than this would only stall the game.
constexpr int kMaxHitLevel = 100;
constexpr int kStageRanges = 5;
constexpr int kResultSwitches = 5;
constexpr std::size_t kStageVariables = 1000;

class cStage : public cDataRecord {
 public:
  cStage();
  void BuildFields(int version) override;
  // Starts from the defaults, then reads the file's settings, lists and sub-records at its version.
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;
  // The replay layout: settings, ranges, layers and names from `settings`, the definitions from
  // this stage.
  void WriteForReplay(cDataFile* f, cStage& settings);

  void SetDefaults();
  // Lowers out-of-range scroll limits, derives the collision values, resets an unknown music
  // number, completes the palette lists and validates every definition.
  void Normalize();
  // Whether width and height are 0..kMaxStageCells, the scroll columns within kMaxStageCells of 0
  // and the scroll extras within kMaxScrollExtra of 0. The reader refuses a stage whose sizes are
  // not, before any arithmetic on them; so does the stage set-up.
  bool SizesInRange() const;
  // Stores the level and derives the per-tick values. A level below 1 or above kMaxHitLevel is
  // taken as 10.
  void SetHitLevel(int level);
  // The first placed character with a picture that the player operates; -1 when there is none.
  int FindProtagonist() const;
  bool HasProtagonist() const { return FindProtagonist() != -1; }
  // Copies the settings, layers, names, ranges and result switches of `from` (no definitions).
  void CopySettingsFrom(cStage& from);

  std::string strText;
  std::vector<cEdBlock> vecPlacedBlock;
  std::vector<cEdChara> vecPlacedChara;
  std::vector<cEdItem> vecPlacedItem;
  std::vector<cEdBlock> vecPaletteBlock;
  std::vector<cEdChara> vecPaletteChara;
  std::vector<cEdItem> vecPaletteItem;
  std::vector<cBgLayer> vecBgLayer;
  std::vector<cStageVarName> vecVarName;

  // Settings 1-35.
  std::int32_t nWidth;
  std::int32_t nEditor2;
  std::int32_t nEditor3;
  std::int32_t nHeight;
  std::int32_t bScrollMinX;
  std::int32_t bScrollMaxX;
  std::int32_t bScrollMinY;
  std::int32_t bScrollMaxY;
  std::int32_t nScrollMinX;
  std::int32_t nScrollMaxX;
  std::int32_t nScrollMinY;
  std::int32_t nScrollMaxY;
  std::int32_t nFrameRate;
  std::int32_t bTimeLimit;
  std::int32_t nTimeLimit;
  std::int32_t nTimeWarning;
  std::int32_t nScrollModeX;  // 0 follow the protagonist, 1 auto scroll
  std::int32_t nScrollModeY;
  std::int32_t nAutoSpeedX;
  std::int32_t nAutoSpeedY;
  double dGravity;
  std::int32_t nHitLevel;  // 1..19
  std::int32_t nPlaySetting23;
  std::int32_t nBgm;         // music database entry
  std::int32_t nBgmSetting;  // from 166; older files 1
  std::int32_t bKeepBgm;     // from 199
  std::int32_t bDrawLayers;
  std::int32_t bTakeCarryOver;
  std::int32_t bGiveCarryOver;
  std::int32_t nPlaySetting30;   // from 183; older files 1
  std::int32_t nClearSetting31;  // from 184
  std::int32_t bStartBanner1;
  std::int32_t bStartBanner2;  // from 225; older files 0
  std::int32_t bClearBanner;
  std::int32_t bGameOverBanner;

  std::vector<std::int32_t> vecResultSwitch;
  cStageSub Ranges[kStageRanges];  // 0, 1 placed characters; 2 items; 3, 4 shots

  // Settings 36-84: the boxes of the protagonist, characters and items (width, height pairs).
  std::int32_t anPlayerBox1[4];  // from 200
  std::int32_t anPlayerBox2A[2];
  std::int32_t anPlayerBox2B[2];  // from 155
  std::int32_t anPlayerBox34[4];
  std::int32_t anPlayerPlace1[2];  // from 200; 0 centred, 1 on the cell's bottom
  std::int32_t anPlayerPlace2[2];  // from 155
  std::int32_t anBoxDisplay[4];    // first from 200; 0 hidden, 1 shown, 2 frame only
  std::int32_t anBoxColor[4];      // first from 200; colour index 0..7
  std::int32_t anCharaBox1[4];     // from 200
  std::int32_t anCharaBox2A[2];
  std::int32_t anCharaBox2B[2];  // from 155
  std::int32_t anCharaBox3[2];
  std::int32_t anCharaPlace1[2];  // from 200
  std::int32_t anCharaPlace2[2];  // from 155
  std::int32_t anItemBox[2];
  std::int32_t anExtraBox[8];
  std::int32_t nEditor84;

  // Not in files: what the last load for play used and whether it read the file.
  std::string strFileName;
  std::int32_t bFindNumbered = 0;
  std::int32_t bLoadOk = 0;

  std::int32_t nScrollExtraX;
  std::int32_t nScrollExtraY;

  // Derived by SetHitLevel.
  std::int32_t nHitSpeed6;  // not in files
  std::int32_t nHitStep;
  double dHitStep;
  double dHitStepSq;
  double dSpeedLimit;
  double dGravityStep;
  double dSpeedStep;
  std::int32_t nHitStep8;

  std::int32_t nPlaySetting94;
  std::int32_t anInvincible[4];  // times after damage; 96 and 98 are multiplied by nHitStep
};

extern cStage LoadedStage;
extern cStage StageStartCopy;

// The colour names of the box colours; colour i is drawn with palette entry 208 + 4 i.
extern const char* const BoxColorTable[9];
// Labels of the collision levels 1..19 (value v is entry v - 1).
extern const std::vector<std::string> HitLevelTable;
// Editor vocabulary of the stage settings, each closed by an empty string.
extern const char* const StageResizeXTable[3];
extern const char* const StageResizeYTable[3];
extern const char* const ShotHitRateTable[7];
extern const char* const BoxPlaceTable[3];
extern const char* const BoxDisplayTable[4];
extern const char* const ScrollModeTable[3];
extern const char* const StageDirectionTable[3];

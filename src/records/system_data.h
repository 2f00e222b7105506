// The project's system data, "data\System.dat": menu texts, display items, lives and ranking rules,
// carry-over rules, front-end music, fonts and colours, the System.ini defaults and the behaviour
// switches that keep projects made with older versions of the kit playing as they did.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"
#include "records/small_records.h"


// One heads-up display item: 0 result value, 1 stage score, 2 HP gauge, 3 SP gauge, 4 lives.
class cHudEntry : public cDataRecord {
 public:
  cHudEntry() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  std::int32_t bShow = 0;
  std::int32_t bIcon = 0;
  std::int32_t nDigits = 0;
  std::int32_t bGaugeNumber = 0;
  std::int32_t nWarnLevel = 0;
  std::int32_t bWarnPercent = 0;
  std::string strLabel;
};

// Ranking settings of one kind of play (PlayKind 0 story, 1 challenge, 2 free play, 3 replay).
class cModeEntry : public cDataRecord {
 public:
  cModeEntry() { Clear(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  std::int32_t bRanking = 0;
  std::vector<std::uint8_t> RankKinds;  // one byte per ranking kind (5)
};

// A System.ini setting with its default value.
class cIniSetting : public cDataRecord {
 public:
  cIniSetting() { Clear(); }
  void BuildFields(int version) override;
  void SetInt(const std::string& name, int value);
  void SetString(const std::string& name, const std::string& text);
  std::int32_t bIsString = 0;
  std::int32_t nValue = 0;
  std::string strName;
  std::string strValue;
};

constexpr int kCarryParams = 25;
constexpr int kPlayKinds = 4;
constexpr int kRankKinds = 5;
constexpr int kSystemTexts = 29;
constexpr int kSystemSounds = 17;
constexpr int kMusicSlots = 4;
constexpr int kIniSettings = 10;
// Every save keeps an entry for each challenge stage; a project names its stages with two digits.
constexpr int kMaxChallengeStages = 10000;

class cSystemData : public cDataRecord {
 public:
  cSystemData();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;

  void SetDefaults();
  // Music numbers at or past the music database's entry count become 0 (no music).
  void CheckBgm(int musicEntries);
  bool IsWarnLevel(int item, int value, int maximum);
  int CountRankings(int playKind);

  std::int32_t bExtraLife = 0;
  std::int32_t nExtraLifeStep = 0;
  std::int32_t bPauseDrawLayers = 0;
  std::int32_t bFontFixedPitch = 0;
  std::int32_t nFontNo = 0;
  std::int32_t nFontSwitch2 = 0;
  std::int32_t bCompat113 = 0;
  std::int32_t bReplay = 0;
  std::int32_t bPictureTitle = 0;
  std::int32_t bCarryLives = 0;
  std::int32_t bMissMenu = 0;
  std::int32_t bMapShowLives = 0;
  std::int32_t nChallengeStages = 0;
  std::int32_t bChallengeAllOpen = 0;
  std::int32_t bMapShowBest = 0;
  std::int32_t bStoryShowTotal = 0;
  std::int32_t bRestoreVarsStory = 0;
  std::int32_t bRetryAfterClearStory = 0;
  std::int32_t bChallengeShowBest = 0;
  std::int32_t bChallengeShowTotal = 0;
  std::int32_t bRestoreVarsChallenge = 0;
  std::int32_t bRetryAfterClearChallenge = 0;
  std::int32_t bRestoreVarsFree = 0;
  std::int32_t bRestoreVarsDirect = 0;
  std::int32_t bTransparentRgb = 0;
  std::uint8_t byTransR = 0;
  std::uint8_t byTransG = 0;
  std::uint8_t byTransB = 0;
  std::int32_t bCompat214 = 0;
  std::int32_t bScaleByHitBox = 0;
  std::int32_t bCompat272 = 0;
  std::int32_t bCompat287 = 0;
  std::int32_t nColourCycleStep = 0;
  std::int32_t bPaletteCycle = 0;
  std::int32_t bMapAfterClearStory = 0;
  std::int32_t bFlowNoGate = 0;
  std::int32_t bCompat555 = 0;
  std::int32_t bCompat637 = 0;
  std::int32_t bCompat669 = 0;
  std::int32_t bCompat677 = 0;
  std::int32_t bCompat695 = 0;
  std::int32_t bCompat696 = 0;
  std::int32_t bCompat697 = 0;
  std::int32_t bCompat721 = 0;
  std::int32_t bCompat728 = 0;
  std::int32_t bCompat733 = 0;
  std::int32_t bFlowGateEarly = 0;
  std::int32_t bCompat749 = 0;
  std::int32_t bCodeLegacyReduce = 0;
  std::int32_t bCompat763a = 0;
  std::int32_t bCompat763b = 0;
  std::int32_t bCompat768 = 0;
  std::int32_t bCompat773 = 0;
  std::int32_t bKeepPushAtCeiling = 0;
  std::int32_t bCompat782 = 0;
  std::int32_t bCompat783 = 0;
  std::int32_t bCompat793 = 0;
  std::int32_t bCompat805 = 0;
  std::int32_t bCompat808 = 0;
  std::int32_t bCompat818a = 0;
  std::int32_t bCompat818b = 0;
  std::int32_t bInfiniteLifeReadsZero = 0;
  std::int32_t nD3DDepth = 0;
  std::int32_t nDDDepth = 0;
  std::string strTitle;

  std::vector<std::uint8_t> CarryOverFlags;
  std::vector<std::uint8_t> MissResetFlags;
  std::vector<cHudEntry> HudEntries;
  std::vector<std::int32_t> InitialLives;
  std::vector<std::int32_t> InfiniteLives;
  std::vector<cModeEntry> ModeEntries;
  std::vector<std::string> Texts;
  std::vector<std::string> SeFiles;
  std::vector<std::int32_t> BgmNo;
  std::vector<std::uint8_t> BgmKeep;
  std::vector<cCmdEntry> TitleMenu;
  std::vector<cCmdEntry> StoryMenu;
  std::vector<cCmdEntry> OptionMenu;
  std::vector<std::string> RankRegModes;
  std::vector<cIniSetting> IniSettings;

 private:
  void Upgrade(int version);
  void KeepPromisedLengths();
  std::int32_t m_nRetired = 0;  // the int32 that files of versions 221 to 259 hold
};

extern cSystemData SystemData;

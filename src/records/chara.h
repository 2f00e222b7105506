// Character definitions: picture and animation set, statuses, placement-group offsets, character
// effects and the flows that script the character. A placed character is a copy of one, and the
// run-time character works on its own copy.
#pragma once
#include <cstdint>
#include <vector>

#include "records/flow.h"
#include "records/palette_object.h"

class cEdChara : public cPaletteObject {
 public:
  static constexpr int kInheritGroups = 37;
  cEdChara();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  int PaletteList() const override { return kPaletteChara; }
  int InheritGroupCount() const override { return kInheritGroups; }
  void CopyInheritGroup(int group, const cPaletteObject& parent) override;

  // Parent and database references, size, player-only options, flows (empty ones removed).
  void Validate();
  // The palette references of the flows' commands. Run once every list is loaded.
  void FixPaletteRefs();
  // Offset of member n of a placement group; side 1 mirrors when the group says so.
  double GroupOffsetX(int n, int side) const;
  double GroupOffsetY(int n, int side) const;

  std::int8_t nOpt1;
  std::int8_t nOpt2;  // cleared for player-operated characters
  std::int16_t nGroupBaseX;
  std::int16_t nGroupStepX;
  std::int16_t nGroupBaseY;
  std::int16_t nGroupStepY;
  std::int8_t bGroupMirrorX;
  std::int8_t bGroupMirrorY;
  std::int16_t nImage;     // 0 = empty definition
  std::int8_t nImageKind;  // as blocks; 4 = the character's own bitmap
  std::int16_t nImageSub;
  std::int16_t nAnimeSet;  // animation-set database entry
  std::int8_t nZ;          // status "z"
  std::int8_t bTransparent;
  std::int16_t nCharaEffect;  // character-effect database entry
  std::int8_t nOpt4;          // from 196
  std::int8_t nOpt5;
  std::int16_t nDieEffect;  // character effect when defeated
  std::int8_t nOpt6;        // from 196
  std::int8_t nOpt7;
  std::int16_t nMark;     // status "mark"
  std::int8_t nOperator;  // 0 the player, 1 the computer
  std::int8_t nOpt8;
  std::int8_t nOpt9;
  std::int8_t nCid;  // status "cid"
  std::int8_t nOpt10;
  std::int8_t bFixDir;
  std::int8_t nInvincible;  // 0 off, 1 shots hit, 2 shots pass through
  std::int8_t nOpt13;       // from 285; older files 1
  std::int8_t nOpt14;       // cleared for player-operated characters
  std::int8_t nScale;       // size factor 1..10
  std::int8_t bScrollSync;  // from 210
  std::int8_t nOpt16;
  std::int8_t nSight;         // status "sight"
  std::int32_t nMaxHp;        // status "mhp"
  std::int32_t nMaxSp;        // status "msp"
  std::int16_t nStop;         // status "stop"
  std::int8_t nOpt17;         // from 201
  std::int32_t nPower;        // status "power"
  std::int8_t nImpact;        // status "imp"
  std::int16_t nEffect;       // effect database entry
  std::int32_t nDefence;      // status "def", from 168
  std::int8_t nImpactResist;  // status "impd"
  std::int32_t nScore;        // status "getsc"
  std::int8_t nOpt18;
  std::int8_t bInGroup;  // sets group switch nGroupNo while active; the switch can wake it
  std::int16_t nGroupNo;
  std::int8_t nOpt21;
  std::int8_t nWakeMode;  // 1: once woken, stays woken
  std::int32_t nTag3;     // carried with the definition
  std::vector<cEdFlow> Flows;
};

// Option label lists of the character settings, each closed by an empty string.
extern const char* const CharaOperatorTable[3];
extern const char* const CharaPlayerNoTable[2];
extern const char* const CharaBlockContactTable[5];
extern const char* const CharaShotContactTable[4];
extern const char* const CharaSwitchTable[3];
extern const char* const CharaSizeWithNoneTable[11];
extern const char* const CharaSizeTable[10];
extern const char* const CharaRangeShapeTable[6];
extern const char* const CharaHitRangeTable[5];
extern const char* const CharaActiveRangeTable[5];
extern const char* const CharaWakeTable[4];

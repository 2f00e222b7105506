// Block definitions: one cell of a stage's block map, drawn from a 32 x 32 picture, with its hit
// behaviour, its effect on characters standing on it, an item it gives and appearance conditions.
#pragma once
#include <cstdint>

#include "records/palette_object.h"

struct DDSURFACEDATA;

class cEdBlock : public cPaletteObject {
 public:
  static constexpr int kInheritGroups = 11;
  cEdBlock();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  int PaletteList() const override { return kPaletteBlock; }
  int InheritGroupCount() const override { return kInheritGroups; }
  void CopyInheritGroup(int group, const cPaletteObject& parent) override;

  // Parent validation; a block without a picture neither hits nor resists being overwritten.
  void Validate();
  // Drops an item reference outside its palette's item list. Run once every list is loaded.
  void FixPaletteRefs();
  // How the block hits an object of `value` (0: no contact): 0 while its appearance conditions
  // fail or when value is the block's exception, else nHitKind.
  std::int8_t HitKind(int value) const;
  // Draws the block's 32 x 32 picture (and its mark cell when bMark is 1) with the colour key; the
  // drawing layer implements it (draw/block_icon.cpp).
  void DrawIcon(DDSURFACEDATA* lpDst, int x, int y) const;

  std::int16_t nImage;     // cell in the picture sheet; 0 = no block
  std::int8_t nImageKind;  // 0 blocks, 1 characters, 2 items, 3 shots, 4 own bitmap
  std::int16_t nImageSub;
  std::int8_t nDrawLayer;  // 0 before the characters, 1 after
  std::int8_t bHidden;
  std::int8_t bMark;  // 1: a mark cell is drawn over the picture
  std::int16_t nMark;
  std::int8_t nHitKind;    // 0 none, 1 solid, 2 kills the protagonist
  std::int8_t nHitExcept;  // the value the block lets through; -1 (byte 255) none
  std::int8_t nStandKind;  // 0 none, 1 jump, 2 no jump, 3 speed %, 4 move left, 5 move right
  std::int32_t nStandParam;
  std::int8_t nItemSrc;  // 0 none, 1 common palette, 2 stage palette
  std::int16_t nItemIdx;
  std::int8_t bNoOverwrite;  // a summoned block does not replace this one while it is present
};

// The appearance test of a palette definition, which the play scene owns (it evaluates the
// conditions against the protagonist and latches them). Until it installs one, conditions hold.
using EntryCondCheck = int (*)(const cPaletteObject& entry);
void SetEntryCondCheck(EntryCondCheck check);
int CheckEntryCondHook(const cPaletteObject& entry);

// Choice lists of the block settings, each closed by an empty string. The player reads only the
// two switch lists (through the command parameter tables).
extern const char* const BlockSwitchTable1[3];
extern const char* const BlockSwitchTable2[3];
extern const char* const PaletteKindTable[3];
extern const char* const ParentStageEntryTable[4];
extern const char* const ParentCommonEntryTable[3];
extern const char* const ParentStageOnlyTable[3];
extern const char* const ParentNoneTable[2];
extern const char* const PictureSheetTable1[6];
extern const char* const PictureSheetTable2[6];
extern const char* const BlockDisplayTable[4];
extern const char* const BlockHitTable[4];
extern const char* const BlockExceptTable[10];
extern const char* const BlockStandTable[7];
extern const char* const ItemStageEntryTable[4];
extern const char* const ItemCommonEntryTable[3];

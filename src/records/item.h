// Item definitions: palette objects the protagonist can pick up, with the item commands that run
// when it does.
#pragma once
#include <cstdint>
#include <vector>

#include "records/command.h"
#include "records/palette_object.h"

class cEdItem : public cPaletteObject {
 public:
  static constexpr int kInheritGroups = 13;
  cEdItem();
  void SetDefaults();
  void BuildFields(int version) override;
  void Read(cDataFile* f) override;
  void Write(cDataFile* f) override;

  int PaletteList() const override { return kPaletteItem; }
  int InheritGroupCount() const override { return kInheritGroups; }
  void CopyInheritGroup(int group, const cPaletteObject& parent) override;

  // Parent validation, size at least 1, sound number in range, every command normalised.
  void Normalize();
  void FixPaletteRefs();

  std::int16_t nValueA;      // group 2
  std::int16_t nValueB;      // group 3
  std::int8_t nGraphicMode;  // 3: the picture is the mark number in nGraphic
  std::int16_t nGraphic;
  std::int16_t nGraphicValue;
  std::int8_t byC;  // group 5
  std::int8_t bHidden;
  std::int8_t bMarkShown;
  std::int16_t nMark;
  std::int8_t nPickupRule;  // 0 once, 1 any number of times, 2 never
  std::int8_t bPickupEffect;
  std::int8_t nSize;  // drawing scale, at least 1
  std::int16_t nSound;
  std::vector<cEdCmd> Cmds;  // item commands (item flag 1)
};

// Item `index` of palette `source` (1 common, 2 loaded stage), or null.
cEdItem* GetEdItem(int source, int index);

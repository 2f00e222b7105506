// The palettes definitions find their parents in: palette 1 is the common palette, palette 2 the
// stage palette of the stage being read (the loaded stage otherwise).
#pragma once
#include <cstddef>

#include "records/palette_object.h"

class cPalette;
class cStage;

class cProjectPalettes : public cPaletteContext {
 public:
  std::size_t PaletteCount(int source, int list) override;
  cPaletteObject* PaletteEntry(int source, int list, std::size_t index) override;

  cPalette* m_pCommon = nullptr;  // null: CommonPalette
  cStage* m_pStage = nullptr;     // null: LoadedStage
};

cProjectPalettes& ProjectPalettes();
// Makes the project's palettes the context definitions read against (the program's normal state,
// set at start-up; tests that installed a fixture of their own call it to return).
void UseProjectPalettes();

// While a palette or stage record is read or normalised, its own lists are the palette it stands
// for; the previous source is restored at the end of the scope.
class ScopedPaletteSource {
 public:
  explicit ScopedPaletteSource(cPalette* common);
  explicit ScopedPaletteSource(cStage* stage);
  ~ScopedPaletteSource();
  ScopedPaletteSource(const ScopedPaletteSource&) = delete;
  ScopedPaletteSource& operator=(const ScopedPaletteSource&) = delete;

 private:
  cPalette* m_pOldCommon;
  cStage* m_pOldStage;
};

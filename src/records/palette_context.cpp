/*
 * Finds the parent definitions that other records name by source, list and index, in either the
 * common palette or a stage's palette. One shared resolver object, installed as the palette
 * context at start-up, answers these lookups from the global palette and stage unless an override
 * pointer is set. Scope objects set such an override while a record is read or normalised and put
 * the earlier state back afterwards.
 */
#include "records/palette_context.h"

#include "records/palette.h"
#include "records/stage.h"

namespace {

cProjectPalettes projectPalettes;

// The program reads every definition against the project's palettes from the start.
struct cInstallProjectPalettes {
  // Runs during static initialisation; projectPalettes is defined above it in the same file, so it
  // is constructed first.
  cInstallProjectPalettes() { SetPaletteContext(&projectPalettes); }
} installProjectPalettes;

// The pointer goes straight into the vector's storage, so it holds only until that list
// reallocates.
template <class T>
cPaletteObject* At(std::vector<T>& list, std::size_t index) {
  return index < list.size() ? &list[index] : nullptr;
}

}  // namespace

cProjectPalettes& ProjectPalettes() { return projectPalettes; }

void UseProjectPalettes() { SetPaletteContext(&projectPalettes); }

std::size_t cProjectPalettes::PaletteCount(int source, int list) {
  if (source == kPaletteCommon) {
    cPalette& p = m_pCommon ? *m_pCommon : CommonPalette;
    // Any list number other than block or character counts as items here, and PaletteEntry falls
    // through the same way, so counts and entries agree.
    return list == kPaletteBlock ? p.vecBlock.size() : list == kPaletteChara ? p.vecChara.size() : p.vecItem.size();
  }
  if (source == kPaletteStage) {
    cStage& s = m_pStage ? *m_pStage : LoadedStage;
    return list == kPaletteBlock   ? s.vecPaletteBlock.size()
           : list == kPaletteChara ? s.vecPaletteChara.size()
                                   : s.vecPaletteItem.size();
  }
  return 0;
}

cPaletteObject* cProjectPalettes::PaletteEntry(int source, int list, std::size_t index) {
  if (source == kPaletteCommon) {
    cPalette& p = m_pCommon ? *m_pCommon : CommonPalette;
    return list == kPaletteBlock   ? At(p.vecBlock, index)
           : list == kPaletteChara ? At(p.vecChara, index)
                                   : At(p.vecItem, index);
  }
  if (source == kPaletteStage) {
    cStage& s = m_pStage ? *m_pStage : LoadedStage;
    return list == kPaletteBlock   ? At(s.vecPaletteBlock, index)
           : list == kPaletteChara ? At(s.vecPaletteChara, index)
                                   : At(s.vecPaletteItem, index);
  }
  return nullptr;
}

// Both old pointers are kept though only one changes, so scopes may nest (cPalette::Read calls
// Normalize, which opens its own) as long as they end in reverse order.
ScopedPaletteSource::ScopedPaletteSource(cPalette* common)
    : m_pOldCommon(projectPalettes.m_pCommon), m_pOldStage(projectPalettes.m_pStage) {
  projectPalettes.m_pCommon = common;
}

ScopedPaletteSource::ScopedPaletteSource(cStage* stage)
    : m_pOldCommon(projectPalettes.m_pCommon), m_pOldStage(projectPalettes.m_pStage) {
  projectPalettes.m_pStage = stage;
}

ScopedPaletteSource::~ScopedPaletteSource() {
  projectPalettes.m_pCommon = m_pOldCommon;
  projectPalettes.m_pStage = m_pOldStage;
}

#include "records/palette_object.h"

namespace {

class cEmptyPaletteContext : public cPaletteContext {
 public:
  std::size_t PaletteCount(int, int) override { return 0; }
  cPaletteObject* PaletteEntry(int, int, std::size_t) override { return nullptr; }
};

cEmptyPaletteContext emptyContext;
cPaletteContext* currentContext = &emptyContext;

}  // namespace

cPaletteContext& PaletteContext() { return *currentContext; }

cPaletteContext* SetPaletteContext(cPaletteContext* context) {
  cPaletteContext* old = currentContext == &emptyContext ? nullptr : currentContext;
  currentContext = context ? context : &emptyContext;
  return old;
}

void cPaletteObject::CopyCondGroup(const cPaletteObject& parent) {
  Conds = parent.Conds;
  nCondMode = parent.nCondMode;
  bCondLatch = parent.bCondLatch;
}

void cPaletteObject::Inherit() {
  if (nParentIdx == 0) return;
  if (nParentSrc != kPaletteCommon && nParentSrc != kPaletteStage) return;  // 0: none; others: itself
  cPaletteContext& ctx = PaletteContext();
  const int list = PaletteList();
  if (!IndexBelow(nParentIdx, ctx.PaletteCount(nParentSrc, list))) {
    // A reference outside its list is dropped whole: the source here, the index with it, as the
    // parent validation that follows every read would leave it.
    nParentSrc = 0;
    nParentIdx = 0;
    return;
  }
  const cPaletteObject* parent = ctx.PaletteEntry(nParentSrc, list, static_cast<std::size_t>(nParentIdx));
  if (!parent || parent == this) return;
  const int groups = InheritGroupCount();
  for (std::size_t i = 0; i < InheritFlags.size() && static_cast<int>(i) < groups; ++i)
    if (InheritFlags[i]) CopyInheritGroup(static_cast<int>(i), *parent);
}

void cPaletteObject::ValidateParent() {
  if (nParentSrc != kPaletteCommon && nParentSrc != kPaletteStage) return;
  if (!IndexBelow(nParentIdx, PaletteContext().PaletteCount(nParentSrc, PaletteList()))) {
    nParentSrc = 0;
    nParentIdx = 0;
  }
}

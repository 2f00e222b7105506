#include "records/palette_object.h"

#include <algorithm>

namespace {

class cEmptyPaletteContext : public cPaletteContext {
 public:
  std::size_t PaletteCount(int, int) override { return 0; }
  cPaletteObject* PaletteEntry(int, int, std::size_t) override { return nullptr; }
};

cEmptyPaletteContext emptyContext;
cPaletteContext* currentContext = &emptyContext;

// Lists are read on one thread at a time, but not always the same one (stages on the loader thread).
thread_local const cPaletteListInRead* listInRead = nullptr;

// The parent list of (source, list) as a reader would have made it: the context's entries, and the
// entries still to come when it is the list being read (its last entry is then the one being read).
struct cParentList {
  cParentList(int source, int list) : ctx(PaletteContext()), source(source), list(list) {
    present = ctx.PaletteCount(source, list);
    whole = present;
    const cPaletteListInRead* r = cPaletteListInRead::Current();
    if (r && present != 0 && r->Size() == present && ctx.PaletteEntry(source, list, present - 1) == r->Last()) {
      reading = r;
      whole = std::max(present, r->Count());
    }
  }
  const cPaletteObject* At(std::size_t index) const {
    if (index < present) return ctx.PaletteEntry(source, list, index);
    return reading && index < whole ? reading->Proto() : nullptr;
  }
  cPaletteContext& ctx;
  int source;
  int list;
  std::size_t present = 0;
  std::size_t whole = 0;
  const cPaletteListInRead* reading = nullptr;
};

}  // namespace

const cPaletteListInRead* cPaletteListInRead::Current() { return listInRead; }

void cPaletteListInRead::SetCurrent(const cPaletteListInRead* reading) { listInRead = reading; }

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
  const cParentList parents(nParentSrc, PaletteList());
  if (!IndexBelow(nParentIdx, parents.whole)) {
    // A reference outside its list is dropped whole: the source here, the index with it, as the
    // parent validation that follows every read would leave it.
    nParentSrc = 0;
    nParentIdx = 0;
    return;
  }
  const cPaletteObject* parent = parents.At(static_cast<std::size_t>(nParentIdx));
  if (!parent || parent == this) return;
  const int groups = InheritGroupCount();
  for (std::size_t i = 0; i < InheritFlags.size() && static_cast<int>(i) < groups; ++i)
    if (InheritFlags[i]) CopyInheritGroup(static_cast<int>(i), *parent);
}

void cPaletteObject::ValidateParent() {
  if (nParentSrc != kPaletteCommon && nParentSrc != kPaletteStage) return;
  if (!IndexBelow(nParentIdx, cParentList(nParentSrc, PaletteList()).whole)) {
    nParentSrc = 0;
    nParentIdx = 0;
  }
}

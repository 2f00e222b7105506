// What block, character and item definitions have in common: the parent reference, one inherit
// flag per property group, the text and the appearance conditions. A definition read from a file
// copies its flagged groups from its parent in the common palette or the loaded stage's palette.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/condition.h"
#include "records/data_record.h"

// The three lists of a palette.
enum ePaletteList { kPaletteBlock = 0, kPaletteChara = 1, kPaletteItem = 2 };
// Parent sources: 1 the common palette, 2 the palette of the loaded stage.
constexpr int kPaletteCommon = 1;
constexpr int kPaletteStage = 2;

class cPaletteObject;

// Where definitions find their parents. The palettes themselves are global objects of their own
// files; definitions reach them only through this, so a test can hand them a fixture.
class cPaletteContext {
 public:
  virtual ~cPaletteContext() = default;
  // Number of definitions in list `list` of palette `source` (1 or 2); 0 for any other source.
  virtual std::size_t PaletteCount(int source, int list) = 0;
  // The definition at `index` (below PaletteCount), or null.
  virtual cPaletteObject* PaletteEntry(int source, int list, std::size_t index) = 0;
};

// The context in use; an empty one (no palettes) until the palettes install theirs.
cPaletteContext& PaletteContext();
// Installs a context (null restores the empty one). Returns the previous one.
cPaletteContext* SetPaletteContext(cPaletteContext* context);

class cPaletteObject : public cDataRecord {
 public:
  // Which palette list definitions of this class live in.
  virtual int PaletteList() const = 0;
  // Number of property groups, the length of the copier table.
  virtual int InheritGroupCount() const = 0;
  // Copies property group `group` (below InheritGroupCount) of `parent`, a definition of the same class.
  virtual void CopyInheritGroup(int group, const cPaletteObject& parent) = 0;

  // Copies the flagged groups from the parent. Flags past the copier table are kept but ignored.
  void Inherit();
  // Drops a parent reference that points outside its palette list.
  void ValidateParent();

  // The two groups every class has.
  void CopyTextGroup(const cPaletteObject& parent) { strText = parent.strText; }
  void CopyCondGroup(const cPaletteObject& parent);

  std::int16_t nCellX = 0;
  std::int16_t nCellY = 0;
  std::int8_t nParentSrc = 0;   // 0 none, 1 common palette, 2 stage palette
  std::int16_t nParentIdx = 0;  // 0 never names a parent
  std::vector<std::uint8_t> InheritFlags;
  std::string strText;
  std::vector<cEdCond> Conds;
  std::int8_t nCondMode = 0;
  std::int8_t bCondLatch = 0;

 protected:
  cPaletteObject() = default;
  cPaletteObject(const cPaletteObject&) = default;
  cPaletteObject& operator=(const cPaletteObject&) = default;
  // Definitions move without copying their lists (a list of them that grows as it is read).
  cPaletteObject(cPaletteObject&&) noexcept = default;
  cPaletteObject& operator=(cPaletteObject&&) noexcept = default;
};

// A list of definitions while a file is read into it. The list grows as its entries are read; the
// entries still to come stand as the default entry the list is built from, as they would in a list
// made whole before its entries were read. So a definition whose parent comes later in its own list
// inherits that default and keeps the reference, and one whose parent lies past the list's count
// loses it, however far the list has grown.
class cPaletteListInRead {
 public:
  template <class T>
  cPaletteListInRead(const std::vector<T>& list, std::size_t count, const T& proto)
      : m_pList(&list),
        m_nCount(count),
        m_pProto(&proto),
        m_fnSize([](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); }),
        m_fnLast([](const void* l) -> const cPaletteObject* {
          const auto* v = static_cast<const std::vector<T>*>(l);
          return v->empty() ? nullptr : &v->back();
        }),
        m_pPrevious(Current()) {
    SetCurrent(this);
  }
  ~cPaletteListInRead() { SetCurrent(m_pPrevious); }
  cPaletteListInRead(const cPaletteListInRead&) = delete;
  cPaletteListInRead& operator=(const cPaletteListInRead&) = delete;

  // The list being read on this thread, if any.
  static const cPaletteListInRead* Current();
  std::size_t Count() const { return m_nCount; }
  std::size_t Size() const { return m_fnSize(m_pList); }
  // The entry being read: the last of the list.
  const cPaletteObject* Last() const { return m_fnLast(m_pList); }
  const cPaletteObject* Proto() const { return m_pProto; }

 private:
  static void SetCurrent(const cPaletteListInRead* reading);
  const void* m_pList;
  std::size_t m_nCount;
  const cPaletteObject* m_pProto;
  std::size_t (*m_fnSize)(const void*);
  const cPaletteObject* (*m_fnLast)(const void*);
  const cPaletteListInRead* m_pPrevious;
};

// An index from a file against a list length, compared unsigned so that negatives are out of range.
inline bool IndexBelow(int index, std::size_t count) { return static_cast<std::uint32_t>(index) < count; }

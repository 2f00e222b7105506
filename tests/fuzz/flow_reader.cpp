// Feeds arbitrary bytes to the readers of commands, flows and item definitions (the first byte picks
// the list and whether test-only flows are kept), then writes what was read and reads it back.
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/flow.h"
#include "records/item.h"
#include "records/record_lists.h"

namespace {

template <class T>
void ReadWriteRead(cDataFile* f) {
  std::vector<T> list;
  if (!ReadRecordList(f, list)) return;
  cDataFile* w = CreateDataMemory();
  WriteRecordList(w, list);
  cDataFile* r = OpenDataMemory(w->Written());
  delete w;
  if (!r) return;
  std::vector<T> again;
  ReadRecordList(r, again);
  for (auto& e : again) e.FixPaletteRefs();
  delete r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bSysKeepTestFlows = data[0] & 0x80 ? 1 : 0;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!f) return 0;
  switch (data[0] % 3) {
    case 0: ReadWriteRead<cEdCmd>(f); break;
    case 1: ReadWriteRead<cEdFlow>(f); break;
    default: ReadWriteRead<cEdItem>(f); break;
  }
  delete f;
  return 0;
}

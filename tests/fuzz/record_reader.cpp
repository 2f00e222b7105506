// Feeds arbitrary bytes to the record reader: a record with fields, strings and nested lists, and
// records that hold lists of their own kind, nested as commands nest through their flows (a level
// beyond the bound the commands have fails the read).
#include <cstdint>
#include <string>
#include <vector>

#include "records/command.h"
#include "records/data_record.h"
#include "records/record_lists.h"

namespace {

class cFuzzItem : public cDataRecord {
 public:
  cFuzzItem() { Clear(); }
  void BuildFields(int version) override {
    ClearFieldList();
    AddField4(&a);
    AddField1(b, 3);
    if (version >= 500) AddField8(&d);
    AddString(&s);
  }
  void Read(cDataFile* f) override {
    const cNestingLevel level(f, kMaxCmdNesting);
    if (!level.Entered()) return;
    cDataRecord::Read(f);
    if (f->Failed()) return;
    ReadRecordList(f, inner);
  }
  std::int32_t a;
  std::uint8_t b[3];
  double d;
  std::string s;
  std::vector<cFuzzItem> inner;  // items of its own kind
};

class cFuzzRoot : public cDataRecord {
 public:
  cFuzzRoot() { Clear(); }
  void BuildFields(int) override {
    ClearFieldList();
    AddField2(&x);
    AddString(&t);
  }
  void Read(cDataFile* f) override {
    cDataRecord::Read(f);
    if (f->Failed()) return;
    ReadRecordList(f, items) && ReadValueList(f, shorts) && ReadStringList(f, names) &&
        ReadPrefixedRecordList(f, prefixed);
  }
  std::int16_t x;
  std::string t;
  std::vector<cFuzzItem> items, prefixed;
  std::vector<std::int16_t> shorts;
  std::vector<std::string> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bStripCR = size % 2;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data), size));
  if (!f) return 0;
  cFuzzRoot r;
  r.Read(f);
  CloseDataFile(f);
  return 0;
}

// What a record holds in a file of each version, written down by hand from the format tables of
// the data files and kept apart from the records' own field registrations, so that a wrong version
// threshold in a record class shows as a difference instead of being repeated by its test.
//
// A description lists, in file order, the raw fields of the record body (name, width, element
// count, the first version that holds it and, for a retired field, the last; the value a file
// older than that gives the member), its strings, and the items that follow the body (lists of
// values, strings or records, fixed byte blocks, embedded record bodies).
//
// `WriteAt` turns a description into the bytes of a file body of any version, giving every field
// a value of its own; `ParseAt` walks bytes of a given version the same way and names every value
// it finds. Tests compare both with what the real readers and writers do.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rv {

constexpr int kAll = 0;          // held by every version
constexpr int kStill = 1 << 30;  // still held by the current version

enum class Older {
  Keeps,     // a file without the field leaves the member as it was (its default)
  Value,     // a file without the field gives the member `olderValue`
  SeeSteps,  // the upgrade steps decide (the description does not say one value)
};

struct Field {
  const char* name;  // the member the table names; "" for a retired field read and dropped
  int width;         // bytes per element: 1, 2, 4 or 8 (8: a double); 0 for a string
  int count = 1;
  int from = kAll;
  int until = kStill;
  Older older = Older::Keeps;
  double olderValue = 0;
  bool isUnsigned = false;  // a byte read as 0..255
  bool isConstant = false;  // always `olderValue` (an end code): written so, never a member

  bool HeldAt(int v) const { return v >= from && v <= until; }
  Field Gives(double value) const {
    Field f = *this;
    f.older = Older::Value;
    f.olderValue = value;
    return f;
  }
  Field BySteps() const {
    Field f = *this;
    f.older = Older::SeeSteps;
    return f;
  }
  Field Until(int last) const {
    Field f = *this;
    f.until = last;
    return f;
  }
};

inline Field I8(const char* name, int from = kAll) { return {name, 1, 1, from}; }
inline Field U8(const char* name, int from = kAll) {
  Field f{name, 1, 1, from};
  f.isUnsigned = true;
  return f;
}
inline Field I16(const char* name, int from = kAll) { return {name, 2, 1, from}; }
inline Field I32(const char* name, int from = kAll) { return {name, 4, 1, from}; }
inline Field F64(const char* name, int from = kAll) { return {name, 8, 1, from}; }
inline Field Array(const char* name, int width, int count, int from = kAll) { return {name, width, count, from}; }
inline Field Str(const char* name, int from = kAll) { return {name, 0, 1, from}; }
inline Field Const32(const char* name, double value, int from = kAll) {
  Field f{name, 4, 1, from};
  f.isConstant = true;
  f.olderValue = value;
  return f;
}

struct Record;

struct Item {
  enum Kind {
    Values,    // int32 n, n elements of `width` bytes
    Strings,   // int32 n, n counted strings
    Records,   // int32 n, n bodies of `element`
    Prefixed,  // int32 n, then per element an int32 0 and its body (stage files)
    Plain,     // one raw field (`plain`), no count
    Optional,  // int32 marker, then one body of `element` when the marker is not 0
    Embedded,  // one body of `element`, no count
  };
  Kind kind;
  const char* name;
  int width = 0;
  const Record* element = nullptr;
  int from = kAll;
  int until = kStill;
  Field plain{"", 0};
  bool HeldAt(int v) const { return v >= from && v <= until; }
};

inline Item ValueList(const char* name, int width, int from = kAll) {
  return {Item::Values, name, width, nullptr, from};
}
inline Item StringList(const char* name, int from = kAll) { return {Item::Strings, name, 0, nullptr, from}; }
inline Item RecordList(const char* name, const Record& element, int from = kAll) {
  return {Item::Records, name, 0, &element, from};
}
inline Item PrefixedList(const char* name, const Record& element) { return {Item::Prefixed, name, 0, &element}; }
inline Item Part(const char* name, const Record& element, int from = kAll) {
  return {Item::Optional, name, 0, &element, from};
}
inline Item Plain(const Field& f) {
  Item it{Item::Plain, f.name, f.width, nullptr, f.from, f.until};
  it.plain = f;
  return it;
}
inline Item Body(const char* name, const Record& element, int from = kAll) {
  return {Item::Embedded, name, 0, &element, from};
}

struct Record {
  const char* name;
  std::vector<Field> fields;   // raw fields in file order
  std::vector<Field> strings;  // strings in file order
  std::vector<Item> after;     // what follows the body, in file order
  bool bare = false;           // no body of its own: only the items (a database file's entry list)
};

// Names and values of one file, by path: "nScore", "HudEntries[2].nWarnLevel", "Vars[7]" (a list
// element), "Pos[1]" (element 1 of an array field), "HudEntries#" (a list's count).
struct Values {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  bool Has(const std::string& path) const { return numbers.count(path) != 0; }
};

// How a file is filled: every field element gets the next value of a counter (within its width,
// never 0), unless `fixed` names a value for its path or for its plain member name; lists get
// `listLength` entries unless `lengths` names another count for the list's path or plain name (for
// an optional part: 0 absent, else present).
struct Filling {
  std::map<std::string, double> fixed;
  std::map<std::string, std::string> fixedTexts;
  std::map<std::string, int> lengths;
  int listLength = 2;
  int start = 1;
};

// The body of `record` as a file of version v holds it; `written` receives every value put in.
std::string WriteAt(const Record& record, int v, const Filling& fill, Values& written);
// The same with the int32 version word first: a whole record file.
std::string FileAt(const Record& record, int v, const Filling& fill, Values& written);

// Walks `bytes` as the body of `record` at version v; false when the bytes do not match the
// description (a count that disagrees, a list that runs past the end, bytes left over).
bool ParseAt(const Record& record, int v, const std::string& bytes, Values& found, std::string* why = nullptr);

// Every version on both sides of every threshold of the record, of the records it holds and of
// its items, plus the oldest and the current one.
std::vector<int> VersionsToTry(const Record& record, int current = 819);

}  // namespace rv

// The containers that records append after their body: lists of records, of values and of strings.
// No count from a file is trusted: a count below 0, or larger than the bytes left could hold, fails
// the read before anything is allocated.
#pragma once
#include <cstdint>
#include <string>

#include "records/data_file.h"

// The smallest record body: a field count and a string count.
constexpr std::int64_t kMinRecordBytes = 8;

// int32 n, then n record bodies (in stage files each body follows an int32 0 that is ignored). The
// list is rebuilt from one cleared element, so every element starts from the class's defaults and
// takes from the file only what it holds.
template <class Container>
bool ReadRecordListWith(cDataFile* f, Container& list, std::int64_t minBytes, bool prefixed) {
  std::int32_t n = 0;
  if (!f->ReadInt32(n)) return false;
  if (!f->CanHold(n, minBytes + (prefixed ? 4 : 0))) {
    f->Fail();
    return false;
  }
  list.clear();
  typename Container::value_type proto;
  list.resize(static_cast<std::size_t>(n), proto);
  for (auto& e : list) {
    std::int32_t ignored = 0;
    if (prefixed && !f->ReadInt32(ignored)) return false;
    e.Read(f);
    if (f->Failed()) return false;
  }
  return true;
}

template <class Container>
bool ReadRecordList(cDataFile* f, Container& list, std::int64_t minBytes = kMinRecordBytes) {
  return ReadRecordListWith(f, list, minBytes, false);
}

template <class Container>
void WriteRecordList(cDataFile* f, Container& list) {
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& e : list) e.Write(f);
}

// Stage files: int32 n, then for each element an int32 0 (ignored) and the body.
template <class Container>
bool ReadPrefixedRecordList(cDataFile* f, Container& list) {
  return ReadRecordListWith(f, list, kMinRecordBytes, true);
}

template <class Container>
void WritePrefixedRecordList(cDataFile* f, Container& list) {
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (auto& e : list) {
    f->WriteInt32(0);
    e.Write(f);
  }
}

// int32 n, then n values of 1, 2, 4 or 8 bytes (the element type's size), little-endian.
template <class Container>
bool ReadValueList(cDataFile* f, Container& list) {
  using T = typename Container::value_type;
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  std::int32_t n = 0;
  if (!f->ReadInt32(n)) return false;
  if (!f->CanHold(n, sizeof(T))) {
    f->Fail();
    return false;
  }
  list.clear();
  list.resize(static_cast<std::size_t>(n));
  for (auto& e : list)
    if (!f->ReadBytes(&e, sizeof(T))) return false;
  return true;
}

template <class Container>
void WriteValueList(cDataFile* f, const Container& list) {
  using T = typename Container::value_type;
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const auto& e : list) f->WriteBytes(&e, sizeof(T));
}

// int32 n, then n counted strings.
template <class Container>
bool ReadStringList(cDataFile* f, Container& list) {
  std::int32_t n = 0;
  if (!f->ReadInt32(n)) return false;
  if (!f->CanHold(n, 4)) {
    f->Fail();
    return false;
  }
  list.clear();
  list.resize(static_cast<std::size_t>(n));
  for (auto& s : list)
    if (!f->ReadCountedString(s)) return false;
  return true;
}

template <class Container>
void WriteStringList(cDataFile* f, const Container& list) {
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const auto& s : list) f->WriteCountedString(s);
}

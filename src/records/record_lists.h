// The containers that records append after their body: lists of records, of values and of strings.
// No count from a file is trusted: a count below 0, or larger than the bytes left could hold, fails
// the read before anything is allocated. Lists of records and of strings grow as their elements are
// read, since an element takes far more memory than its smallest body in the file: what they hold
// follows what the file really holds, within what one file's lists may hold (kMaxListBytes).
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "records/data_file.h"
#include "records/palette_object.h"

// The smallest record body: a field count and a string count.
constexpr std::int64_t kMinRecordBytes = 8;

// The next element of a list of `count` being read from a file: a copy of `proto` appended once the
// file's lists may hold it, or null when they may not (the read has then failed). The list's room
// doubles as it fills, but never past the count nor past what the file's lists may still hold.
template <class Container>
typename Container::value_type* AppendForRead(cDataFile* f, Container& list, std::size_t count,
                                              const typename Container::value_type& proto) {
  using T = typename Container::value_type;
  if (!f->HoldListBytes(static_cast<std::int64_t>(sizeof(T)))) return nullptr;
  if constexpr (requires { list.reserve(count); }) {
    if (list.size() == list.capacity()) {
      const std::size_t left = static_cast<std::size_t>(f->ListBytesLeft()) / sizeof(T);
      list.reserve(std::min({std::max<std::size_t>(list.capacity() * 2, 16), count, list.size() + 1 + left}));
    }
  }
  list.push_back(proto);
  return &list.back();
}

// Marks a list of definitions as being read, so that its entries still to come stand as `proto`
// (cPaletteListInRead); other lists need no mark.
template <class Container>
void MarkListInRead(std::optional<cPaletteListInRead>& mark, const Container& list, std::size_t count,
                    const typename Container::value_type& proto) {
  if constexpr (std::is_base_of_v<cPaletteObject, typename Container::value_type>) mark.emplace(list, count, proto);
}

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
  // Emptied with its room: what the elements held before (a default list's entries) is not kept.
  list = Container();
  typename Container::value_type proto;
  std::optional<cPaletteListInRead> reading;
  MarkListInRead(reading, list, static_cast<std::size_t>(n), proto);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t ignored = 0;
    if (prefixed && !f->ReadInt32(ignored)) return false;
    auto* e = AppendForRead(f, list, static_cast<std::size_t>(n), proto);
    if (!e) return false;
    e->Read(f);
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

// int32 n, then n values of 1, 2, 4 or 8 bytes (the element type's size), little-endian. The values
// take in memory what they take in the file, so the list is made whole at once.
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
  list = Container(static_cast<std::size_t>(n));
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
  list = Container();
  const std::string empty;
  for (std::int32_t i = 0; i < n; ++i) {
    std::string* s = AppendForRead(f, list, static_cast<std::size_t>(n), empty);
    if (!s || !f->ReadCountedString(*s)) return false;
  }
  return true;
}

template <class Container>
void WriteStringList(cDataFile* f, const Container& list) {
  f->WriteInt32(static_cast<std::int32_t>(list.size()));
  for (const auto& s : list) f->WriteCountedString(s);
}

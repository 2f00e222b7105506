// Checks of real records against the hand-written descriptions of record_versions.h: members are
// looked up by the names the tables give them, so a field read into the wrong member shows.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "support/record_versions.h"

namespace rv {

template <class M>
double Elem(const M& m, int i) {
  if constexpr (std::is_array_v<M>)
    return static_cast<double>(m[i]);
  else
    return static_cast<double>(m);
}

// Where element i of field f stands below prefix p ("p." or empty): a lone value by its name,
// an array's elements by index.
inline std::string ElemPath(const std::string& p, const Field& f, int i) {
  return f.count == 1 ? p + f.name : p + f.name + "[" + std::to_string(i) + "]";
}

// The members of record class T by their table names.
template <class T>
struct Members {
  std::map<std::string, std::function<double(T&, int)>> numbers;
  std::map<std::string, std::function<std::string(T&)>> texts;
};

#define RV_NUM(T, m)                                  \
  {                                                   \
#m, [](T & o, int i) { return rv::Elem(o.m, i); } \
  }
#define RV_TXT(T, m)              \
  {                               \
#m, [](T & o) { return o.m; } \
  }

// The values of obj's described fields and strings (as the current version holds them), by path.
template <class T>
void Snapshot(const Record& r, T& obj, const Members<T>& m, const std::string& prefix, Values& out) {
  const std::string p = prefix.empty() ? "" : prefix + ".";
  auto number = [&](const Field& f) {
    auto it = m.numbers.find(f.name);
    if (it == m.numbers.end()) {
      ADD_FAILURE() << r.name << " has no member for " << f.name;
      return;
    }
    for (int i = 0; i < f.count; ++i) out.numbers[ElemPath(p, f, i)] = it->second(obj, i);
  };
  for (const Field& f : r.fields)
    if (f.HeldAt(819) && f.name[0]) number(f);
  for (const Item& item : r.after)
    if (item.kind == Item::Plain && !item.plain.isConstant) number(item.plain);
  for (const Field& s : r.strings) {
    if (!s.HeldAt(819)) continue;
    auto it = m.texts.find(s.name);
    if (it == m.texts.end()) {
      ADD_FAILURE() << r.name << " has no member for " << s.name;
      continue;
    }
    out.texts[p + s.name] = it->second(obj);
  }
}

// What a record read from a version-v file must hold, field by field: the value written where the
// file holds the field, else the table's value for older files, else what a fresh record holds.
// Fields whose older value the upgrade steps decide, and paths in `skip`, are left out.
inline Values Expected(const Record& r, int v, const std::string& prefix, const Values& written, const Values& fresh,
                       const std::set<std::string>& skip = {}) {
  Values out;
  const std::string p = prefix.empty() ? "" : prefix + ".";
  auto one = [&](const Field& f) {
    if (!f.name[0] || !f.HeldAt(819)) return;
    for (int i = 0; i < f.count; ++i) {
      const std::string path = ElemPath(p, f, i);
      if (skip.count(path) || skip.count(f.name)) continue;
      if (f.HeldAt(v)) {
        if (f.width == 0)
          out.texts[path] = written.texts.at(path);
        else
          out.numbers[path] = written.numbers.at(path);
      } else if (f.older == Older::Value) {
        out.numbers[path] = f.olderValue;
      } else if (f.older == Older::Keeps) {
        if (f.width == 0)
          out.texts[path] = fresh.texts.at(p + f.name);
        else
          out.numbers[path] = fresh.numbers.at(path);
      }
    }
  };
  for (const Field& f : r.fields) one(f);
  for (const Field& s : r.strings) one(s);
  for (const Item& item : r.after)
    if (item.kind == Item::Plain && !item.plain.isConstant) one(item.plain);
  return out;
}

// Every expected value is the actual one.
inline void ExpectValues(const Values& expected, const Values& actual, const std::string& what) {
  for (const auto& [path, x] : expected.numbers) {
    auto it = actual.numbers.find(path);
    if (it == actual.numbers.end()) {
      ADD_FAILURE() << what << ": " << path << " missing";
      continue;
    }
    EXPECT_EQ(it->second, x) << what << ": " << path;
  }
  for (const auto& [path, t] : expected.texts) {
    auto it = actual.texts.find(path);
    if (it == actual.texts.end()) {
      ADD_FAILURE() << what << ": " << path << " missing";
      continue;
    }
    EXPECT_EQ(it->second, t) << what << ": " << path;
  }
}

// Every described field that the version-v file holds was written with a value no other field of
// the same width holds, so a swap of two fields would show. Paths in `skip` are left out.
inline void ExpectOwnValues(const Record& r, int v, const std::string& prefix, const Values& written,
                            const std::set<std::string>& skip = {}) {
  const std::string p = prefix.empty() ? "" : prefix + ".";
  std::map<std::pair<int, double>, std::string> seen;
  for (const Field& f : r.fields) {
    if (!f.name[0] || f.isConstant || !f.HeldAt(v) || skip.count(f.name)) continue;
    for (int i = 0; i < f.count; ++i) {
      const std::string path = ElemPath(p, f, i);
      auto it = written.numbers.find(path);
      if (skip.count(path) || it == written.numbers.end()) continue;
      auto [at, fresh] = seen.emplace(std::make_pair(f.width, it->second), path);
      if (!fresh)
        ADD_FAILURE() << r.name << ": " << at->second << " and " << path << " were written alike (" << it->second
                      << ")";
    }
  }
}

// One record read from a version-v file: what was written (or, for a field the file lacks, the
// table's older value or a fresh record's) is what it holds, and writing it again puts every
// member where the current version's table says.
// `fresh` is the record as it was before the read (by default a newly made one).
template <class T>
void ExpectRecordFrom(const Record& r, T& obj, T& fresh, const Members<T>& m, const std::string& path, int v,
                      const Values& written, const Values& parsed, const std::set<std::string>& skip = {}) {
  SCOPED_TRACE(path.empty() ? r.name : path);
  ExpectOwnValues(r, v, path, written, skip);
  Values freshValues, actual;
  Snapshot(r, fresh, m, path, freshValues);
  Snapshot(r, obj, m, path, actual);
  ExpectValues(Expected(r, v, path, written, freshValues, skip), actual, "read");
  ExpectValues(actual, parsed, "written again");
}

template <class T>
void ExpectRecord(const Record& r, T& obj, const Members<T>& m, const std::string& path, int v, const Values& written,
                  const Values& parsed, const std::set<std::string>& skip = {}) {
  T fresh;
  ExpectRecordFrom(r, obj, fresh, m, path, v, written, parsed, skip);
}

inline std::string At(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// The whole current-version file that a record writes, parsed by the description.
inline Values ParseWritten(const Record& r, const std::string& file) {
  Values parsed;
  std::string why;
  EXPECT_TRUE(ParseAt(r, 819, file.substr(4), parsed, &why)) << r.name << " written again: " << why;
  EXPECT_EQ(file.substr(0, 4), std::string("\x33\x03\0\0", 4)) << "version 819";
  return parsed;
}

}  // namespace rv

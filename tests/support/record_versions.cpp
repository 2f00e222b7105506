/*
 * Turns record descriptions into bytes of a chosen version and reads such bytes back into named
 * values. Writer and Parser walk a description in the same order (field count and fields, string
 * count and strings, then the trailing items) and recurse into nested records with the same
 * version. Both build their paths with Join and Index, so the Values one fills can be compared
 * with the other's by key. Thresholds walks the same descriptions without any bytes, to find the
 * versions where the layout changes.
 */
#include "support/record_versions.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace rv {

namespace {

std::string Join(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "." + name;
}

std::string Index(const std::string& path, int i) { return path + "[" + std::to_string(i) + "]"; }

class Writer {
 public:
  Writer(const Filling& fill, Values& out) : m_fill(fill), m_out(out), m_counter(fill.start) {
    // Values are reserved without their paths: a number fixed for one field is withheld from
    // counter-filled fields throughout the file.
    for (const auto& [path, x] : fill.fixed) m_fixedValues.insert(x);
  }

  void Body(const Record& r, int v, const std::string& prefix) {
    if (r.bare) {
      for (const Item& it : r.after)
        if (it.HeldAt(v)) After(it, v, prefix);
      return;
    }
    int fields = 0;
    // Counts descriptions, not elements: an array of 3 adds 1 to the count but writes three
    // values. Constants and retired fields count too.
    for (const Field& f : r.fields) fields += f.HeldAt(v);
    I32(fields);
    for (const Field& f : r.fields)
      if (f.HeldAt(v)) RawField(f, prefix);
    int strings = 0;
    for (const Field& s : r.strings) strings += s.HeldAt(v);
    I32(strings);
    for (const Field& s : r.strings)
      if (s.HeldAt(v)) Text(Join(prefix, s.name), s.name);
    for (const Item& it : r.after)
      if (it.HeldAt(v)) After(it, v, prefix);
  }

  std::string bytes;

 private:
  void I32(std::int32_t x) { Put(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)), 4); }
  void Put(std::uint64_t x, int width) {
    // Low byte first: 258 at width 4 becomes 02 01 00 00.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((x >> (8 * i)) & 0xFF));
  }

  // The next counter value within the width, never one that a fixed field holds: a field filled
  // from the counter must differ from every fixed one, or a swap of the two would not show.
  double Next(int width) {
    for (;;) {
      // One byte stays in 1..127 and two bytes in 1..32767, so a signed and an unsigned read
      // agree; n = 127 wraps to 1. The 0.25 is exact in binary and is lost if a double passes
      // through an integer. The loop ends only if the fixed values leave some number of that width
      // free.
      const int n = m_counter++;
      double x;
      switch (width) {
        case 1: x = n % 127 + 1; break;
        case 2: x = n % 32767 + 1; break;
        case 8: x = n + 0.25; break;
        default: x = n; break;
      }
      if (!m_fixedValues.count(x)) return x;
    }
  }

  double ValueFor(const std::string& path, const char* name, int width) {
    // The full path wins over the plain name, so one list element can differ from a value fixed
    // for that member everywhere.
    if (auto it = m_fill.fixed.find(path); it != m_fill.fixed.end()) return it->second;
    if (auto it = m_fill.fixed.find(name); it != m_fill.fixed.end()) return it->second;
    return Next(width);
  }

  void Number(double x, int width) {
    if (width == 8) {
      std::uint64_t b;
      std::memcpy(&b, &x, 8);
      Put(b, 8);
    } else {
      // Goes through a signed integer because converting a negative double straight to unsigned is
      // undefined. -1 at width 2 comes out as FF FF.
      Put(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)), width);
    }
  }

  void RawField(const Field& f, const std::string& prefix) {
    if (f.isConstant) {
      Number(f.olderValue, f.width);
      return;
    }
    // A retired field still takes bytes and counter values, so that later fields stay in position,
    // but it is left out of the recorded values.
    const bool retired = f.name[0] == '\0';
    const std::string path = Join(prefix, retired ? "(retired)" : f.name);
    for (int i = 0; i < f.count; ++i) {
      const std::string p = f.count == 1 ? path : Index(path, i);
      const double x = ValueFor(p, f.name, f.width);
      Number(x, f.width);
      if (!retired) m_out.numbers[p] = x;
    }
  }

  void Text(const std::string& path, const char* name) {
    std::string t;
    if (auto it = m_fill.fixedTexts.find(path); it != m_fill.fixedTexts.end())
      t = it->second;
    else if (auto it2 = m_fill.fixedTexts.find(name); it2 != m_fill.fixedTexts.end())
      t = it2->second;
    else
      t = std::string(name[0] ? name : "s") + "#" + std::to_string(m_counter++);
    // The length includes the terminator: "abc" is written as 4 and then four bytes. An empty text
    // is a length of 1 with no bytes after it, and Parser::Text relies on that.
    I32(static_cast<std::int32_t>(t.size() + 1));
    if (!t.empty()) {
      bytes += t;
      bytes.push_back('\0');
    }
    m_out.texts[path] = t;
  }

  // Also decides whether an optional part is present, so the default list length of 2 means
  // present. A record that contains itself needs a length of 0 at some path for the writing to
  // end.
  int Length(const std::string& path, const char* name) {
    if (auto it = m_fill.lengths.find(path); it != m_fill.lengths.end()) return it->second;
    if (auto it = m_fill.lengths.find(name); it != m_fill.lengths.end()) return it->second;
    return m_fill.listLength;
  }

  void After(const Item& it, int v, const std::string& prefix) {
    const std::string path = Join(prefix, it.name);
    switch (it.kind) {
      case Item::Values:
      case Item::Strings:
      case Item::Records:
      case Item::Prefixed: {
        const int n = Length(path, it.name);
        I32(n);
        m_out.numbers[path + "#"] = n;
        for (int i = 0; i < n; ++i) {
          const std::string p = Index(path, i);
          if (it.kind == Item::Values) {
            const double x = ValueFor(p, it.name, it.width);
            Number(x, it.width);
            m_out.numbers[p] = x;
          } else if (it.kind == Item::Strings) {
            Text(p, it.name);
          } else {
            if (it.kind == Item::Prefixed) I32(0);
            Body(*it.element, v, p);
          }
        }
        break;
      }
      // Takes the prefix rather than the path, since RawField joins the name itself; the path
      // would name the field twice.
      case Item::Plain: RawField(it.plain, prefix); break;
      case Item::Optional: {
        const int present = Length(path, it.name) != 0;
        I32(present);
        m_out.numbers[path + "#"] = present;
        if (present) Body(*it.element, v, path);
        break;
      }
      case Item::Embedded: Body(*it.element, v, path); break;
    }
  }

  const Filling& m_fill;
  Values& m_out;
  // One counter runs through all nested bodies, numbers and default texts alike, so adding a field
  // shifts the values filled in after it.
  int m_counter;
  std::set<double> m_fixedValues;
};

// Stops at the first mismatch; values named before it remain in the output.
class Parser {
 public:
  Parser(const std::string& bytes, Values& out) : m_bytes(bytes), m_out(out) {}

  bool Body(const Record& r, int v, const std::string& prefix) {
    if (r.bare) {
      for (const Item& it : r.after)
        if (it.HeldAt(v) && !After(it, v, prefix)) return false;
      return true;
    }
    int fields = 0;
    for (const Field& f : r.fields) fields += f.HeldAt(v);
    std::int32_t n;
    if (!I32(n)) return Fail(prefix + ": no field count");
    // The count says nothing about widths, so after a disagreement there is no way to tell where
    // the next field starts.
    if (n != fields)
      return Fail(prefix + ": field count " + std::to_string(n) + ", described " + std::to_string(fields));
    for (const Field& f : r.fields)
      if (f.HeldAt(v) && !RawField(f, prefix)) return false;
    int strings = 0;
    for (const Field& s : r.strings) strings += s.HeldAt(v);
    if (!I32(n)) return Fail(prefix + ": no string count");
    if (n != strings)
      return Fail(prefix + ": string count " + std::to_string(n) + ", described " + std::to_string(strings));
    for (const Field& s : r.strings)
      if (s.HeldAt(v) && !Text(Join(prefix, s.name))) return Fail(Join(prefix, s.name) + ": bad string");
    for (const Item& it : r.after)
      if (it.HeldAt(v) && !After(it, v, prefix)) return false;
    return true;
  }

  bool AtEnd() const { return m_pos == m_bytes.size(); }
  std::string why;

 private:
  bool RawField(const Field& f, const std::string& prefix) {
    const std::string path = Join(prefix, f.name[0] ? f.name : "(retired)");
    for (int i = 0; i < f.count; ++i) {
      double x;
      if (!Number(f.width, x)) return Fail(path + ": runs past the end");
      if (f.isConstant && x != f.olderValue) return Fail(path + ": not " + std::to_string(f.olderValue));
      // Number reads a byte as signed, so a stored 200 arrives as -56 and becomes 200 again here.
      if (f.isUnsigned && x < 0) x += 256;
      if (f.name[0]) m_out.numbers[f.count == 1 ? path : Index(path, i)] = x;
    }
    return true;
  }
  bool Fail(const std::string& w) {
    if (why.empty()) why = w;
    return false;
  }
  bool Take(void* dst, std::size_t n) {
    // m_pos never passes the size, so the subtraction cannot wrap. The copy uses the machine's
    // byte order, which matches Writer's low-byte-first output on a little-endian host.
    if (m_bytes.size() - m_pos < n) return false;
    std::memcpy(dst, m_bytes.data() + m_pos, n);
    m_pos += n;
    return true;
  }
  bool I32(std::int32_t& x) { return Take(&x, 4); }
  bool Number(int width, double& x) {
    switch (width) {
      case 1: {
        std::int8_t b;
        if (!Take(&b, 1)) return false;
        x = b;
        return true;
      }
      case 2: {
        std::int16_t b;
        if (!Take(&b, 2)) return false;
        x = b;
        return true;
      }
      case 8: return Take(&x, 8);
      default: {
        std::int32_t b;
        if (!Take(&b, 4)) return false;
        x = b;
        return true;
      }
    }
  }
  bool Text(const std::string& path) {
    std::int32_t len;
    if (!I32(len) || len < 1) return false;
    if (len == 1) {
      m_out.texts[path] = "";
      return true;
    }
    // Checked first because substr would quietly return a shorter text when too few bytes remain.
    if (m_bytes.size() - m_pos < static_cast<std::size_t>(len)) return false;
    std::string t = m_bytes.substr(m_pos, static_cast<std::size_t>(len));
    m_pos += static_cast<std::size_t>(len);
    // Keeps what precedes the first NUL; with none, all len bytes are kept.
    m_out.texts[path] = t.substr(0, t.find('\0'));
    return true;
  }
  bool After(const Item& it, int v, const std::string& prefix) {
    const std::string path = Join(prefix, it.name);
    switch (it.kind) {
      case Item::Values:
      case Item::Strings:
      case Item::Records:
      case Item::Prefixed: {
        std::int32_t n;
        if (!I32(n) || n < 0) return Fail(path + ": bad count");
        m_out.numbers[path + "#"] = n;
        for (int i = 0; i < n; ++i) {
          const std::string p = Index(path, i);
          if (it.kind == Item::Values) {
            double x;
            if (!Number(it.width, x)) return Fail(p + ": runs past the end");
            m_out.numbers[p] = x;
          } else if (it.kind == Item::Strings) {
            if (!Text(p)) return Fail(p + ": bad string");
          } else {
            std::int32_t zero;
            // The extra word is read only for Prefixed; for Records the short circuit leaves zero
            // unread and unset.
            if (it.kind == Item::Prefixed && (!I32(zero) || zero != 0)) return Fail(p + ": no prefix 0");
            if (!Body(*it.element, v, p)) return false;
          }
        }
        return true;
      }
      case Item::Plain: return RawField(it.plain, prefix);
      case Item::Optional: {
        std::int32_t marker;
        if (!I32(marker)) return Fail(path + ": no marker");
        // Any nonzero marker is recorded as 1, the same value Writer records for a present part.
        m_out.numbers[path + "#"] = marker != 0;
        return marker == 0 || Body(*it.element, v, path);
      }
      case Item::Embedded: return Body(*it.element, v, path);
    }
    return false;
  }

  // Held by reference, so the bytes and the Values must outlive the parser.
  const std::string& m_bytes;
  Values& m_out;
  std::size_t m_pos = 0;
};

void Thresholds(const Record& r, std::set<int>& out, std::set<const Record*>& seen) {
  // Visits each record once, which also ends the recursion when a record contains itself.
  if (!seen.insert(&r).second) return;
  auto add = [&](int from, int until) {
    // Adds the versions on both sides of an edge: from 100 gives 99 and 100, until 200 gives 200
    // and 201. Open ends have no edge to add.
    if (from != kAll) out.insert({from - 1, from});
    if (until != kStill) out.insert({until, until + 1});
  };
  for (const Field& f : r.fields) add(f.from, f.until);
  for (const Field& s : r.strings) add(s.from, s.until);
  for (const Item& it : r.after) {
    add(it.from, it.until);
    if (it.element) Thresholds(*it.element, out, seen);
  }
}

}  // namespace

// Adds to the Values passed in without clearing them, so entries from an earlier call stay unless
// their path is written again.
std::string WriteAt(const Record& record, int v, const Filling& fill, Values& written) {
  Writer w(fill, written);
  w.Body(record, v, "");
  return w.bytes;
}

std::string FileAt(const Record& record, int v, const Filling& fill, Values& written) {
  std::string out(4, '\0');
  // Version 819 becomes 33 03 00 00. ParseAt does not expect this word, so a caller must strip it
  // first.
  for (int i = 0; i < 4; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return out + WriteAt(record, v, fill, written);
}

bool ParseAt(const Record& record, int v, const std::string& bytes, Values& found, std::string* why) {
  Parser p(bytes, found);
  bool ok = p.Body(record, v, "");
  if (ok && !p.AtEnd()) {
    ok = false;
    p.why = "bytes left over after the body";
  }
  // Set on success too, to an empty string, which clears an earlier reason.
  if (why) *why = p.why;
  return ok;
}

std::vector<int> VersionsToTry(const Record& record, int current) {
  std::set<int> s;
  std::set<const Record*> seen;
  Thresholds(record, s, seen);
  s.insert(current);
  const int oldest = s.empty() ? current : *s.begin();
  // Adds one version below the lowest edge: a single threshold at 100 with current 819 gives 98,
  // 99, 100 and 819. The set keeps them ascending and free of duplicates.
  s.insert(std::max(0, oldest - 1));
  std::vector<int> out;
  for (int v : s)
    if (v >= 0 && v <= current) out.push_back(v);
  return out;
}

}  // namespace rv

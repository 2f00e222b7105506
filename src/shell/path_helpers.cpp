#include "shell/path_helpers.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_system.h"
#include "platform/win_types.h"
#include "shell/strings.h"

namespace {

constexpr std::size_t kBuf = plat::MAX_PATH;

// Whether a text fits a MAX_PATH buffer with its NUL. A path that does not is never cut to fit:
// cut, it would name another file or folder (the game folder itself, or one above it).
bool Fits(const std::string& text) { return text.size() < kBuf; }

// Copies a text that fits into a MAX_PATH buffer.
void CopyToBuffer(char* dst, const std::string& text) { std::memcpy(dst, text.c_str(), text.size() + 1); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index just after the last real separator (0 when there is none), walking forward character by
// character so that a trail byte 0x5C is never taken for one.
std::size_t NameStart(const std::string& p) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < p.size();) {
    if (IsDoubleByteChar(p.c_str() + i)) {
      i += 2;
      continue;
    }
    if (IsSeparator(p[i])) start = i + 1;
    ++i;
  }
  return start;
}

// Position of the extension's dot in the last component, or npos. A dot is never a trail byte.
std::size_t ExtensionDot(const std::string& p) {
  std::size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot < NameStart(p)) return std::string::npos;
  return dot;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:\x": another drive, which this system has none of. "a:b" is an ordinary relative name here.
bool IsDrivePath(const std::string& p) { return p.size() >= 3 && IsLetter(p[0]) && p[1] == ':' && IsSeparator(p[2]); }

bool IsAbsolute(const std::string& p) { return (!p.empty() && IsSeparator(p[0])) || IsDrivePath(p); }

// Components of a path, "." dropped and ".." applied (never above the root).
std::vector<std::string> Components(const std::string& p) {
  std::vector<std::string> parts;
  std::string cur;
  auto finish = [&] {
    if (cur == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!cur.empty() && cur != ".") {
      parts.push_back(cur);
    }
    cur.clear();
  };
  for (std::size_t i = 0; i < p.size();) {
    if (IsDoubleByteChar(p.c_str() + i)) {
      cur.append(p, i, 2);
      i += 2;
      continue;
    }
    if (IsSeparator(p[i]))
      finish();
    else
      cur.push_back(p[i]);
    ++i;
  }
  finish();
  return parts;
}

// Windows compares names without regard to ASCII case; trail bytes are left alone.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsDoubleByteChar(a.c_str() + i)) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

int MakeAbsolutePath(char* path) {
  std::string p = path;
  if (IsAbsolute(p)) return 1;
  std::string cwd;
  if (!plat::GetCurrentDirectoryA(cwd)) return 0;
  std::string out;
  for (const std::string& c : Components(cwd + "\\" + p)) out += "\\" + c;
  if (out.empty()) out = "\\";
  if (!Fits(out)) return 0;
  CopyToBuffer(path, out);
  return 1;
}

int MakeRelativePath(char* path) {
  std::string p = path;
  if (!IsAbsolute(p)) return 1;
  if (IsDrivePath(p)) return 0;  // another drive: no way there from here
  std::string cwd;
  if (!plat::GetCurrentDirectoryA(cwd)) return 0;
  std::vector<std::string> from = Components(cwd);
  std::vector<std::string> to = Components(p);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && SameName(from[common], to[common])) ++common;
  std::string out;
  if (common == from.size()) {
    out = ".";
  } else {
    for (std::size_t i = common; i < from.size(); ++i) out += (out.empty() ? ".." : "\\..");
  }
  for (std::size_t i = common; i < to.size(); ++i) out += "\\" + to[i];
  if (!Fits(out)) return 0;
  CopyToBuffer(path, out);
  return 1;
}

int MakeRelativePathStr(std::string& path) {
  if (!Fits(path)) return 0;
  char buf[kBuf];
  CopyToBuffer(buf, path);
  int r = MakeRelativePath(buf);
  path = buf;
  return r;
}

void StripDirectory(char* path) {
  std::string p = path;
  std::size_t start = NameStart(p);
  if (start > 0) std::memmove(path, path + start, p.size() - start + 1);
}

namespace {

// The name with its extension replaced or removed; without an extension (a dot in a folder name
// does not count) the plain name, so a stage named "b" is looked for as "b_NNN".
std::string WithExtension(const std::string& s, const char* ext, bool& hadExtension) {
  std::size_t dot = ExtensionDot(s);
  hadExtension = dot != std::string::npos;
  if (!hadExtension) return s;
  return ext ? s.substr(0, dot + 1) + ext : s.substr(0, dot);
}

}  // namespace

int ChangeExtension(char* dst, const char* src, const char* ext) {
  bool hadExtension = false;
  std::string out = WithExtension(src, ext, hadExtension);
  if (!Fits(out)) {
    dst[0] = '\0';
    return 0;
  }
  CopyToBuffer(dst, out);
  return hadExtension ? 1 : 0;
}

int StripExtension(char* name) {
  std::string s = name;
  std::size_t dot = ExtensionDot(s);
  if (dot == std::string::npos) return 0;
  name[dot] = '\0';
  return 1;
}

int StripExtensionStr(std::string& name) {
  if (!Fits(name)) return 0;
  char buf[kBuf];
  CopyToBuffer(buf, name);
  if (!StripExtension(buf)) return 0;
  name = buf;
  return 1;
}

int GetExtension(char* dst, const char* name) {
  std::string s = name;
  std::size_t dot = ExtensionDot(s);
  if (dot == std::string::npos) return 0;
  std::string out = s.substr(dot + 1);
  if (!Fits(out)) {
    dst[0] = '\0';
    return 0;
  }
  CopyToBuffer(dst, out);
  return 1;
}

int MakeNumberedName(char* dst, const char* name, int number) {
  std::string s = name;
  std::size_t dot = ExtensionDot(s);
  if (dot == std::string::npos) return 0;
  // The extension is kept to 31 bytes, the size the numbered name has room for, and to whole
  // characters.
  std::string ext = s.substr(dot + 1);
  ext.resize(plat::Cp932CutLength(ext, 31));
  char num[32];
  std::snprintf(num, sizeof(num), " (%d).", number);
  std::string out = s.substr(0, dot) + num + ext;
  if (!Fits(out)) {
    dst[0] = '\0';
    return 0;
  }
  CopyToBuffer(dst, out);
  return 1;
}

int FindNumberedFile(char* dst, const char* name, const char* ext) {
  bool hadExtension = false;
  const std::string base = WithExtension(name, ext, hadExtension);
  // Every candidate is as long as the base and its "_NNN": one that does not fit is no file the
  // program can name.
  if (!Fits(base + "_000")) return 0;
  for (int n = 999; n >= 0; --n) {
    char number[40];  // room for any int, as the compiler counts
    std::snprintf(number, sizeof(number), "_%d%d%d", n / 100, n / 10 % 10, n % 10);
    const std::string candidate = base + number;
    if (plat::FileExists(candidate)) {
      CopyToBuffer(dst, candidate);
      return 1;
    }
  }
  return 0;
}

int FindNumberedFileStr(std::string& out, const std::string& name, const char* ext) {
  if (!Fits(name)) return 0;
  char in[kBuf];
  char found[kBuf];
  CopyToBuffer(in, name);
  if (!FindNumberedFile(found, in, ext)) return 0;
  out = found;
  return 1;
}

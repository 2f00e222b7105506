#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/cp932.h"

namespace plat {

namespace {

// Backslashes become slashes, except a 0x5C that is the trail byte of a double-byte character.
std::string ToSlashes(const std::string& p) {
  std::string out;
  out.reserve(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsCp932Lead(c) && i + 1 < p.size()) {
      out.push_back(p[i]);
      out.push_back(p[++i]);
      continue;
    }
    out.push_back(c == '\\' ? '/' : p[i]);
  }
  return out;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ResolvePath(const std::string& programPath) {
  std::string p = ToSlashes(programPath);
  if (Exists(p)) return p;
  std::string u = Cp932ToUtf8(p);
  if (Exists(u)) return u;
  return u;
}

std::FILE* OpenFile(const std::string& programPath, const char* mode) {
  return std::fopen(ResolvePath(programPath).c_str(), mode);
}

bool FileExists(const std::string& programPath) { return Exists(ResolvePath(programPath)); }

bool ReadWholeFile(const std::string& programPath, std::string& out) {
  std::FILE* f = OpenFile(programPath, "rb");
  if (!f) return false;
  out.clear();
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteWholeFileAtomic(const std::string& programPath, const std::string& bytes) {
  std::string target = ResolvePath(programPath);
  std::string tmp = target + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace plat

#include "platform/disk_names.h"

#include "platform/cp932.h"

namespace plat {

namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8CharLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Whole CP932 characters, every one with a Unicode form, and (when backslashes separate nothing)
// no backslash of its own: a name written on a CP932 disk, found by its bytes as they are.
bool IsPlainCp932(std::string_view s, bool carryBackslash) {
  std::string utf8;
  if (!Cp932ToUtf8Strict(s, utf8)) return false;
  if (!carryBackslash) return true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsCp932Lead(c) && i + 1 < s.size() && IsCp932Trail(static_cast<unsigned char>(s[i + 1])))
      ++i;
    else if (c == '\\')
      return false;
  }
  return true;
}

// The CP932 form of one UTF-8 character, when it has one that turns back into the same character
// (code page 932 maps several characters to one code, and "¥" to the backslash).
bool Cp932FormOf(std::string_view utf8Char, std::string& out) {
  std::string back;
  return Utf8ToCp932Strict(utf8Char, out) && Cp932ToUtf8Strict(out, back) && back == utf8Char;
}

std::string ProgramText(std::string_view text, bool carryBackslash) {
  const bool backslash = carryBackslash && text.find('\\') != std::string_view::npos;
  if (!backslash && IsAscii(text)) return std::string(text);
  const bool utf8 = IsUtf8(text);
  if (!utf8 && IsPlainCp932(text, carryBackslash)) return std::string(text);
  std::string out;
  if (utf8 && !backslash && Cp932FormOf(text, out)) return out;  // the common case, in one go
  out.clear();
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\\' && carryBackslash)
        AppendCarriedByte(out, c);
      else
        out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t n = Utf8CharLength(text, i);
    std::string cp932;
    if (n > 0 && Cp932FormOf(text.substr(i, n), cp932)) {
      out += cp932;
    } else {
      if (n == 0) n = 1;
      for (std::size_t k = 0; k < n; ++k) AppendCarriedByte(out, static_cast<unsigned char>(text[i + k]));
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string ProgramNameFromDisk(std::string_view diskName) { return ProgramText(diskName, true); }

std::string ProgramPathFromDisk(std::string_view diskPath, char separator) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = diskPath.find('/', start);
    out += ProgramNameFromDisk(diskPath.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) break;
    out.push_back(separator);
    start = slash + 1;
  }
  return out;
}

std::string ProgramPathFromTyped(std::string_view text) { return ProgramText(text, false); }

namespace {

// Calls found(position, byte) for each carried byte, walking the text character by character.
template <typename Found>
void ForEachCarriedByte(std::string_view text, Found found) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = static_cast<unsigned char>(text[i + 1]);
    if (!IsCp932Lead(c) || !IsCp932Trail(next)) continue;
    const int carried = CarriedByte(c, next);
    if (carried >= 0 && !found(i, static_cast<unsigned char>(carried))) return;
    ++i;
  }
}

}  // namespace

bool CarriesBytes(std::string_view programName) {
  bool carries = false;
  ForEachCarriedByte(programName, [&](std::size_t, unsigned char) { return !(carries = true); });
  return carries;
}

std::string DiskNameFromProgram(std::string_view programName) {
  if (IsAscii(programName)) return std::string(programName);
  std::string out;
  std::size_t run = 0;  // start of the text not yet converted
  ForEachCarriedByte(programName, [&](std::size_t at, unsigned char byte) {
    out += Cp932ToUtf8(programName.substr(run, at - run));
    out.push_back(static_cast<char>(byte));
    run = at + 2;
    return true;
  });
  out += Cp932ToUtf8(programName.substr(run));
  return out;
}

std::pair<std::string, std::string> SplitLast(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace plat

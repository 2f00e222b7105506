#include "shell/str_helpers.h"

#include <cstring>

namespace {
constexpr std::size_t kSyncBuffer = 5120;
}

std::int32_t StrSyncLen(std::string& text) {
  std::size_t n = std::strlen(text.c_str());
  if (n > kSyncBuffer - 1) n = kSyncBuffer - 1;  // the text passes through a 5120-byte buffer
  text.resize(n);
  return static_cast<std::int32_t>(n);
}

std::string StrMid(const std::string& text, int start, int length) {
  // A count of -1 asks for the rest of the text, wherever it starts.
  const bool rest = length == -1;
  if (start < 0) {
    if (!rest) length += start;
    start = 0;
  }
  if (static_cast<std::size_t>(start) >= text.size()) return std::string();
  if (rest) return text.substr(static_cast<std::size_t>(start));
  if (length <= 0) return std::string();
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

void StrAppendBuf(std::string& text, std::size_t position, const char* bytes, std::size_t length) {
  text.insert(position, bytes, length);
}

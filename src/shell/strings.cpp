/*
 * Formats text through a bounded buffer and steps through CP932 text by character.
 */
#include "shell/strings.h"

#include <cstdarg>

#include "platform/cp932.h"

void StrFormat(std::string& out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  out = FormatBounded(5120, format, ap);
  va_end(ap);
}

void AppendFormat(std::string& out, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  out += FormatBounded(5120, format, ap);
  va_end(ap);
}

bool IsDoubleByteChar(const char* p) {
  // Reading p[1] stays inside the string: p[0] is not NUL, so at least the terminator follows.
  return p && p[0] && plat::IsCp932Lead(static_cast<unsigned char>(p[0])) &&
         plat::IsCp932Trail(static_cast<unsigned char>(p[1]));
}

// A lead byte without its trail byte counts as one character; null text gives 0.
int GetCharCount(const char* text) {
  int n = 0;
  for (const char* p = text; p && *p;) {
    if (IsDoubleByteChar(p)) {
      p += 2;
      ++n;
    } else {
      if (*p != '\n') ++n;
      ++p;
    }
  }
  return n;
}

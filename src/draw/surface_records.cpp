/*
 * Fills fixed-size name fields, a null source giving an empty name.
 */
#include "draw/surface_records.h"

#include <cstring>

#include "platform/cp932.h"

void DDCopyName(char (&dst)[260], const char* src) {
  if (!src) {
    dst[0] = '\0';
    return;
  }
  std::size_t n = std::strlen(src);
  // 259 bytes plus the terminator still fit uncut.
  if (n > sizeof dst - 1) n = plat::Cp932CutLength(src, sizeof dst - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

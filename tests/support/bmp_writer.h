// A 24-bit bottom-up bitmap file whose pixel (x, y) has the colour 0xRRGGBB that fn gives.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "support/byte_builder.h"

inline std::string Bmp24File(int w, int h, const std::function<std::uint32_t(int, int)>& fn) {
  const int stride = (w * 3 + 3) & ~3;
  const auto size = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  b.U8('B').U8('M').U32(54 + size).U32(0).U32(54);
  b.U32(40).I32(w).I32(h).I16(1).I16(24).U32(0).U32(size).I32(2835).I32(2835).U32(0).U32(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = fn(x, y);
      b.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16));
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

// An 8-bit bottom-up bitmap file with a full colour table (entry i is (i, 255 - i, 7i mod 256)) whose
// pixel (x, y) has the index that fn gives.
inline std::string Bmp8File(int w, int h, const std::function<int(int, int)>& fn) {
  const int stride = (w + 3) & ~3;
  const auto size = static_cast<std::uint32_t>(stride * h);
  ByteBuilder b;
  b.U8('B').U8('M').U32(54 + 1024 + size).U32(0).U32(54 + 1024);
  b.U32(40).I32(w).I32(h).I16(1).I16(8).U32(0).U32(size).I32(2835).I32(2835).U32(256).U32(0);
  for (int i = 0; i < 256; ++i)
    b.U8(static_cast<std::uint8_t>(7 * i))
        .U8(static_cast<std::uint8_t>(255 - i))
        .U8(static_cast<std::uint8_t>(i))
        .U8(0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < stride; ++x) b.U8(static_cast<std::uint8_t>(x < w ? fn(x, y) : 0));
  return b.bytes;
}

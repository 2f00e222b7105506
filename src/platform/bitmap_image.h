// Picture files decoded into memory: our own BMP reader (1, 4, 8, 16, 24 and 32 bits, bottom-up
// and top-down rows, colour table kept), and PNG and JPEG through libpng and libjpeg for the
// texture loader. Every size and offset in a file is checked against the bytes there are.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/raster_surface.h"

namespace plat {

struct BitmapImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;                      // of the file: 1, 4, 8, 16, 24, 32 (PNG/JPEG: 24 or 32)
  std::vector<PALETTEENTRY> colorTable;  // the file's colour table (up to 256 entries; flags 0)
  std::vector<std::uint8_t> indices;     // bitCount <= 8: one palette index per pixel, top row first
  std::vector<std::uint32_t> argb;       // every pixel as 0xAARRGGBB, top row first; indices past
                                         // the colour table are black
  bool IsIndexed() const { return bitCount <= 8; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

enum class PictureKinds { BmpOnly, BmpPngJpeg };

// Reads a picture through the path resolver. False when it cannot be read or decoded.
bool LoadPictureFile(const std::string& programPath, BitmapImage& out, PictureKinds kinds = PictureKinds::BmpOnly);
bool DecodePicture(const std::uint8_t* data, std::size_t size, BitmapImage& out, PictureKinds kinds);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, BitmapImage& out);
bool DecodePng(const std::uint8_t* data, std::size_t size, BitmapImage& out);
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, BitmapImage& out);

// Writes 0x??RRGGBB pixels as an opaque 24-bit PNG file at a disk path.
bool WritePngFile(const std::string& diskPath, const std::uint32_t* pixels, int width, int height);

}  // namespace plat

// Picture files: our own BMP reader (1, 4, 8, 16, 24 and 32 bits, bottom-up and top-down rows,
// colour table kept), and PNG and JPEG through libpng and libjpeg for the texture loader. Every
// size and offset in a file is checked against the bytes there are.
//
// A picture is read in two steps: its header (size, bit count, colour table) and then its rows, one
// at a time, each handed to the caller as it is decoded. A surface is filled straight from the
// rows, so a small file that stands for a huge picture is never held whole beside its surface.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster_surface.h"

namespace plat {

enum class PictureKinds { BmpOnly, BmpPngJpeg };

// The most scans a JPEG may start before it is given up as damaged. Encoders write a progressive
// picture in about ten scans (libjpeg's own progression: 10 for colour, 6 for grey; others fewer),
// so 100 is ten times what pictures have. The limit bounds the time a picture holds the game: each
// scan, however few bytes it holds, may cost the decoder a pass over the whole picture, about a
// tenth of a second on the largest picture the reader takes (64 megapixels), so 100 scans cost what
// decoding such a picture costs anyway, some seconds, where thousands would cost minutes.
constexpr int kMaxJpegScans = 100;

struct PictureHeader {
  int width = 0;
  int height = 0;
  int bitCount = 0;                      // of the file: 1, 4, 8, 16, 24, 32 (PNG/JPEG: 24 or 32)
  std::vector<PALETTEENTRY> colorTable;  // the file's colour table (up to 256 entries; flags 0)
  bool IsIndexed() const { return bitCount <= 8; }
};

// One decoded row, top row first: y, every pixel as 0xAARRGGBB (indices past the colour table are
// black) and, for palette pictures, one palette index per pixel (otherwise null). The sink returns
// false to stop reading.
using PictureRowSink = std::function<bool(int y, const std::uint32_t* argb, const std::uint8_t* indices)>;

class PictureReader {
 public:
  PictureReader();
  ~PictureReader();
  PictureReader(const PictureReader&) = delete;
  PictureReader& operator=(const PictureReader&) = delete;

  // Opens a picture through the path resolver and reads its header. False when it cannot be read or
  // is not a picture of the kinds asked for.
  bool Open(const std::string& programPath, PictureKinds kinds = PictureKinds::BmpOnly);
  // The same for a picture in memory (the bytes must outlive the reader).
  bool OpenMemory(const std::uint8_t* data, std::size_t size, PictureKinds kinds);
  const PictureHeader& Header() const { return m_header; }
  // Decodes the rows in order and hands each to the sink; once per opened picture. False when the
  // picture is damaged before the sink stopped (rows before the damage have been handed over), or
  // when it needs more memory to decode than the surfaces leave (MemoryRefused then says so).
  bool ReadRows(const PictureRowSink& sink);
  // Whether the last ReadRows failed for want of surface memory: an interlaced PNG, whose rows are
  // whole only after its last pass, or a progressive JPEG, which keeps its coefficients until its
  // last scan.
  bool MemoryRefused() const { return m_memoryRefused; }
  // Whether the last ReadRows gave a JPEG up for starting more than kMaxJpegScans scans.
  bool TooManyScans() const { return m_tooManyScans; }

  class Decoder;

 private:
  enum class Format { Bmp, Png, Jpeg };
  bool OpenStream(std::FILE* file, PictureKinds kinds);
  bool OpenAs(Format format);
  void Close();

  std::FILE* m_file = nullptr;
  std::unique_ptr<Decoder> m_decoder;
  PictureHeader m_header;
  bool m_memoryRefused = false;
  bool m_tooManyScans = false;
};

// A whole picture in memory, for tools and tests that look at small pictures.
struct BitmapImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;                      // as in PictureHeader
  std::vector<PALETTEENTRY> colorTable;  // the file's colour table (up to 256 entries; flags 0)
  std::vector<std::uint8_t> indices;     // bitCount <= 8: one palette index per pixel, top row first
  std::vector<std::uint32_t> argb;       // every pixel as 0xAARRGGBB, top row first
  bool IsIndexed() const { return bitCount <= 8; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a whole picture through the path resolver. False when it cannot be read or decoded.
bool LoadPictureFile(const std::string& programPath, BitmapImage& out, PictureKinds kinds = PictureKinds::BmpOnly);
bool DecodePicture(const std::uint8_t* data, std::size_t size, BitmapImage& out, PictureKinds kinds);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, BitmapImage& out);

// Writes 0x??RRGGBB pixels as an opaque 24-bit PNG file at a disk path.
bool WritePngFile(const std::string& diskPath, const std::uint32_t* pixels, int width, int height);

}  // namespace plat

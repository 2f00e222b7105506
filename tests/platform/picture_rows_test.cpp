// Pictures read as a header and then row by row, and the memory surfaces hold: the rows come top
// first whatever the file's order, a reader reads no further than its caller asks, and a picture
// that cannot be handed over a row at a time (an interlaced PNG, a progressive JPEG) is decoded only
// within the surface memory that is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bitmap_image.h"
#include "platform/raster_device.h"
#include "platform/surface_memory.h"
#include "support/byte_builder.h"
#include "support/picture_writers.h"
#include "support/temp_dir.h"

namespace picture_rows_test {

// The colour of pixel (x, y) of the pictures below: every pixel its own.
std::uint32_t Pattern(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 0x010203 + y * 0x302010); }

// A 24-bit BMP of the pattern, rows stored bottom-up or top-down.
std::string Bmp24(int w, int h, bool topDown) {
  const int stride = (w * 3 + 3) / 4 * 4;
  ByteBuilder b;
  b.U8('B').U8('M').U32(static_cast<std::uint32_t>(54 + stride * h)).U32(0).U32(54);
  b.U32(40).I32(w).I32(topDown ? -h : h).I16(1).I16(24).U32(0).U32(0).I32(0).I32(0).U32(0).U32(0);
  for (int r = 0; r < h; ++r) {
    const int y = topDown ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = Pattern(x, y);
      b.U8(static_cast<std::uint8_t>(c)).U8(static_cast<std::uint8_t>(c >> 8)).U8(static_cast<std::uint8_t>(c >> 16));
    }
    for (int x = w * 3; x < stride; ++x) b.U8(0);
  }
  return b.bytes;
}

// A PNG of the pattern written with libpng, interlaced or not, into a file of the folder.
void WritePng(const std::string& path, int w, int h, bool interlaced) {
  ASSERT_TRUE(WriteRgbPng(path, w, h, interlaced, Pattern));
}

// Every row the reader hands over, with the order they came in.
struct Rows {
  std::vector<int> order;
  std::vector<std::uint32_t> pixels;  // row after row
};

bool ReadAll(plat::PictureReader& reader, Rows& out) {
  const int w = reader.Header().width;
  return reader.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t*) {
    out.order.push_back(y);
    out.pixels.insert(out.pixels.end(), argb, argb + w);
    return true;
  });
}

// Whether the rows show the pattern of a w x h picture, naming the first pixel that does not.
::testing::AssertionResult ShowsThePattern(const Rows& rows, int w, int h) {
  std::vector<int> order;
  for (int y = 0; y < h; ++y) order.push_back(y);
  if (rows.order != order) return ::testing::AssertionFailure() << "the rows did not come top first, one each";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rows.pixels[static_cast<std::size_t>(y * w + x)] != Pattern(x, y))
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << rows.pixels[static_cast<std::size_t>(y * w + x)]
               << ", not " << Pattern(x, y);
  return ::testing::AssertionSuccess();
}

class PictureRows : public ::testing::Test {
 protected:
  void TearDown() override { plat::GetRasterDevice().caps = plat::RasterCaps{}; }
  // Leaves that many bytes of the device's surface memory free.
  static void LeaveFree(std::uint64_t bytes) {
    plat::GetRasterDevice().caps.nSurfaceMemory = plat::SurfaceBytesInUse() + bytes;
  }
  TempDir dir;
};

TEST_F(PictureRows, TheHeaderFirstThenTheRowsTopFirst) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "a top-down BMP" : "a bottom-up BMP");
    dir.Write("p.bmp", Bmp24(5, 3, topDown));
    plat::PictureReader reader;
    ASSERT_TRUE(reader.Open("p.bmp"));
    EXPECT_EQ(reader.Header().width, 5);
    EXPECT_EQ(reader.Header().height, 3);
    EXPECT_EQ(reader.Header().bitCount, 24);
    Rows rows;
    ASSERT_TRUE(ReadAll(reader, rows));
    EXPECT_TRUE(ShowsThePattern(rows, 5, 3));
  }
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "an interlaced PNG" : "a PNG");
    WritePng(dir.Path() + "/p.png", 9, 7, interlaced);
    plat::PictureReader reader;
    EXPECT_FALSE(reader.Open("p.png"));  // BMP only unless the texture loader asks
    ASSERT_TRUE(reader.Open("p.png", plat::PictureKinds::BmpPngJpeg));
    EXPECT_EQ(reader.Header().width, 9);
    EXPECT_EQ(reader.Header().height, 7);
    Rows rows;
    ASSERT_TRUE(ReadAll(reader, rows));
    EXPECT_TRUE(ShowsThePattern(rows, 9, 7));
  }
}

TEST_F(PictureRows, AReaderReadsNoFurtherThanItsCallerAsks) {
  dir.Write("p.bmp", Bmp24(4, 4, false));
  plat::PictureReader reader;
  ASSERT_TRUE(reader.Open("p.bmp"));
  int calls = 0;
  EXPECT_TRUE(reader.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t*) {
    ++calls;
    EXPECT_EQ(y, 0);
    EXPECT_EQ(argb[3], Pattern(3, 0));
    return false;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(reader.ReadRows([](int, const std::uint32_t*, const std::uint8_t*) { return true; }))
      << "the rows are read once";
  // Pixel data cut short: the header reads, the rows do not.
  const std::string whole = Bmp24(4, 4, false);
  dir.Write("cut.bmp", whole.substr(0, whole.size() - 1));
  EXPECT_FALSE(reader.Open("cut.bmp"));
}

TEST_F(PictureRows, AnInterlacedPngIsDecodedOnlyWithinTheSurfaceMemoryLeft) {
  // Its rows are whole only after the last pass: the picture is held once, as 32-bit pixels.
  WritePng(dir.Path() + "/i.png", 64, 32, true);
  const std::uint64_t whole = 64 * 32 * 4;
  for (const auto& [free, decodes] : {std::pair{whole - 1, false}, std::pair{whole, true}}) {
    SCOPED_TRACE(::testing::Message() << free << " bytes left");
    plat::PictureReader reader;
    ASSERT_TRUE(reader.Open("i.png", plat::PictureKinds::BmpPngJpeg));
    LeaveFree(free);
    Rows rows;
    EXPECT_EQ(ReadAll(reader, rows), decodes);
    EXPECT_EQ(reader.MemoryRefused(), !decodes) << "whether memory, not damage, stopped it";
    if (decodes) {
      EXPECT_TRUE(ShowsThePattern(rows, 64, 32));
    }
    plat::GetRasterDevice().caps = plat::RasterCaps{};
  }
  // Cut short, it is damaged, however much memory there is.
  const std::string file = dir.Read("i.png");
  dir.Write("cut.png", file.substr(0, file.size() / 2));
  {
    plat::PictureReader reader;
    ASSERT_TRUE(reader.Open("cut.png", plat::PictureKinds::BmpPngJpeg));
    Rows rows;
    EXPECT_FALSE(ReadAll(reader, rows));
    EXPECT_FALSE(reader.MemoryRefused());
  }
  // A plain PNG needs no such copy: it decodes with nothing left.
  WritePng(dir.Path() + "/p.png", 64, 32, false);
  plat::PictureReader reader;
  ASSERT_TRUE(reader.Open("p.png", plat::PictureKinds::BmpPngJpeg));
  LeaveFree(0);
  Rows rows;
  ASSERT_TRUE(ReadAll(reader, rows));
  EXPECT_TRUE(ShowsThePattern(rows, 64, 32));
}

TEST_F(PictureRows, AProgressiveJpegIsDecodedOnlyWithinTheSurfaceMemoryLeft) {
  // A progressive JPEG keeps every coefficient until its last scan: 4096 x 4096 grey pixels take
  // 32 MB of them, beyond what any plain picture needs.
  constexpr int kSide = 4096;
  const std::vector<unsigned char> jpeg = EncodeFlatJpeg(kSide, kSide, true, 200, true);
  for (const auto& [free, decodes] : {std::pair{std::uint64_t{0}, false}, std::pair{std::uint64_t{64} << 20, true}}) {
    SCOPED_TRACE(::testing::Message() << free << " bytes left");
    plat::PictureReader reader;
    ASSERT_TRUE(reader.OpenMemory(jpeg.data(), jpeg.size(), plat::PictureKinds::BmpPngJpeg));
    EXPECT_EQ(reader.Header().width, kSide);
    LeaveFree(free);
    int rowsRead = 0;
    std::uint32_t sample = 0;
    EXPECT_EQ(reader.ReadRows([&](int y, const std::uint32_t* argb, const std::uint8_t*) {
      if (y == kSide / 2) sample = argb[kSide / 2];
      ++rowsRead;
      return true;
    }),
              decodes);
    EXPECT_EQ(reader.MemoryRefused(), free == 0) << "whether memory, not damage, stopped it";
    if (decodes) {
      EXPECT_EQ(rowsRead, kSide);
      EXPECT_NEAR(static_cast<int>(sample & 0xFF), 200, 2);
    }
    plat::GetRasterDevice().caps = plat::RasterCaps{};
  }
}

TEST(SurfaceBytes, BuffersCountWhileTheyHoldTheirPixels) {
  const std::uint64_t before = plat::SurfaceBytesInUse();
  {
    plat::RasterSurface a(100, 10, plat::RasterFormat::A8R8G8B8);  // 4 bytes a pixel
    EXPECT_EQ(plat::SurfaceBytesInUse() - before, 4000u);
    plat::RasterSurface copy = a;
    EXPECT_EQ(plat::SurfaceBytesInUse() - before, 8000u);
    plat::RasterSurface moved = std::move(copy);
    EXPECT_EQ(plat::SurfaceBytesInUse() - before, 8000u);
    moved.Reset(10, 10, plat::RasterFormat::R5G6B5);  // 2 bytes a pixel
    EXPECT_EQ(plat::SurfaceBytesInUse() - before, 4200u);
    copy = moved;
    EXPECT_EQ(plat::SurfaceBytesInUse() - before, 4400u);
  }
  EXPECT_EQ(plat::SurfaceBytesInUse(), before);
}

TEST(SurfaceBytes, NoBufferIsMadePastTheDevicesMemory) {
  plat::GetRasterDevice().caps.nSurfaceMemory = plat::SurfaceBytesInUse() + 3000;
  auto a = plat::MakeRasterSurface(500, 3, plat::RasterFormat::A1R5G5B5);  // 3000 bytes: all that is left
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width(), 500);
  EXPECT_EQ(plat::MakeRasterSurface(1, 1, plat::RasterFormat::P8), nullptr);
  a.reset();
  EXPECT_NE(plat::MakeRasterSurface(1, 1, plat::RasterFormat::P8), nullptr);
  plat::GetRasterDevice().caps = plat::RasterCaps{};
}

}  // namespace picture_rows_test

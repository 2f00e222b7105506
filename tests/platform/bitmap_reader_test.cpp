/*
 * Checks picture decoding and frame output by building small inputs in memory and comparing exact
 * pixels. BMP bytes assembled by hand go straight to the decoder, while PNG and JPEG data take the
 * general loading path, which must be told to accept those kinds. The frame tests run the other
 * way: a raster surface is presented, written as PNG and read back through the same loader, or a
 * frame passes through a mailbox to a window. Presenters and the frame count are shared by the
 * whole process, so the PNG presenter test clears the list and counts from the current number.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "platform/bitmap_image.h"
#include "platform/frame_presenter.h"
#include "support/byte_builder.h"
#include "support/picture_writers.h"
#include "support/temp_dir.h"

using plat::BitmapImage;

namespace {

// A BMP with a 40-byte header; `table` colour entries (blue, green, red, 0) and raw row bytes.
std::string Bmp(int w, int h, int bits, const std::vector<std::uint32_t>& table, const std::vector<std::string>& rows,
                std::uint32_t compression = 0, const std::vector<std::uint32_t>& masks = {}) {
  // Rows are joined exactly as given: the caller pads each to a multiple of four bytes and, for a
  // positive height, lists the bottom row first.
  std::string pixels;
  for (const auto& r : rows) pixels += r;
  // Pixels start after both headers, the masks and the colour table: two table entries and no
  // masks give 14 + 40 + 8 = 62.
  const std::uint32_t off = 14 + 40 + static_cast<std::uint32_t>(masks.size() * 4 + table.size() * 4);
  ByteBuilder b;
  b.U8('B').U8('M').U32(off + static_cast<std::uint32_t>(pixels.size())).U32(0).U32(off);
  b.U32(40)
      .I32(w)
      .I32(h)
      .I16(1)
      .I16(static_cast<std::int16_t>(bits))
      .U32(compression)
      .U32(0)
      .I32(0)
      .I32(0)
      .U32(static_cast<std::uint32_t>(table.size()))
      .U32(0);
  for (auto m : masks) b.U32(m);
  for (auto c : table) b.U32(c);
  b.Bytes(pixels);
  return b.bytes;
}

// Passes the exact byte count, so a shortened string exercises the decoder's length checks.
bool Decode(const std::string& s, BitmapImage& img) {
  return plat::DecodeBmp(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), img);
}

}  // namespace

TEST(BmpReader, EveryDepthAndRowOrder) {
  BitmapImage img;
  // 1 bit, 3 × 2, bottom-up: the last stored row is the top one.
  ASSERT_TRUE(
      Decode(Bmp(3, 2, 1, {0x000000, 0xFF8040}, {std::string("\x40\0\0\0", 4), std::string("\xA0\0\0\0", 4)}), img));
  EXPECT_EQ(img.bitCount, 1);
  // 0xA0 begins with the bits 101 and gives the top row; 0x40 begins with 010 and gives the row
  // below.
  EXPECT_EQ(img.indices, (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(img.At(0, 0), 0xFFFF8040u);
  // 4 bit.
  ASSERT_TRUE(Decode(Bmp(3, 1, 4, {0, 0, 0x123456}, {std::string("\x20\x20\0\0", 4)}), img));
  // The high half of each byte comes first, so 0x20 0x20 reads 2, 0, 2 and the fourth half is
  // padding.
  EXPECT_EQ(img.indices, (std::vector<std::uint8_t>{2, 0, 2}));
  EXPECT_EQ(img.At(2, 0), 0xFF123456u);
  // 8 bit top-down (negative height), and an index past the table is black.
  {
    ByteBuilder b;
    // The file-size field stays 0 here, and the picture must decode all the same.
    b.U8('B').U8('M').U32(0).U32(0).U32(14 + 40 + 4);
    b.U32(40).I32(2).I32(-2).I16(1).I16(8).U32(0).U32(0).I32(0).I32(0).U32(1).U32(0).U32(0x00ABCDEF);
    b.Bytes(std::string("\0\x05\0\0\x05\0\0\0", 8));
    ASSERT_TRUE(Decode(b.bytes, img));
    EXPECT_EQ(img.At(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(img.At(1, 0), 0xFF000000u);
    EXPECT_EQ(img.At(0, 1), 0xFF000000u);
    // The index keeps its stored value even though the table has no colour for it.
    EXPECT_EQ(img.indices[2], 5);
  }
  // 16 bit: 555 by default, 565 with bit fields.
  ASSERT_TRUE(Decode(Bmp(1, 1, 16, {}, {std::string("\x1F\x7C\0\0", 4)}), img));
  // 0x7C1F sets all five red and all five blue bits, and each full field must widen to 255.
  EXPECT_EQ(img.At(0, 0), 0xFFFF00FFu);
  ASSERT_TRUE(Decode(Bmp(1, 1, 16, {}, {std::string("\xE0\x07\0\0", 4)}, 3, {0xF800, 0x07E0, 0x001F}), img));
  // Read as 555, 0x07E0 would spill its top bit into red; pure green shows that the masks were
  // used.
  EXPECT_EQ(img.At(0, 0), 0xFF00FF00u);
  // 24 and 32 bit.
  ASSERT_TRUE(Decode(Bmp(1, 1, 24, {}, {std::string("\x01\x02\x03\0", 4)}), img));
  EXPECT_EQ(img.At(0, 0), 0xFF030201u);
  ASSERT_TRUE(Decode(Bmp(1, 1, 32, {}, {std::string("\x01\x02\x03\x00", 4)}), img));
  // The fourth byte is 0, yet the pixel comes out opaque.
  EXPECT_EQ(img.At(0, 0), 0xFF030201u);
}

TEST(BmpReader, DamagedFilesAreRefused) {
  BitmapImage img;
  const std::string good = Bmp(4, 4, 24, {}, std::vector<std::string>(4, std::string(12, '\x10')));
  ASSERT_TRUE(Decode(good, img));
  EXPECT_FALSE(Decode(good.substr(0, good.size() - 1), img));  // pixel data cut short
  // Thirty bytes end inside the 40-byte information header.
  EXPECT_FALSE(Decode(good.substr(0, 30), img));
  std::string bad = good;
  bad[0] = 'X';
  EXPECT_FALSE(Decode(bad, img));
  EXPECT_FALSE(Decode(Bmp(0, 4, 24, {}, {}), img));
  // The claimed size needs 30,000,000,000 bytes of pixels, more than 32 bits can count.
  EXPECT_FALSE(Decode(Bmp(100000, 100000, 24, {}, {}), img));
  EXPECT_FALSE(Decode(Bmp(1, 1, 8, {0}, {std::string(4, '\0')}, 1), img));  // run-length coded
}

TEST(PictureFiles, PngWrittenAndReadBack) {
  TempDir dir;
  const std::uint32_t px[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0};
  ASSERT_TRUE(plat::WritePngFile(dir.Path() + "/t.png", px, 3, 2));
  BitmapImage img;
  EXPECT_FALSE(plat::LoadPictureFile("t.png", img));  // BMP only unless the texture loader asks
  ASSERT_TRUE(plat::LoadPictureFile("t.png", img, plat::PictureKinds::BmpPngJpeg));
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 2);
  // The source values have a zero top byte; the loader returns them with full alpha.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(img.argb[static_cast<std::size_t>(i)], px[i] | 0xFF000000u) << i;
}

TEST(PictureFiles, JpegDecodes) {
  // Encode a flat grey 8 × 8 picture with libjpeg and read it back.
  const std::vector<unsigned char> jpeg = EncodeFlatJpeg(8, 8, false, 128, false);
  BitmapImage img;
  ASSERT_TRUE(plat::DecodePicture(jpeg.data(), jpeg.size(), img, plat::PictureKinds::BmpPngJpeg));
  EXPECT_EQ(img.width, 8);
  // JPEG is lossy, so the grey level may differ by up to 2.
  EXPECT_NEAR(static_cast<int>(img.At(4, 4) & 0xFF), 128, 2);
}

TEST(FramePresenters, PngPresenterWritesTheChosenFrames) {
  TempDir dir;
  plat::RasterSurface back(4, 2, plat::RasterFormat::R5G6B5);
  back.Put(1, 1, 0xF800);
  // Of the next two frames only the second is written.
  const unsigned long long first = plat::PresentedFrameCount() + 1;
  auto png = std::make_shared<plat::PngFramePresenter>(dir.Path(), std::set<unsigned long long>{first + 1});
  plat::ClearFramePresenters();
  plat::AddFramePresenter(png);
  plat::PresentRaster(back, nullptr);
  plat::PresentRaster(back, nullptr);
  // The local shared pointer keeps the presenter alive after the list is cleared, so its record
  // can still be read.
  plat::ClearFramePresenters();
  ASSERT_EQ(png->Written().size(), 1u);
  BitmapImage img;
  ASSERT_TRUE(
      plat::LoadPictureFile(png->Written()[0].substr(dir.Path().size() + 1), img, plat::PictureKinds::BmpPngJpeg));
  EXPECT_EQ(img.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(img.At(0, 0), 0xFF000000u);
}

TEST(FramePresenters, MailboxHandsOverOnlyNewFrames) {
  plat::FrameMailbox box;
  plat::Frame f;
  EXPECT_FALSE(box.TakeNewest(f));
  EXPECT_FALSE(box.Last(f));
  plat::Frame in{2, 1, {1, 2}, 7};
  box.Put(in);
  in.number = 8;
  box.Put(in);
  ASSERT_TRUE(box.TakeNewest(f));
  // Frame 8 replaced frame 7 before anyone took it, so the older one is never handed over.
  EXPECT_EQ(f.number, 8u);
  EXPECT_FALSE(box.TakeNewest(f));
  ASSERT_TRUE(box.Last(f));  // shown again on expose
  EXPECT_EQ(f.pixels, (std::vector<std::uint32_t>{1, 2}));
}

TEST(FramePresenters, WindowPresenterShowsFramesUnderTheDummyDriver) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("t", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr);
  {
    // The inner scope destroys the presenter before the window it draws to.
    plat::SdlWindowPresenter presenter(w, false);
    plat::Frame f{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, 1};
    presenter.Present(f);
    // The frame waits in the mailbox and wakes the main thread with an event.
    SDL_PumpEvents();
    EXPECT_EQ(SDL_HasEvent(plat::FrameReadyEventType()), SDL_TRUE);
    presenter.ShowPending();
    presenter.ShowLast();
    plat::Frame last;
    // Showing the frame takes it as pending but leaves it available as the last one.
    ASSERT_TRUE(presenter.Mailbox().Last(last));
    EXPECT_EQ(last.pixels[3], 0xFFFFFFFFu);
  }
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

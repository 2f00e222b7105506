// A JPEG may start at most 100 scans (the README's limit): a progressive picture of the encoder's
// own progression, and one whose last scan repeats up to 100 scans, decode to the same pixels; one
// scan more, and the 5,000 scans of a hostile file, are refused as damaged, the reader saying why.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/bitmap_image.h"
#include "support/picture_writers.h"

namespace jpeg_scans_test {

struct Read {
  bool ok = false, tooManyScans = false, memoryRefused = false;
  std::vector<std::uint32_t> argb;
};

Read ReadAll(const std::vector<unsigned char>& jpeg) {
  Read r;
  plat::PictureReader reader;
  if (!reader.OpenMemory(jpeg.data(), jpeg.size(), plat::PictureKinds::BmpPngJpeg)) return r;
  const std::size_t w = static_cast<std::size_t>(reader.Header().width);
  r.ok = reader.ReadRows([&](int, const std::uint32_t* argb, const std::uint8_t*) {
    r.argb.insert(r.argb.end(), argb, argb + w);
    return true;
  });
  r.tooManyScans = reader.TooManyScans();
  r.memoryRefused = reader.MemoryRefused();
  return r;
}

TEST(JpegScans, UpToOneHundredDecodeAndMoreAreRefusedAsDamaged) {
  for (bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const std::vector<unsigned char> plain = EncodeFlatJpeg(48, 40, grey, 90, true);
    ASSERT_EQ(JpegScanCount(plain), grey ? 6 : 10) << "libjpeg's own progression";
    const Read base = ReadAll(plain);
    ASSERT_TRUE(base.ok);
    EXPECT_FALSE(base.tooManyScans);
    ASSERT_EQ(base.argb.size(), 48u * 40u);

    const std::vector<unsigned char> hundred = WithJpegScans(plain, 100);
    ASSERT_EQ(JpegScanCount(hundred), 100);
    const Read atLimit = ReadAll(hundred);
    EXPECT_TRUE(atLimit.ok) << "100 scans are taken";
    EXPECT_FALSE(atLimit.tooManyScans);
    EXPECT_EQ(atLimit.argb, base.argb) << "a repeated last scan of a flat picture changes nothing";

    for (int scans : {101, 5000}) {
      SCOPED_TRACE(testing::Message() << scans << " scans");
      const std::vector<unsigned char> over = WithJpegScans(plain, scans);
      ASSERT_EQ(JpegScanCount(over), scans);
      const Read refused = ReadAll(over);
      EXPECT_FALSE(refused.ok);
      EXPECT_TRUE(refused.tooManyScans);
      EXPECT_FALSE(refused.memoryRefused) << "damaged, not short of memory";
      plat::BitmapImage img;
      EXPECT_FALSE(plat::DecodePicture(over.data(), over.size(), img, plat::PictureKinds::BmpPngJpeg));
    }
  }
}

}  // namespace jpeg_scans_test

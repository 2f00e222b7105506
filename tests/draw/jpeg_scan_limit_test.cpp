// A picture file that is a JPEG of more than 100 scans is refused as a damaged picture when a
// texture is made of it: the load fails as for any picture that cannot be read, and the report
// says why, once, before the line of the failed load. One of 100 scans loads.
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "support/picture_writers.h"
#include "support/temp_dir.h"

namespace jpeg_scan_limit_test {

class JpegScanLimit : public DrawTest {};

TEST_P(JpegScanLimit, APictureOfTooManyScansIsRefusedWithItsReason) {
  const std::vector<unsigned char> plain = EncodeFlatJpeg(64, 64, false, 90, true);
  auto write = [&](const char* name, int scans) {
    const std::vector<unsigned char> j = WithJpegScans(plain, scans);
    m_dir->Write(name, std::string(j.begin(), j.end()));
  };
  write("fine.bmp", 100);
  write("scans.bmp", 5000);
  DDSURFACEDATA fine{}, refused{};
  EXPECT_EQ(LoadFile(&fine, "fine.bmp"), 0);
  EXPECT_EQ(LoadFile(&refused, "scans.bmp"), LOADIMAGE_ERR);
  const std::string report = ReadReport();
  const std::string why = "「scans.bmp」の読み込みを中止しました！ : JPEG のスキャンが 100 を超えています";
  const std::size_t at = report.find(why);
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_EQ(report.find(why, at + 1), std::string::npos) << "said once";
  EXPECT_NE(report.find("LoadImage Err scans.bmp", at), std::string::npos) << report;
  EXPECT_EQ(report.find("fine.bmp"), std::string::npos) << report;
  DDReleaseSurface(&fine);
  DDReleaseSurface(&refused);
}

// Pictures other than BMP are read only as Direct3D textures.
INSTANTIATE_TEST_SUITE_P(Direct3D, JpegScanLimit, ::testing::Values(kPersonalities[0], kPersonalities[1]),
                         PersonalityName);

}  // namespace jpeg_scan_limit_test

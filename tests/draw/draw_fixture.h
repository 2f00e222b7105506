// Shared set-up of the drawing tests: one test body runs under each of the six personalities, with a
// known palette, magenta as the transparent colour and picture files written into a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "draw/standard_surfaces.h"
#include "support/temp_dir.h"

struct PersonalityCase {
  const char* name;
  int bDirect3D;
  int nBpp;
  int bWindowed;
  plat::RasterPersonality personality;
};

extern const PersonalityCase kPersonalities[6];

// The test palette: entry 0 is magenta (the transparent colour); entry i >= 16 has red and green from
// i % 16 and i / 16 in steps of about 16, blue 0x80; entries 1..15 are greys.
PALETTEENTRY TestPaletteEntry(int i);
std::uint32_t TestColor(int i);  // 0xFFRRGGBB of entry i

// 8-bit BMP with the test palette's table (cut to `tableSize` entries); index at (x, y) from fn.
std::string MakeBmp8(int w, int h, const std::function<int(int, int)>& fn, bool topDown = false, int tableSize = 256);
// 24-bit BMP with colours 0xRRGGBB from fn.
std::string MakeBmp24(int w, int h, const std::function<std::uint32_t(int, int)>& fn, bool topDown = false);

// The 16 × 15 coordinate sheet: pixel (x, y) has palette index 16 + 16y + x, all colours distinct.
int SheetIndex(int x, int y);
constexpr int kSheetW = 16;
constexpr int kSheetH = 15;

class DrawTest : public ::testing::TestWithParam<PersonalityCase> {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool IsD3D() const { return GetParam().bDirect3D != 0; }
  plat::RasterPersonality P() const { return GetParam().personality; }

  // Decoded colour 0xFFRRGGBB of a surface pixel (8-bit through the project palette).
  std::uint32_t ColorAt(DDSURFACEDATA* sd, int x, int y);
  // The sheet coordinate (16 + 16y + x) whose colour the pixel shows, or -1 for none.
  int SheetAt(DDSURFACEDATA* sd, int x, int y);
  // Whether the pixel shows palette colour i (within the depth's precision).
  bool Shows(DDSURFACEDATA* sd, int x, int y, int i);
  int LoadFile(DDSURFACEDATA* sd, const std::string& name, int colorKey = 1, int sysMem = 0, int memType = 0);
  void ClearBack(int index);

  std::unique_ptr<TempDir> m_dir;
  DDSURFACEDATA m_std[STD_SURFACE_COUNT];
  DDSURFACEINFO m_info[STD_SURFACE_COUNT];
};

void PrintTo(const PersonalityCase& c, std::ostream* os);
std::string PersonalityName(const ::testing::TestParamInfo<PersonalityCase>& info);

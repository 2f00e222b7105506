// Renders lines of Japanese text with the game's font rasteriser into a PNG, so a person can look
// at what the player's text looks like.
//   text_png OUT.png [HEIGHT] [FACE] [TEXT...]
// FACE and TEXT are UTF-8 on the command line; without TEXT a fixed Japanese sample is drawn. Each
// line is drawn twice: antialiased (as under Direct3D and in 16/32-bit DirectDraw) and solid (as
// in 8-bit DirectDraw). A second picture, OUT.png with ".frame.png" added, shows the same lines as
// the game draws them: a framed text box of a cached monospaced font on the Direct3D 32-bit back
// buffer.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/raster_quad.h"  // before dd_blit.h, which uses its stage type
#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_surfaces.h"
#include "draw/font.h"
#include "draw/standard_surfaces.h"
#include "platform/bitmap_image.h"
#include "platform/cp932.h"
#include "platform/text_raster.h"

namespace {

bool WriteGreyPng(const char* path, int w, int h, const std::vector<std::uint8_t>& grey) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(grey.data() + static_cast<std::size_t>(y) * w));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// The lines in a framed box of a cached font, drawn on the back buffer as a scene would.
bool WriteFramePng(const std::string& path, int height, const std::string& face,
                   const std::vector<std::string>& lines) {
  static DDSURFACEDATA stdSurfaces[STD_SURFACE_COUNT];
  static DDSURFACEINFO stdInfo[STD_SURFACE_COUNT];
  BuildStdSurfaceInfo(stdInfo);
  for (int i = 0; i < 256; ++i) SrcPalette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  SrcPalette[1] = {24, 32, 96, 0};     // box background
  SrcPalette[2] = {240, 240, 255, 0};  // frame
  if (!DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, stdSurfaces, stdInfo, STD_SURFACE_COUNT, 0)) return false;
  DDSetTransmit(255, 0, 255);
  bool ok = false;
  {
    DDSURFACEDATA frameBg{};
    DDCreateSurface(&frameBg, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
    DDFillSurface(&frameBg, 1);
    Font font;
    // As the game's fonts are set up: every character, half- or full-width, takes one cell.
    font.Create(face.c_str(), 0, height, height, height + 4, 250, &frameBg, 2, 2, nullptr, 1);
    DDFillSurface(&BackBuffer, 0x40);
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    font.DrawBox(&BackBuffer, 10000, 10000, 0, 0, text.c_str(), 8);
    font.Release();
    DDReleaseSurface(&frameBg);
    plat::RasterSurface* back = DDRasterOf(&BackBuffer);
    if (back) {
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(back->Width()) * back->Height());
      plat::ConvertTo32(*back, SrcPalette, pixels.data());
      ok = plat::WritePngFile(path, pixels.data(), back->Width(), back->Height());
    }
  }
  DDRelease();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: text_png OUT.png [HEIGHT] [FACE] [TEXT...]\n");
    return 2;
  }
  int height = argc > 2 ? std::atoi(argv[2]) : 32;
  if (height <= 0) height = 32;
  std::string face = argc > 3 ? plat::Utf8ToCp932(argv[3]) : std::string("ＭＳ ゴシック");
  std::vector<std::string> lines;
  for (int i = 4; i < argc; ++i) lines.push_back(plat::Utf8ToCp932(argv[i]));
  if (lines.empty()) {
    lines.push_back("ステージ１　はじまりの森へようこそ！");
    lines.push_back("ｱｲｳｴｵ ABCxyz 0123456789 「漢字」※→");
  }

  auto smooth = plat::TextFont::Create(face, height, 0, true);
  auto solid = plat::TextFont::Create(face, height, 0, false);
  if (!smooth || !solid) {
    std::fprintf(stderr, "text_png: no font for the face\n");
    return 1;
  }
  const int margin = 8;
  int width = 0;
  for (const std::string& l : lines) width = std::max(width, smooth->MeasureLine(l));
  plat::CoverageBitmap cov;
  cov.Resize(width + 2 * margin, static_cast<int>(lines.size()) * 2 * (height + 4) + 2 * margin);
  int y = margin;
  for (const std::string& l : lines) {
    smooth->DrawLine(l, margin, y, cov);
    y += height + 4;
  }
  for (const std::string& l : lines) {
    solid->DrawLine(l, margin, y, cov);
    y += height + 4;
  }
  int ink = 0;
  for (std::uint8_t v : cov.pixels) ink += v == 255;
  if (ink == 0) {
    std::fprintf(stderr, "text_png: the text drew no pixels\n");
    return 1;
  }
  std::vector<std::uint8_t> grey(cov.pixels.size());
  for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(255 - cov.pixels[i]);
  if (!WriteGreyPng(argv[1], cov.width, cov.height, grey)) {
    std::fprintf(stderr, "text_png: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %d x %d, face %s\n", argv[1], cov.width, cov.height, smooth->FilePath().c_str());
  std::string framePath = std::string(argv[1]) + ".frame.png";
  if (!WriteFramePng(framePath, std::min(height, 32), face, lines)) {
    std::fprintf(stderr, "text_png: cannot draw or write %s\n", framePath.c_str());
    return 1;
  }
  std::printf("%s: 640 x 480\n", framePath.c_str());
  return 0;
}

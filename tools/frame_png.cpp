// Runs the drawing layer for a few frames in one personality and lets the presentation write the
// frames chosen by PLAYER_PNG_FRAMES as PNG files into PLAYER_PNG_DIR, as the end-to-end runner
// does. Usage: frame_png [d3d32|d3d16|d3d16fs|dd8|dd16|dd32]
// Prints the written files and checks one pixel of the last one.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_palette.h"
#include "draw/dd_present.h"
#include "draw/dd_surfaces.h"
#include "platform/bitmap_image.h"
#include "platform/frame_presenter.h"

int main(int argc, char** argv) {
  struct Mode {
    const char* name;
    int d3d, bpp, windowed;
  };
  const Mode modes[] = {{"d3d32", 1, 32, 1}, {"d3d16", 1, 16, 1}, {"d3d16fs", 1, 16, 0},
                        {"dd8", 0, 8, 0},    {"dd16", 0, 16, 1},  {"dd32", 0, 32, 0}};
  const Mode* mode = &modes[0];
  if (argc > 1)
    for (const Mode& m : modes)
      if (std::strcmp(argv[1], m.name) == 0) mode = &m;

  for (int i = 0; i < 256; ++i)
    SrcPalette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), 0};
  SrcPalette[200] = PALETTEENTRY{255, 0, 0, 0};
  if (!DDInit(mode->d3d, nullptr, 640, 480, mode->bpp, 0, mode->windowed, 1, 60, 0, nullptr, nullptr, 0, 0)) {
    std::printf("DDInit failed\n");
    return 1;
  }
  DDSetDisplayPalette(SrcPalette, 0, 256);
  DDSetTransmit(0, 0, 0);
  bBltPresent = 1;
  for (int frame = 1; frame <= 3; ++frame) {
    DDFillSurface(&BackBuffer, 10);
    DDFillRect(&BackBuffer, 100 * frame, 100, 50, 40, 200);  // a red box that moves each frame
    PresentFrame(60, false);
  }
  DDRelease();

  // The presentation wrote the chosen frames; look at the last one written.
  const char* dir = std::getenv("PLAYER_PNG_DIR");
  const std::string folder = dir ? dir : ".";
  for (int frame = 3; frame >= 1; --frame) {
    char name[64];
    std::snprintf(name, sizeof name, "/frame_%06d.png", frame);
    std::FILE* f = std::fopen((folder + name).c_str(), "rb");
    if (!f) continue;
    std::fclose(f);
    std::printf("wrote %s%s\n", folder.c_str(), name);
    std::string bytes;
    plat::BitmapImage img;
    f = std::fopen((folder + name).c_str(), "rb");
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    if (!plat::DecodePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), img,
                             plat::PictureKinds::BmpPngJpeg) ||
        img.width != 640 || img.height != 480) {
      std::printf("unreadable frame\n");
      return 1;
    }
    const std::uint32_t box = img.At(100 * frame + 10, 110) & 0xFFFFFF;
    std::printf("box pixel %06X\n", box);
    return (box & 0xF80000) == 0xF80000 && (box & 0xF8F8) == 0 ? 0 : 1;
  }
  std::printf("no frame written\n");
  return 1;
}

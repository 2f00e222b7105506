// Feeds arbitrary bytes to the picture decoders (BMP, PNG, JPEG).
#include <cstddef>
#include <cstdint>

#include "platform/bitmap_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::BitmapImage img;
  plat::DecodePicture(data, size, img, plat::PictureKinds::BmpPngJpeg);
  return 0;
}

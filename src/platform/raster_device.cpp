#include "platform/raster_device.h"

namespace plat {

RasterDevice& GetRasterDevice() {
  static RasterDevice device;
  return device;
}

}  // namespace plat

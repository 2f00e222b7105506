/*
 * Keeps the process's one device and makes a surface only when its bytes, added to those in use,
 * stay within that device's budget.
 */
#include "platform/raster_device.h"

#include "platform/surface_memory.h"

namespace plat {

RasterDevice& GetRasterDevice() {
  static RasterDevice device;
  return device;
}

std::uint64_t RasterBytes(int width, int height, RasterFormat format) {
  if (width <= 0 || height <= 0) return 0;
  // Widened before multiplying, since 65536 by 65536 already overflows int.
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
         static_cast<std::uint64_t>(RasterFormatBytes(format));
}

bool SurfaceMemoryFits(std::uint64_t bytes) {
  const std::uint64_t budget = GetRasterDevice().caps.nSurfaceMemory;
  const std::uint64_t used = SurfaceBytesInUse();
  // Testing used first keeps the subtraction from wrapping below zero when the budget was lowered
  // under what is held.
  return used <= budget && bytes <= budget - used;
}

std::unique_ptr<RasterSurface> MakeRasterSurface(int width, int height, RasterFormat format) {
  if (!SurfaceMemoryFits(RasterBytes(width, height, format))) return nullptr;
  return std::make_unique<RasterSurface>(width, height, format);
}

}  // namespace plat

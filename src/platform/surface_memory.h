// The memory that surfaces hold, counted in one process-wide sum: every raster buffer keeps its
// pixels in `SurfaceBytes`, so that the display device can hold all of them together within the
// memory it offers (raster_device.h), as a video card holds its textures within its memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A zero-filled byte buffer whose size is added to the process-wide sum while it exists.
class SurfaceBytes {
 public:
  SurfaceBytes() = default;
  explicit SurfaceBytes(std::size_t n) { Assign(n); }
  SurfaceBytes(const SurfaceBytes& other);
  SurfaceBytes(SurfaceBytes&& other) noexcept;
  SurfaceBytes& operator=(const SurfaceBytes& other);
  SurfaceBytes& operator=(SurfaceBytes&& other) noexcept;
  ~SurfaceBytes();

  // Replaces the contents by n zero bytes (the old buffer is freed, not kept as spare room).
  void Assign(std::size_t n);
  std::size_t size() const { return m_bytes.size(); }
  std::uint8_t* data() { return m_bytes.data(); }
  const std::uint8_t* data() const { return m_bytes.data(); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// Bytes held by every SurfaceBytes of the process now.
std::uint64_t SurfaceBytesInUse();

}  // namespace plat

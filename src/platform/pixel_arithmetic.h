// The fixed arithmetic of the software raster core, stated once. Every drawing path that mixes,
// widens or narrows channels goes through these, so pictures are identical on every machine.
#pragma once
#include <cstdint>

namespace plat {

// Texture-stage MODULATE of two 0..255 channels, rounded to nearest.
constexpr std::uint32_t Modulate8(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }

// SRCALPHA / INVSRCALPHA blending of one 0..255 channel.
constexpr std::uint32_t Blend8(std::uint32_t s, std::uint32_t d, std::uint32_t alpha) {
  return (s * alpha + d * (255 - alpha) + 127) / 255;
}

// ADD and SUBTRACT saturate instead of wrapping.
constexpr std::uint32_t AddSat8(std::uint32_t a, std::uint32_t b) { return a + b > 255 ? 255 : a + b; }
constexpr std::uint32_t SubSat8(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

// A 5- or 6-bit channel widens to 0..255 as c * 255 / mask and narrows back as c * mask / 255
// (both truncating), so 31 stays 31 but 1 becomes 0 after a round trip.
constexpr std::uint32_t WidenChannel(std::uint32_t c, std::uint32_t mask) { return mask ? c * 255 / mask : 0; }
constexpr std::uint32_t NarrowChannel(std::uint32_t c, std::uint32_t mask) { return c * mask / 255; }

// The single alpha bit of A1R5G5B5 is set from an 8-bit alpha of 128 or more.
constexpr std::uint32_t AlphaBit(std::uint32_t a) { return a >= 128 ? 1u : 0u; }

constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr std::uint32_t ArgbA(std::uint32_t c) { return c >> 24; }
constexpr std::uint32_t ArgbR(std::uint32_t c) { return (c >> 16) & 0xFF; }
constexpr std::uint32_t ArgbG(std::uint32_t c) { return (c >> 8) & 0xFF; }
constexpr std::uint32_t ArgbB(std::uint32_t c) { return c & 0xFF; }

}  // namespace plat

#include "platform/surface_memory.h"

#include <atomic>
#include <utility>

namespace plat {
namespace {

// Surfaces are made on the game thread and, for boxes in dialog mode, on the main thread.
std::atomic<std::uint64_t> g_inUse{0};

void Charge(std::size_t n) { g_inUse.fetch_add(n, std::memory_order_relaxed); }
void Refund(std::size_t n) { g_inUse.fetch_sub(n, std::memory_order_relaxed); }

}  // namespace

SurfaceBytes::SurfaceBytes(const SurfaceBytes& other) : m_bytes(other.m_bytes) { Charge(m_bytes.size()); }

SurfaceBytes::SurfaceBytes(SurfaceBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) {
  other.m_bytes.clear();  // a moved-from vector is empty; said so the count cannot drift
}

SurfaceBytes& SurfaceBytes::operator=(const SurfaceBytes& other) {
  if (this == &other) return *this;
  std::vector<std::uint8_t> copy(other.m_bytes);
  Refund(m_bytes.size());
  m_bytes.swap(copy);
  Charge(m_bytes.size());
  return *this;
}

SurfaceBytes& SurfaceBytes::operator=(SurfaceBytes&& other) noexcept {
  if (this == &other) return *this;
  Refund(m_bytes.size());
  m_bytes = std::move(other.m_bytes);
  other.m_bytes.clear();
  return *this;
}

SurfaceBytes::~SurfaceBytes() { Refund(m_bytes.size()); }

void SurfaceBytes::Assign(std::size_t n) {
  std::vector<std::uint8_t> fresh(n, 0);
  Refund(m_bytes.size());
  m_bytes.swap(fresh);
  Charge(m_bytes.size());
}

std::uint64_t SurfaceBytesInUse() { return g_inUse.load(std::memory_order_relaxed); }

}  // namespace plat

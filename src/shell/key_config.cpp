/*
 * Converts the key configuration between its record and its 108-byte file image, and supplies a
 * default one. Fields are written one by one, low byte first, so neither the struct's layout nor
 * the machine's byte order matters. Loading passes through the same image: the current record
 * becomes bytes, the file overwrites them from the front, and the result becomes the record again.
 * Values are taken as read; PollPlayers clamps the counts when it uses them.
 */
#include "shell/key_config.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/virtual_keys.h"

KEYCONFIG KeyConfig;

namespace {

// Stores the low n bytes: 0x0102 with n = 2 becomes 02 01.
void PutLe(unsigned char* p, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetLe(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

std::array<unsigned char, KEYCONFIG_SIZE> KEYCONFIG::ToBytes() const {
  std::array<unsigned char, KEYCONFIG_SIZE> b{};
  for (int i = 0; i < KEYCONFIG_ENTRIES; ++i) {
    const KEYENTRY& e = Entry[static_cast<std::size_t>(i)];
    PutLe(&b[static_cast<std::size_t>(i * 8)], static_cast<std::uint32_t>(e.nDevice), 4);
    PutLe(&b[static_cast<std::size_t>(i * 8 + 4)], e.wCode, 2);
    PutLe(&b[static_cast<std::size_t>(i * 8 + 6)], e.wPad, 2);
  }
  // The 12 entries of 8 bytes fill offsets 0..95; the three counts and flags take the last 12
  // bytes. FromBytes must use the same offsets.
  PutLe(&b[96], static_cast<std::uint32_t>(nEntries), 4);
  PutLe(&b[100], static_cast<std::uint32_t>(nJoysticks), 4);
  PutLe(&b[104], static_cast<std::uint32_t>(bUseConfig), 4);
  return b;
}

void KEYCONFIG::FromBytes(const std::array<unsigned char, KEYCONFIG_SIZE>& b) {
  for (int i = 0; i < KEYCONFIG_ENTRIES; ++i) {
    KEYENTRY& e = Entry[static_cast<std::size_t>(i)];
    e.nDevice = static_cast<std::int32_t>(GetLe(&b[static_cast<std::size_t>(i * 8)], 4));
    e.wCode = static_cast<std::uint16_t>(GetLe(&b[static_cast<std::size_t>(i * 8 + 4)], 2));
    e.wPad = static_cast<std::uint16_t>(GetLe(&b[static_cast<std::size_t>(i * 8 + 6)], 2));
  }
  nEntries = static_cast<std::int32_t>(GetLe(&b[96], 4));
  nJoysticks = static_cast<std::int32_t>(GetLe(&b[100], 4));
  bUseConfig = static_cast<std::int32_t>(GetLe(&b[104], 4));
}

int LoadKeyConfig(const std::string& path, KEYCONFIG& config) {
  // Read over the record's own bytes, so whatever a short file lacks stays as it was.
  auto bytes = config.ToBytes();
  // When the read fails, config has not been touched, so the caller can still fill in the
  // defaults.
  if (!plat::ReadFileStart(path, bytes.data(), bytes.size())) return 0;
  config.FromBytes(bytes);
  return 1;
}

void DefaultKeyConfig(KEYCONFIG& config) {
  static constexpr std::uint16_t kKeys[KEYCONFIG_ENTRIES] = {
      plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP, plat::VK_DOWN, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
  for (int i = 0; i < KEYCONFIG_ENTRIES; ++i) {
    KEYENTRY& e = config.Entry[static_cast<std::size_t>(i)];
    e.nDevice = KEY_DEVICE_KEYBOARD;
    // wPad is not set here and keeps its earlier value.
    e.wCode = kKeys[i];
  }
  config.nEntries = KEYCONFIG_ENTRIES;
  config.nJoysticks = 1;
  config.bUseConfig = 0;
}

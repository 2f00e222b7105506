/*
 * Checks how the key table is read from disk and turned back into bytes: twelve 8-byte entries of
 * a 32-bit device, a 16-bit code and a 16-bit pad, then three 32-bit values, 108 bytes in all.
 * Each test writes its own file, or none, into a fresh TempDir and loads it through a backslash
 * path. The load returns 0 when the file is missing and 1 even when it is short.
 */
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "shell/key_config.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

TEST(KeyConfig, MissingFileGivesTheDefaultTableByteForByte) {
  TempDir dir;
  KEYCONFIG config;
  EXPECT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", config), 0);
  DefaultKeyConfig(config);
  ByteBuilder want;
  for (int vk : {plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP, plat::VK_DOWN, int('Z'), int('X'), int('C'), int('V'),
                 int('A'), int('S'), int('D'), int('F')})
    want.I32(8).I16(static_cast<std::int16_t>(vk)).I16(0);
  want.I32(12).I32(1).I32(0);
  auto bytes = config.ToBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), want.bytes);
}

TEST(KeyConfig, FileIsReadAsRawLittleEndianBytes) {
  TempDir dir;
  ByteBuilder file;
  // Neighbouring entries differ, so a shifted field shows: entry 5 holds device 5 and code 0x100 *
  // 6 + 5 = 0x605, entry 11 device 11 % 9 = 2. The nonzero pad must survive the round trip too.
  for (int i = 0; i < 12; ++i) file.I32(i % 9).I16(static_cast<std::int16_t>(0x100 * (i + 1) + i)).I16(0x7A7A);
  file.I32(7).I32(2).I32(1);
  dir.Write("user_data/KeyConfig.dat", file.bytes);
  KEYCONFIG config;
  ASSERT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", config), 1);
  EXPECT_EQ(config.Entry[3].nDevice, 3);
  EXPECT_EQ(config.Entry[11].nDevice, 2);
  EXPECT_EQ(config.Entry[5].wCode, 0x605);
  EXPECT_EQ(config.Entry[5].wPad, 0x7A7A);
  EXPECT_EQ(config.nEntries, 7);
  EXPECT_EQ(config.nJoysticks, 2);
  EXPECT_EQ(config.bUseConfig, 1);
  auto bytes = config.ToBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.bytes);
}

TEST(KeyConfig, ShortFileLeavesTheRestAsItWas) {
  TempDir dir;
  KEYCONFIG config;
  DefaultKeyConfig(config);
  // Differs from the default 0, so the last check proves that the short read left this field
  // alone.
  config.bUseConfig = 5;
  // Entry 0 and the first half of entry 1 only: the device of entry 1 is cut after two bytes.
  dir.Write("user_data/KeyConfig.dat", ByteBuilder().I32(3).I16(0x200).I16(0).I16(0x0102).bytes);
  ASSERT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", config), 1);
  EXPECT_EQ(config.Entry[0].nDevice, 3);
  EXPECT_EQ(config.Entry[0].wCode, 0x200);
  EXPECT_EQ(config.Entry[1].nDevice, 0x0102);  // low half from the file, high half kept (8 -> 0)
  EXPECT_EQ(config.Entry[1].wCode, plat::VK_RIGHT);
  EXPECT_EQ(config.Entry[11].wCode, 'F');
  EXPECT_EQ(config.nEntries, 12);
  EXPECT_EQ(config.nJoysticks, 1);
  EXPECT_EQ(config.bUseConfig, 5);
}

TEST(KeyConfig, LongerFileReadsOnly108Bytes) {
  TempDir dir;
  ByteBuilder file;
  for (int i = 0; i < 12; ++i) file.I32(8).I16('A').I16(0);
  // The fourth value starts at byte 108, just past bUseConfig at bytes 104 to 107.
  file.I32(12).I32(1).I32(1).I32(0x55555555);
  dir.Write("user_data/KeyConfig.dat", file.bytes);
  KEYCONFIG config;
  ASSERT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", config), 1);
  EXPECT_EQ(config.bUseConfig, 1);
}

}  // namespace

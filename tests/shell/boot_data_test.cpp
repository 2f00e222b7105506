/*
 * Checks boot settings through a save and reload, including the exact bytes written and a load
 * with no file.
 */
#include <gtest/gtest.h>

#include "records/boot_data.h"
#include "support/byte_builder.h"
#include "support/temp_dir.h"

namespace {

TEST(BootData, DefaultsAndTheTwentyBytesOfTheFile) {
  TempDir dir;
  cBootData boot;
  EXPECT_EQ(boot.nDrawMode, 1);
  EXPECT_EQ(boot.bNoAsk, 0);
  EXPECT_EQ(boot.Load("user_data\\Boot.dat"), 0);  // missing: defaults stay
  EXPECT_EQ(boot.nDrawMode, 1);
  dir.Write("user_data/.keep", "");
  // Both values differ from the defaults, so the reload into a fresh object below cannot pass on
  // defaults alone.
  boot.nDrawMode = 0;
  boot.bNoAsk = 1;
  ASSERT_EQ(boot.Save("user_data\\Boot.dat"), 1);
  // The explicit length keeps the embedded zeros; without it the string would end after two bytes.
  const std::string want("\x33\x03\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20);
  EXPECT_EQ(dir.Read("user_data/Boot.dat"), want);
  cBootData again;
  ASSERT_EQ(again.Load("user_data\\Boot.dat"), 1);
  EXPECT_EQ(again.nDrawMode, 0);
  EXPECT_EQ(again.bNoAsk, 1);
}

}  // namespace

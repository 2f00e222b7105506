// The number texts of the panels, and the key suffix of ranking base names that uses them.
#include <gtest/gtest.h>

#include <climits>

#include "records/save_data.h"
#include "shell/number_text.h"

namespace {

// The width counts digits without the sign, and padding goes between the two: -5 in width 3 gives
// "-005" or "-  5". Longer numbers are not cut, and the plus flag also marks zero. INT_MIN is
// included because its positive value does not fit in an int.
TEST(NumberText, SignedNumbersPadAndSign) {
  struct Case {
    int value, width, zero, plus;
    const char* text;
  } cases[] = {
      {5, 3, 1, 0, "005"},
      {5, 3, 0, 0, "  5"},
      {0, 3, 0, 0, "  0"},
      {0, 0, 1, 0, "0"},
      {12345, 3, 1, 0, "12345"},
      {-5, 3, 1, 0, "-005"},
      {-5, 3, 0, 0, "-  5"},
      {7, 2, 1, 1, "+07"},
      {0, 1, 0, 1, "+0"},
      {-7, 2, 1, 1, "-07"},
      {105, 5, 0, 0, "  105"},
      {INT_MIN, 0, 1, 0, "-2147483648"},
      {INT_MAX, 12, 1, 0, "002147483647"},
  };
  for (const Case& c : cases) {
    std::string s;
    FormatSigned(s, c.value, c.width, c.zero, c.plus);
    EXPECT_EQ(s, c.text) << c.value << " width " << c.width << " zero " << c.zero << " plus " << c.plus;
  }
}

// Values are hundredths of a second: 6123 is 1 minute, 1 second and 23 hundredths. Minutes do not
// roll over at 100, and in a negative time each nonzero part carries its own sign.
TEST(NumberText, TimesAndDigitCounts) {
  struct Case {
    int value;
    const char* text;
  } cases[] = {{6123, "01:01.23"},    {0, "00:00.00"},        {599999, "99:59.99"},
               {600000, "100:00.00"}, {-6123, "-01:-01.-23"}, {-5, "00:00.-05"}};
  for (const Case& c : cases) {
    std::string s;
    FormatTime(s, c.value);
    EXPECT_EQ(s, c.text) << c.value;
  }
  EXPECT_EQ(CountDigits(0), 1);
  EXPECT_EQ(CountDigits(9), 1);
  EXPECT_EQ(CountDigits(10), 2);
  // The sign is not counted, and zero has one digit.
  EXPECT_EQ(CountDigits(-999), 3);
  EXPECT_EQ(CountDigits(INT_MAX), 10);
  EXPECT_EQ(CountDigits(INT_MIN), 10);
}

// The first key is padded to three digits, the second is not. A final dot in the base name moves
// behind the suffix, and without the keyed flag the name stays unchanged.
TEST(NumberText, RankingBaseNamesCarryTheKeysAsTheFormatterWritesThem) {
  struct Case {
    const char* base;
    int keyed, key1, key2;
    const char* result;
  } cases[] = {{"name.", 1, 5, 2, "name_c005_2."},
               {"name", 1, 5, 2, "name_c005_2"},
               {"name.", 0, 5, 2, "name."},
               {"name.", 1, -5, -2, "name_c-005_-2."},
               {"name.", 1, 1234, 0, "name_c1234_0."}};
  for (const Case& c : cases) {
    std::string s = c.base;
    MakeRankingBaseName(s, c.keyed, c.key1, c.key2);
    EXPECT_EQ(s, c.result) << c.base << " " << c.key1 << " " << c.key2;
  }
}

}  // namespace

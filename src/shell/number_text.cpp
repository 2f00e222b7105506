/*
 * Turns integers into decimal text for fixed-width fields; a time is three such numbers joined,
 * and nothing is kept between calls.
 */
#include "shell/number_text.h"

#include <cstdint>

namespace {

// A width only ever sizes a display field; one read from a project's data cannot make a text of
// any length.
constexpr int kMaxWidth = 64;

}  // namespace

int CountDigits(int value) {
  std::int64_t v = value;
  // Widened to 64 bits first, since the lowest int has no positive int counterpart.
  if (v < 0) v = -v;
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

void FormatSigned(std::string& out, int value, int width, int zeroFill, int plusSign) {
  std::int64_t v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  std::string digits = std::to_string(v);
  if (width > kMaxWidth) width = kMaxWidth;
  if (width > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  // The last digit is spared, so 0 at width 3 becomes two spaces and "0"; the sign goes before
  // this padding and adds to the width.
  if (!zeroFill)
    for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
  out.clear();
  if (negative)
    out = "-";
  else if (plusSign)
    out = "+";
  out += digits;
}

void FormatTime(std::string& out, int value) {
  std::string minutes, seconds, hundredths;
  FormatSigned(minutes, value / 6000, 2, 1, 0);
  FormatSigned(seconds, value / 100 % 60, 2, 1, 0);
  FormatSigned(hundredths, value % 100, 2, 1, 0);
  out = minutes + ":" + seconds + "." + hundredths;
}

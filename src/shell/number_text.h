// Number texts of the ranking and result panels, also used by file names and the heads-up display.
#pragma once
#include <string>

// "mm:ss.hh" from hundredths of a second: minutes at least two digits, seconds and hundredths two;
// each negative part carries its own "-" (-6123 is "-01:-01.-23").
void FormatTime(std::string& out, int value);
// The decimal digits of |value| padded with zeros to `width` (a width of 0 or below the digit count
// means the digit count); without zero fill the leading zeros but the last digit become spaces;
// "-" before a negative value, "+" before any other when plusSign is set.
void FormatSigned(std::string& out, int value, int width, int zeroFill, int plusSign);
// The number of decimal digits of |value|, 1 to 10.
int CountDigits(int value);

// Variable values in message texts: "#" escapes such as «#C12», «#S3_4Z.» or «#C1_P».
#include <cstdlib>
#include <string>

#include "draw/global_objects.h"
#include "platform/cp932.h"
#include "records/save_data.h"
#include "shell/guarded_access.h"
#include "stage/msg_text.h"
#include "stage/stage_host.h"

namespace {

// Highest variable number an escape may name; the lowest is 1.
constexpr long kMaxVariable = 1000;

struct Escape {
  bool common = false;
  bool stage = false;
  bool hasNumber = false;
  long number = 0;
  int width = 0;
  bool plus = false;
  bool zeros = false;
};

// The width counts digits without the sign: -7 with width 3 gives "-007" with zeros set and "-  7"
// without. A longer number is not cut.
std::string FormatValue(std::int32_t value, const Escape& e) {
  // Widened first, because the magnitude of the lowest int32 does not fit in an int32.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < e.width)
    digits.insert(0, static_cast<std::size_t>(e.width) - digits.size(), '0');
  if (!e.zeros) {
    // Stops before the last digit, so 0 still shows as "0".
    for (std::size_t k = 0; k + 1 < digits.size() && digits[k] == '0'; ++k) digits[k] = ' ';
  }
  if (value < 0) return "-" + digits;
  if (e.plus) return "+" + digits;
  return digits;
}

}  // namespace

void ExpandTextEscapes(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A double-byte character is passed whole; its second byte, read alone, could look like a lead
    // byte and hide a "#" after it.
    if (plat::IsCp932Lead(c) && i + 1 < text.size()) {
      i += 2;
      continue;
    }
    if (c != '#') {
      ++i;
      continue;
    }
    Escape e;
    bool modifiers = false;
    std::size_t j = i + 1;
    for (; j < text.size(); ++j) {
      const char ch = text[j];
      const bool digit = ch >= '0' && ch <= '9';
      if (!modifiers) {
        if (digit) {
          // Growth stops once the number exceeds the limit, so a long run of digits cannot
          // overflow and is still refused below.
          if (e.number <= kMaxVariable) e.number = e.number * 10 + (ch - '0');
          e.hasNumber = true;
        } else if (ch == 'C' || ch == 'c') {
          e.common = true;
        } else if (ch == 'S' || ch == 's') {
          e.stage = true;
        } else if (ch == '_') {
          modifiers = true;
        } else {
          break;
        }
      } else if (digit) {
        // Just the last digit counts: "_12" means width 2.
        e.width = ch - '0';
      } else if (ch == 'P' || ch == 'p') {
        e.plus = true;
      } else if (ch == 'Z' || ch == 'z') {
        e.zeros = true;
      } else {
        break;
      }
    }
    // A "." that ends the escape belongs to it.
    const std::size_t end = j < text.size() && text[j] == '.' ? j + 1 : j;
    // A malformed escape stays in the text as written, and scanning resumes right after its "#".
    // Stage variables also need a play scene.
    if (!(e.common || e.stage) || !e.hasNumber || e.number < 1 || e.number > kMaxVariable ||
        (!e.common && !lpPlayScene)) {
      ++i;
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(e.number);
    // When both C and S are given, the common variable wins.
    const std::int32_t value = e.common ? VecAt(SaveData.Vars, index) : VecAt(lpPlayScene->vecStageVar, index);
    const std::string result = FormatValue(value, e);
    text.replace(i, end - i, result);
    // Continues behind the inserted value, using its length and not that of the escape.
    i += result.size();
  }
}

void MeasureMsgText(const std::string& text, int& width, int& height) {
  int size[2] = {0, 0};
  Fonts[1].TextSize(size, text.c_str());
  width = size[0] + 2;
  height = size[1] + 2;
}

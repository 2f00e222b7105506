#include <gtest/gtest.h>

#include "shell/edit_limiter.h"

namespace {

const EditLimits kName{4, 3, 1, true};  // the ranking name: 3 characters, one line, double-byte counted

EditText Typed(const EditText&, const std::string& text, int caret) { return {text, caret, caret}; }

TEST(EditLimiter, OneLineOfThreeCharacters) {
  const EditText abc{"ABC", 3, 3};
  // A fourth character is refused: the text and the caret stay.
  EXPECT_EQ(LimitEditText(Typed(abc, "ABCD", 4), abc, kName, false, false), abc);
  EXPECT_EQ(LimitEditText(Typed(abc, "AXBC", 2), abc, kName, false, false), abc);
  // Three double-byte characters (6 bytes) fit; a fourth is cut by the item's byte limit.
  const EditText kana{"あいう", 6, 6};
  EXPECT_EQ(LimitEditText(Typed({}, "あいう", 6), {}, kName, false, false), kana);
  EXPECT_EQ(LimitEditText(Typed(kana, "あいうえ", 8), kana, kName, false, false).text, "あいう");
  EXPECT_EQ(LimitEditText(Typed({}, "aあb", 4), {}, kName, false, false).text, "aあb");
  // Without double-byte counting the same text is six characters.
  EditLimits bytes = kName;
  bytes.bDoubleByte = false;
  bytes.nSize = 16;
  EXPECT_EQ(LimitEditText(Typed({}, "あい", 4), {"", 0, 0}, bytes, false, false), (EditText{"", 0, 0}));
  // Deleting always passes.
  EXPECT_EQ(LimitEditText(Typed(abc, "AB", 2), abc, kName, false, false), (EditText{"AB", 2, 2}));
}

TEST(EditLimiter, InitialTextIsCutToOneLine) {
  EXPECT_EQ(LimitEditText({"ABCDEF", 0, 0}, {}, kName, true, false).text, "ABC");
  EXPECT_EQ(LimitEditText({"かきくけ", 0, 0}, {}, kName, true, false).text, "かきく");
  EXPECT_EQ(LimitEditText({"", 0, 0}, {}, kName, true, false).text, "");
}

TEST(EditLimiter, ReflowCarriesTheOverflowToTheNextLine) {
  const EditLimits twoLines{4096, 3, 2, false};
  const EditText last{"AB\r\nCD", 2, 2};
  // Typing into a full first line pushes its last character to the start of the second.
  EXPECT_EQ(LimitEditText({"ABX\r\nCD", 3, 3}, last, twoLines, false, false), (EditText{"ABX\r\nCD", 3, 3}));
  EXPECT_EQ(LimitEditText({"AXBC\r\nD", 2, 2}, last, twoLines, false, false), (EditText{"AXB\r\nCD", 2, 2}));
  // When the last line overflows too, the change is refused.
  const EditText full{"ABC\r\nDEF", 3, 3};
  EXPECT_EQ(LimitEditText({"ABCX\r\nDEF", 4, 4}, full, twoLines, false, false), full);
}

// Backspace that deletes the break before a full line would pull that line up into the shorter one
// above and break it again elsewhere: the text stays as it was. Only then: with the line not full,
// Backspace not held, a selection, or a deletion that was not a break, the change is reflowed.
TEST(EditLimiter, BackspaceAtAFullLineKeepsTheText) {
  const EditLimits twoLines{4096, 3, 2, false};
  struct Case {
    const char* what;
    EditText last, now;
    bool backspace;
    EditText want;
  };
  const Case cases[] = {
      {"break before the full line DEF", {"A\r\nDEF", 3, 3}, {"ADEF", 1, 1}, true, {"A\r\nDEF", 3, 3}},
      {"the same without Backspace held", {"A\r\nDEF", 3, 3}, {"ADEF", 1, 1}, false, {"ADE\r\nF", 1, 1}},
      {"break before a line that is not full", {"A\r\nDE", 3, 3}, {"ADE", 1, 1}, true, {"ADE", 1, 1}},
      {"with a selection", {"A\r\nDEF", 3, 3}, {"ADEF", 1, 2}, true, {"ADE\r\nF", 1, 2}},
      {"a character deleted, not a break", {"AB\r\nDEF", 7, 7}, {"AB\r\nDE", 6, 6}, true, {"AB\r\nDE", 6, 6}},
  };
  for (const Case& c : cases) EXPECT_EQ(LimitEditText(c.now, c.last, twoLines, false, c.backspace), c.want) << c.what;
}

}  // namespace

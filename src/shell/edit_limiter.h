// The character and line limiter of the dialogs' edit fields: after every change the text is
// reflowed into lines of at most so many characters; a text that then has too many lines is
// refused and the last accepted text comes back with its caret.
#pragma once
#include <string>

struct EditLimits {
  int nSize = 4096;  // the target's size; the item holds (double-byte ? 2 x size - 1 : size) bytes with NUL
  int nCharsPerLine = 1024;
  int nLines = 32;
  bool bDoubleByte = false;  // count a double-byte character as one character
  int ByteLimit() const { return bDoubleByte ? 2 * nSize - 1 : nSize; }
};

// An edit field's text (CP932, lines separated by "\r\n") and its selection in bytes.
struct EditText {
  std::string text;
  int selStart = 0;
  int selEnd = 0;
  bool operator==(const EditText&) const = default;
};

// The limiter's step. `now` is the field after the change, `last` the last accepted state.
// `initial` is the first run when the field is created (an overlong initial text is cut to one line
// instead of being refused); `backspaceHeld` says whether Backspace is down at this moment.
// Returns what the field is to show; the caller remembers it as the last accepted state.
EditText LimitEditText(const EditText& now, const EditText& last, const EditLimits& limits, bool initial,
                       bool backspaceHeld);

// Characters of a text as the limiter counts them (double-byte characters once when asked).
int EditCharCount(const std::string& text, bool doubleByte);

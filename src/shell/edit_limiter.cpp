#include "shell/edit_limiter.h"

#include <algorithm>
#include <string_view>

#include "platform/cp932.h"

namespace {

// Bytes of the character at `p` (2 for a lead byte with its trail, else 1).
std::size_t CharBytes(std::string_view s, std::size_t p, bool doubleByte) {
  if (doubleByte && p + 1 < s.size() && plat::IsCp932Lead(static_cast<unsigned char>(s[p]))) return 2;
  return 1;
}

// The byte length of the first `chars` characters of `s`.
std::size_t BytesOfChars(std::string_view s, int chars, bool doubleByte) {
  std::size_t p = 0;
  for (int n = 0; n < chars && p < s.size(); ++n) p += CharBytes(s, p, doubleByte);
  return p;
}

int CountLines(const std::string& text) {
  if (text.empty()) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The line (0-based) that holds byte position `pos`.
int LineAt(const std::string& text, int pos) {
  const auto end = text.begin() + std::clamp<int>(pos, 0, static_cast<int>(text.size()));
  return static_cast<int>(std::count(text.begin(), end, '\n'));
}

// Length in characters of the line that holds byte position `pos`.
int LineLengthAt(const std::string& text, int pos, bool doubleByte) {
  const int line = LineAt(text, pos);
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) start = text.find('\n', start) + 1;
  std::size_t end = text.find("\r\n", start);
  if (end == std::string::npos) end = text.size();
  return EditCharCount(text.substr(start, end - start), doubleByte);
}

}  // namespace

int EditCharCount(const std::string& text, bool doubleByte) {
  int n = 0;
  for (std::size_t p = 0; p < text.size(); p += CharBytes(text, p, doubleByte)) ++n;
  return n;
}

EditText LimitEditText(const EditText& now, const EditText& last, const EditLimits& limits, bool initial,
                       bool backspaceHeld) {
  const bool dbcs = limits.bDoubleByte;
  const int cpl = limits.nCharsPerLine;
  EditText cur = now;
  // The item is read through a buffer of the byte limit, NUL included.
  const std::size_t maxBytes = static_cast<std::size_t>(std::max(limits.ByteLimit() - 1, 0));
  if (cur.text.size() > maxBytes) cur.text.resize(dbcs ? plat::Cp932CutLength(cur.text, maxBytes) : maxBytes);

  // Backspace that removed a line break at the end of a full line would only pull the next line up
  // to overflow again: keep the text as it was.
  if (!initial && backspaceHeld && cur.selStart == cur.selEnd && cur.text.size() + 2 == last.text.size() &&
      CountLines(cur.text) < CountLines(last.text) && LineLengthAt(last.text, last.selStart, dbcs) >= cpl)
    return last;

  // Reflow: an overlong line is broken after its last fitting character, and the overflow joins the
  // start of the following line.
  std::size_t lineStart = 0;
  for (int line = 0; line < limits.nLines && lineStart <= cur.text.size(); ++line) {
    std::size_t lineEnd = cur.text.find("\r\n", lineStart);
    if (lineEnd == std::string::npos) lineEnd = cur.text.size();
    const std::string_view body(cur.text.data() + lineStart, lineEnd - lineStart);
    if (EditCharCount(std::string(body), dbcs) > cpl) {
      const std::size_t cut = lineStart + BytesOfChars(body, cpl, dbcs);
      cur.text.insert(cut, "\r\n");
      for (int* sel : {&cur.selStart, &cur.selEnd})
        if (*sel >= static_cast<int>(cut)) *sel += 2;
      const std::size_t next = cur.text.find("\r\n", cut + 2);
      if (next != std::string::npos) {
        cur.text.erase(next, 2);
        for (int* sel : {&cur.selStart, &cur.selEnd})
          if (*sel > static_cast<int>(next)) *sel = std::max(*sel - 2, static_cast<int>(next));
      }
      lineEnd = cut;
    }
    if (lineEnd >= cur.text.size()) break;
    lineStart = lineEnd + 2;
  }

  if (CountLines(cur.text) > limits.nLines) {
    if (!initial) return last;
    cur.text = now.text.substr(0, BytesOfChars(now.text, cpl, dbcs));
    cur.selStart = cur.selEnd = 0;
  }
  const int size = static_cast<int>(cur.text.size());
  cur.selStart = std::clamp(cur.selStart, 0, size);
  cur.selEnd = std::clamp(cur.selEnd, 0, size);
  return cur;
}

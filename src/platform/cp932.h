// Code page 932 (Shift-JIS) helpers: fixed lead/trail byte tables and conversion at the platform edge.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Lead bytes are 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and 0x80-0xFC. Fixed tables,
// never the locale, so every machine counts and cuts characters alike.
bool IsCp932Lead(unsigned char c);
bool IsCp932Trail(unsigned char c);

// Conversions used only where text leaves or enters the program (window title, boxes, dialogs,
// file names on disk, glyph lookup). Bytes that cannot be converted become '?'.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// Strict form: false when some character has no CP932 form (the output then is unspecified).
bool Utf8ToCp932Strict(std::string_view utf8, std::string& out);
// One CP932 character (1 or 2 bytes) to its Unicode code point; 0 when it has none.
char32_t Cp932CharToCodePoint(std::string_view ch);

// Length in bytes of the longest prefix of `text` that is at most `maxBytes` long and does not end
// in the middle of a double-byte character.
std::size_t Cp932CutLength(std::string_view text, std::size_t maxBytes);

}  // namespace plat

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
// file names on disk, glyph lookup). Bytes that cannot be converted become '?'. Bytes of a disk
// name carried in program text (below) are shown as the UTF-8 they form; those that form none
// become '?' too.
std::string Cp932ToUtf8(std::string_view cp932);
// Strict form: false when some byte is no character of code page 932 (a carried byte included).
bool Cp932ToUtf8Strict(std::string_view cp932, std::string& out);
std::string Utf8ToCp932(std::string_view utf8);
// Strict form: false when some character has no CP932 form (the output then is unspecified).
bool Utf8ToCp932Strict(std::string_view utf8, std::string& out);
// One CP932 character (1 or 2 bytes) to its Unicode code point; 0 when it has none.
char32_t Cp932CharToCodePoint(std::string_view ch);

// A byte of a file name on disk that program text cannot hold as it is (one of a character with no
// CP932 form, a byte that is no UTF-8, a backslash inside a name) is carried as one double-byte
// character of the rows CP932 leaves empty: lead 0x85 with trail 0x80-0xBF for bytes 0x80-0xBF,
// lead 0x86 with trail 0x80-0xBF for bytes 0xC0-0xFF, and 0x85 0xDC for the backslash. No text of
// a project can hold such a character, it is whole for every walker of the lead-byte tables, and
// none of its bytes is ASCII, so no search for a separator or a dot stops inside it.
void AppendCarriedByte(std::string& out, unsigned char byte);
// The byte the two bytes carry, or -1 when they are no carried byte.
int CarriedByte(unsigned char lead, unsigned char trail);

// Program text for a text file that is read as CP932 (the report, the debug log): the characters
// that carried bytes form are written in their CP932 form where they have one, '?' for each that
// has none and for each carried byte that forms no character. Everything else stays as it is.
std::string ReadableCp932(std::string_view text);

// The length of the well-formed UTF-8 character at `at` (1 to 4), or 0 when none starts there
// (overlong forms, surrogates and code points past U+10FFFF are none).
std::size_t Utf8CharLength(std::string_view text, std::size_t at);

// Length in bytes of the longest prefix of `text` that is at most `maxBytes` long and does not end
// in the middle of a double-byte character.
std::size_t Cp932CutLength(std::string_view text, std::size_t maxBytes);

}  // namespace plat

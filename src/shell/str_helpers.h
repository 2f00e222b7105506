// Small string operations of the dialog and text code: trimming a string at its first NUL,
// taking a part of it, inserting bytes into it.
#pragma once
#include <cstdint>
#include <string>

// Cuts the string at its first NUL byte (its text as a C string would see it, up to 5119 bytes)
// and returns the new length.
std::int32_t StrSyncLen(std::string& text);

// The part from start with the given length. A negative start shortens the length by that much and
// starts at 0; a start past the end or a length of 0 gives ""; a length of -1, or one past the end,
// gives the rest. Returned by value, so any thread may use it.
std::string StrMid(const std::string& text, int start, int length);

// Inserts length bytes of `bytes` at position; a position past the end throws std::out_of_range.
void StrAppendBuf(std::string& text, std::size_t position, const char* bytes, std::size_t length);

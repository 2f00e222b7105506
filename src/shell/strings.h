// printf-style formatting into strings and the double-byte (CP932) character helpers.
#pragma once
#include <string>

#include "shell/log.h"

// Formats through a 5120-byte buffer; a longer text is cut at the buffer on a character boundary.
void StrFormat(std::string& out, const char* format, ...) PLAYER_PRINTF(2, 3);
// Appends formatted text, through the same bounded buffer.
void AppendFormat(std::string& out, const char* format, ...) PLAYER_PRINTF(2, 3);

// True when the byte at p is a CP932 lead byte and the next one a trail byte.
bool IsDoubleByteChar(const char* p);
// Characters in text: a double-byte pair counts once, a line feed not at all.
int GetCharCount(const char* text);

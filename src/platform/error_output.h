// Lines for the person who started the program from a terminal: the starts that end before any
// window, box or report could tell them why (no display to show anything on, a game folder the
// program cannot write its report in).
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// A byte of a line in the report or on the terminal as it is written there. Lines carry names and
// texts from a project's files, which may hold any bytes: a line feed or a carriage return there
// would start a line of the project's choosing, an escape would steer the terminal. A line break
// shows as a space (a box's text is one line), every other control byte (below 0x20, and 0x7F) as
// '?'. No byte of a double-byte CP932 character or of a UTF-8 sequence is in that range, so
// Japanese text passes unchanged.
inline char VisibleByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '\n' || c == '\r') return ' ';
  return u < 0x20 || u == 0x7F ? '?' : c;
}

// Writes one line (or a piece of one) to the standard error whole, across interrupted and partial
// writes; control bytes show as VisibleByte does, a line feed at the very end stays the line's end.
// Allocates nothing and takes no lock, so an abrupt end may use it too.
void WriteToStderr(const char* data, std::size_t size);

// Writes one line to the standard error: the program's text (code page 932) and, when given, the
// detail in parentheses as the system gives it (UTF-8: a path, a reason, a setting).
void WriteErrorLine(const char* cp932Text, const std::string& utf8Detail);

// The current folder as the disk names it (UTF-8); empty when it cannot be read.
std::string CurrentFolderOnDisk();

// Why a file could not be created, as the system says it, from its error number; empty for 0.
std::string FileCreateError(int error);

// The display the program looks for, for such lines: "DISPLAY=:0", or "DISPLAY unset".
std::string DisplaySetting();

}  // namespace plat

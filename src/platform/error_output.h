// Lines for the person who started the program from a terminal: the starts that end before any
// window, box or report could tell them why (no display to show anything on, a game folder the
// program cannot write its report in).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// A byte of a line of the report (code page 932) as it is written there. Lines carry names and
// texts from a project's files, which may hold any bytes: a line feed or a carriage return there
// would start a line of the project's choosing, an escape would steer a terminal that shows the
// file. A line break shows as a space (a box's text is one line), every other control byte (below
// 0x20, and 0x7F) as '?'. No byte of a double-byte CP932 character is in that range, so Japanese
// text passes unchanged. The terminal takes more care (TerminalText below).
inline char VisibleByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '\n' || c == '\r') return ' ';
  return u < 0x20 || u == 0x7F ? '?' : c;
}

// The terminal's share of a line: the bytes that reach stderr are UTF-8 text only. A terminal acts
// on more than the bytes below 0x20: the C1 controls (U+0080-U+009F, also as the single bytes
// 0x80-0x9F that some terminals take) clear the screen, start a line or set the window title as
// ESC does, and a name from a project or a link's text may hold them in either form. So each
// control character of any encoding (C0, DEL, C1 in UTF-8 and as a byte) and each byte that is no
// part of a well-formed UTF-8 character shows as '?', a line break as a space; well-formed
// characters (Japanese text among them) pass unchanged. A line feed at the very end of `bytes`
// stays the line's end.
//
// Writes to `out` (of `room` bytes, at least 4) from `bytes`, starting at `*at`, as many whole
// characters as fit; moves `*at` past them and returns the bytes written. Allocates nothing.
std::size_t TerminalPiece(std::string_view bytes, std::size_t* at, char* out, std::size_t room);
// The same for a whole line at once (for tests and callers that may allocate).
std::string TerminalText(std::string_view bytes);

// Writes one line (or a piece of one) to the standard error whole, across interrupted and partial
// writes, as TerminalText shows it. Allocates nothing and takes no lock, so an abrupt end may use
// it too.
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

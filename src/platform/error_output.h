// Lines for the person who started the program from a terminal: the starts that end before any
// window, box or report could tell them why (no display to show anything on, a game folder the
// program cannot write its report in).
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Writes bytes to the standard error whole, across interrupted and partial writes. Allocates
// nothing and takes no lock, so an abrupt end may use it too.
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

// The program's command line as Windows would hand it over: one text in code page 932.
#pragma once
#include <string>

namespace plat {

// Joins the arguments with single spaces (the shell split what is one stage file name). Linux
// passes UTF-8, so a name with Japanese characters is turned into code page 932 like every other
// text of the program; a line already in code page 932 is kept byte for byte, and characters code
// page 932 lacks are carried so that the file they name is found (platform/disk_names.h).
std::string CommandLineFromArgs(int argc, const char* const* argv);

}  // namespace plat

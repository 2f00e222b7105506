// The program's command line as Windows would hand it over: one text in code page 932.
#pragma once
#include <string>

namespace plat {

// Joins the arguments with single spaces (the shell split what is one stage file name). Linux
// passes UTF-8, so a name with Japanese characters is turned into code page 932 like every other
// text of the program; arguments that are not UTF-8, or hold characters code page 932 lacks, are
// kept byte for byte.
std::string CommandLineFromArgs(int argc, const char* const* argv);

}  // namespace plat

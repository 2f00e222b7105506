#include "platform/command_line.h"

#include "platform/cp932.h"

namespace plat {

std::string CommandLineFromArgs(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    if (argv[i]) line += argv[i];
  }
  std::string converted;
  if (Utf8ToCp932Strict(line, converted)) return converted;
  return line;
}

}  // namespace plat

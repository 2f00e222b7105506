/*
 * Turns argv without its first entry into one line of program text, a null argument counting as
 * empty.
 */
#include "platform/command_line.h"

#include "platform/disk_names.h"

namespace plat {

std::string CommandLineFromArgs(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    if (argv[i]) line += argv[i];
  }
  return ProgramPathFromTyped(line);
}

}  // namespace plat

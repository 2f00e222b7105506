// The process entry: rebuilds the single command line from argv and calls the program's entry.
#include <string>

#include "platform/command_line.h"

int GameMain(const std::string& commandLine);

int main(int argc, char** argv) { return GameMain(plat::CommandLineFromArgs(argc, argv)); }

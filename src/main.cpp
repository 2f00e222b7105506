// The process entry: settles the environment, rebuilds the single command line from argv and calls
// the program's entry.
#include <string>

#include "platform/command_line.h"
#include "platform/start_environment.h"

int GameMain(const std::string& commandLine);

int main(int argc, char** argv) {
  plat::SettleEnvironment();
  return GameMain(plat::CommandLineFromArgs(argc, argv));
}

// The process entry: rebuilds the single command line from argv and calls the program's entry.
#include <string>

int GameMain(const std::string& commandLine);

int main(int argc, char** argv) {
  // The whole command line is a stage file name; arguments split by the shell are joined again.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return GameMain(line);
}

// Feeds arbitrary bytes as the code of a "コードの実行" command, with the first byte choosing the
// reduction rule, the unlimited-lives reading, which target slots hold a character and whether
// there is a protagonist. Looks for reads and writes out of bounds and endless loops.
#include <cstdint>
#include <string>

#include "stage/run_code.h"
#include "support/code_fake_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FakeChara me, tg, pl;
  FakeCodeHost host;
  std::uint8_t mode = data[0];
  host.legacy = mode & 1;
  host.lifeReadsZero = mode & 2;
  if (mode & 4) host.lives = 999999;
  for (int slot = 0; slot < 4; ++slot)
    if (mode & (8 << slot)) me.targets[slot] = &tg;
  if (mode & 0x80) host.protagonist = &pl;
  host.stageVars.resize(mode % 7);  // including none at all
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  RunCode(text, AsChara(me), host);
  return 0;
}

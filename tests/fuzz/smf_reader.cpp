// Feeds arbitrary bytes to the Standard MIDI File reader, which turns them into one format-0 image
// or refuses them; nothing may be read past the end of the data, whatever its counts and lengths say.
#include <cstdint>
#include <string>

#include "shell/smf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static cSmf smf("");
  auto image = smf.Init(std::string(reinterpret_cast<const char*>(data), size));
  if (image && image->size() < 22) __builtin_trap();
  return 0;
}

// Feeds arbitrary bytes as file names to the path helpers and the resolver (nothing is written).
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/win_types.h"
#include "shell/path_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  name = name.substr(0, std::strlen(name.c_str()));  // a C string, as the helpers take
  char in[plat::MAX_PATH] = {};
  std::memcpy(in, name.data(), name.size() < plat::MAX_PATH - 1 ? name.size() : plat::MAX_PATH - 1);
  char out[plat::MAX_PATH];
  char work[plat::MAX_PATH];
  std::memcpy(work, in, sizeof(in));
  StripDirectory(work);
  ChangeExtension(out, in, "stg4");
  ChangeExtension(out, in, nullptr);
  GetExtension(out, in);
  MakeNumberedName(out, in, 999);
  std::memcpy(work, in, sizeof(in));
  StripExtension(work);
  std::memcpy(work, in, sizeof(in));
  MakeAbsolutePath(work);
  MakeRelativePath(work);
  plat::ResolvePath(name);
  plat::FileExists(name);
  return 0;
}

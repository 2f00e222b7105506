// Feeds arbitrary bytes as file names to the path helpers and the resolver (nothing is written), and
// as names found on disk to their program form, which must lead back to the very same name.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/disk_names.h"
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

  // A name from the disk holds no '/'. Its program form is either its own bytes (found on disk as
  // they are, so it must carry nothing) or text whose carried bytes and characters give it back.
  const std::string disk = name.substr(0, name.find('/'));
  const std::string program = plat::ProgramNameFromDisk(disk);
  if (program == disk ? plat::CarriesBytes(program) : plat::DiskNameFromProgram(program) != disk) __builtin_trap();
  plat::ProgramPathFromTyped(name);
  plat::Cp932ToUtf8(program);
  return 0;
}

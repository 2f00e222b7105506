// Feeds arbitrary bytes to the System.ini reader with a new project's setting list.
#include <cstdint>
#include <string>

#include "records/system_data.h"
#include "records/system_ini_reader.h"
#include "shell/system_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static cSystemData system;
  if (size == 0) return 0;
  SYSTEMINIDATA ini;
  SystemIniDefaults(ini, system.IniSettings);
  ReadSystemIniText(std::string(reinterpret_cast<const char*>(data), size), ini, system.IniSettings);
  if (ini.FreeStage[sizeof(ini.FreeStage) - 1] != '\0') __builtin_trap();
  return 0;
}

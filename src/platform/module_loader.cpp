#include "platform/module_loader.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "platform/file_system.h"
#include "platform/ogg_player.h"

struct plat::ModuleObject {
  void* handle = nullptr;  // dlopen's; null for a library built into the program
  bool voxBuiltIn = false;
};

namespace plat {

HMODULE LoadLibraryA(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  // Windows names are case-blind.
  if (strcasecmp(fileName, "Vox.dll") == 0) {
    if (VoxLibraryMissingForTests()) return nullptr;
    auto* m = new (std::nothrow) ModuleObject;
    if (m) m->voxBuiltIn = true;
    return m;
  }
  std::string path = ResolvePath(fileName);
  if (path.find('/') == std::string::npos) path = "./" + path;  // a file, never a search of the system's folders
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  auto* m = new (std::nothrow) ModuleObject;
  if (!m) {
    dlclose(h);
    return nullptr;
  }
  m->handle = h;
  return m;
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  if (module->voxBuiltIn) {
    return std::strcmp(name, "CreateVox") == 0 ? reinterpret_cast<void*>(&CreateVox) : nullptr;
  }
  return dlsym(module->handle, name);
}

int FreeLibrary(HMODULE module) {
  if (!module) return 0;
  if (module->handle) dlclose(module->handle);
  delete module;
  return 1;
}

std::string GetModuleFileNameA() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace plat

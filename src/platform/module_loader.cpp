/*
 * Answers library lookups from code linked into the program. LoadLibraryA matches the name and
 * returns a handle recording which library it stands for, GetProcAddress resolves entry points
 * through that handle, and FreeLibrary deletes it. The test library is shared state behind a
 * mutex; a handle copies its lookup when made, so replacing the library later leaves existing
 * handles unchanged.
 */
#include "platform/module_loader.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>

#include "platform/ogg_player.h"

struct plat::ModuleObject {
  bool voxBuiltIn = false;
  void* (*lookup)(const char* name) = nullptr;  // a library that tests made built in
};

namespace plat {

namespace {

struct TestLibrary {
  std::mutex lock;
  std::string fileName;
  void* (*lookup)(const char* name) = nullptr;
};

TestLibrary& TestLibraryNow() {
  static TestLibrary library;
  return library;
}

// The file name without its folder: Windows callers name a library by its full path.
const char* BaseName(const char* fileName) {
  // Either separator counts, even mixed: "C:\game/Vox.dll" gives "Vox.dll".
  const char* base = fileName;
  for (const char* p = fileName; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

}  // namespace

HMODULE LoadLibraryA(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  const char* base = BaseName(fileName);
  // Windows names are case-blind.
  if (strcasecmp(base, "Vox.dll") == 0) {
    if (VoxLibraryMissingForTests()) return nullptr;
    // Handles are not reference-counted: each load makes a new one, needing its own FreeLibrary.
    auto* m = new (std::nothrow) ModuleObject;
    if (m) m->voxBuiltIn = true;
    return m;
  }
  TestLibrary& test = TestLibraryNow();
  std::lock_guard<std::mutex> g(test.lock);
  if (!test.lookup || strcasecmp(base, test.fileName.c_str()) != 0) return nullptr;
  auto* m = new (std::nothrow) ModuleObject;
  if (m) m->lookup = test.lookup;
  return m;
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  if (module->voxBuiltIn) {
    // Unlike library names, entry point names must match in case.
    return std::strcmp(name, "CreateVox") == 0 ? reinterpret_cast<void*>(&CreateVox) : nullptr;
  }
  return module->lookup ? module->lookup(name) : nullptr;
}

int FreeLibrary(HMODULE module) {
  if (!module) return 0;
  delete module;
  return 1;
}

void SetBuiltInLibraryForTests(const std::string& fileName, void* (*lookup)(const char* name)) {
  TestLibrary& test = TestLibraryNow();
  std::lock_guard<std::mutex> g(test.lock);
  test.fileName = fileName;
  test.lookup = lookup;
}

std::string GetModuleFileNameA() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length; failure
  // gives an empty string.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace plat

#include "platform/module_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace module_loader_test {

using namespace plat;

// No library file is loaded, wherever it lies: a project (or anyone) may ship one under the name
// of a Windows library. The Ogg player library is the program's own and needs no file.
TEST(ModuleLoader, LoadsNoLibraryFile) {
  TempDir dir;
  Dl_info info{};
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&::getpid), &info), 0);  // the C library's file
  ASSERT_NE(info.dli_fname, nullptr);
  std::filesystem::copy_file(info.dli_fname, dir.Path() + "/GuruGuruSMF4.dll");
  for (const std::string& name :
       {dir.Path() + "/GuruGuruSMF4.dll", std::string("GuruGuruSMF4.dll"), std::string(info.dli_fname)}) {
    HMODULE m = LoadLibraryA(name.c_str());
    EXPECT_EQ(m, nullptr) << name;
    FreeLibrary(m);
  }
  HMODULE vox = LoadLibraryA("Vox.dll");
  ASSERT_NE(vox, nullptr);
  EXPECT_NE(GetProcAddress(vox, "CreateVox"), nullptr);
  FreeLibrary(vox);
}

}  // namespace module_loader_test

// Loading shared libraries by name at run time (LoadLibrary / GetProcAddress / FreeLibrary).
// A library file is found through the path resolver and loaded with dlopen. The Ogg player library
// "Vox.dll" is part of this program (platform/ogg_player.h), so loading it by that name gives its
// CreateVox without a file.
#pragma once
#include <string>

namespace plat {

struct ModuleObject;
using HMODULE = ModuleObject*;

HMODULE LoadLibraryA(const char* fileName);
void* GetProcAddress(HMODULE module, const char* name);
// 1 when the library was released, 0 for a null handle.
int FreeLibrary(HMODULE module);

// The program's own file name (its full path on disk).
std::string GetModuleFileNameA();

}  // namespace plat

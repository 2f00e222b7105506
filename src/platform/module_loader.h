// Loading libraries by name at run time (LoadLibrary / GetProcAddress / FreeLibrary).
// No library file is ever loaded: a file named as a Windows library, in the program's folder or in
// the game folder, could be anyone's code (a downloaded project can ship one, and a person may copy
// the player into the project's folder as on Windows), and no Windows library exists on Linux
// anyway. The libraries the program can use are built into it: the Ogg player library "Vox.dll"
// (platform/ogg_player.h) gives its CreateVox; any other name is a library that is missing.
#pragma once
#include <string>

namespace plat {

struct ModuleObject;
using HMODULE = ModuleObject*;

// The library of that file name (its folder, and the letter case, do not matter) when it is one
// built into the program; null otherwise.
HMODULE LoadLibraryA(const char* fileName);
void* GetProcAddress(HMODULE module, const char* name);
// 1 when the library was released, 0 for a null handle.
int FreeLibrary(HMODULE module);

// Tests: makes a library of that file name built in, its entry points given by `lookup` (null for
// an entry point it lacks); a null lookup takes it away again.
void SetBuiltInLibraryForTests(const std::string& fileName, void* (*lookup)(const char* name));

// The program's own file name (its full path on disk).
std::string GetModuleFileNameA();

}  // namespace plat

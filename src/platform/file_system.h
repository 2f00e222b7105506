// Every file the program opens goes through here: paths come in the Windows form the data uses
// (backslashes, any letter case, CP932) and are found on the Linux disk.
#pragma once
#include <cstdio>
#include <string>

namespace plat {

// The path on disk for a program path. For an existing file or folder it is the one found; for a
// new one, its folder is resolved and the last component kept (converted to UTF-8 when the disk
// uses UTF-8 names).
std::string ResolvePath(const std::string& programPath);

// fopen through the resolver.
std::FILE* OpenFile(const std::string& programPath, const char* mode);

bool FileExists(const std::string& programPath);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& programPath, std::string& out);

// Writes a whole file under a temporary name and renames it over the target, so a crash or a full
// disk never leaves a half-written file. False (target untouched) on any failure.
bool WriteWholeFileAtomic(const std::string& programPath, const std::string& bytes);

}  // namespace plat

// Every file the program opens goes through here: paths come in the Windows form the data uses
// (backslashes, any letter case, CP932) and are found on the Linux disk.
//
// How a program path is found:
// - A backslash is a separator unless it is the trail byte of a double-byte character ("ソ" is
//   0x83 0x5C); a slash is a separator too. A leading separator makes the path absolute.
// - Each component is matched against its folder's names without regard to ASCII letter case.
// - Names are compared in their UTF-8 form: a CP932 name asked for finds the file whether the disk
//   stores it in UTF-8 (as Linux tools do) or in the original CP932 bytes.
// - Each folder is listed once and the listing answers every later lookup; a name not found makes
//   the folder be checked for changes (one stat) before the answer "missing" is given. Changes made
//   through these functions update the listings at once.
// New files and folders get UTF-8 names on disk.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

// The path on disk for a program path. For an existing file or folder it is the one found; for a
// new one, the existing part is resolved and the rest converted to the disk's UTF-8 names.
// Relative paths stay relative to the current directory.
std::string ResolvePath(const std::string& programPath);

// fopen through the resolver.
std::FILE* OpenFile(const std::string& programPath, const char* mode);

// True when a file or folder of that name exists (GetFileAttributes succeeds).
bool FileExists(const std::string& programPath);
// True when a folder of that name exists (PathIsDirectory).
bool IsDirectory(const std::string& programPath);

// CreateDirectoryA: makes one folder; false when it exists already or cannot be made.
bool CreateDirectoryA(const std::string& programPath);
// DeleteFileA: removes one file; false when it cannot.
bool DeleteFileA(const std::string& programPath);

// The names in a folder (without "." and ".."), in the program's CP932, sorted by byte value.
// False when the folder cannot be read.
bool ListDirectory(const std::string& programPath, std::vector<std::string>& names);

// Copies a folder with everything in it to a new folder `to` (which must not exist yet); the
// copied names keep their bytes. False on any failure (a partial copy may be left).
bool CopyDirectoryTree(const std::string& from, const std::string& to);
// Removes a folder with everything in it; true when nothing of it is left.
bool DeleteDirectoryTree(const std::string& programPath);

// The current directory as a program path: CP932 with backslashes ("\home\me\game"); names that
// have no CP932 form keep their UTF-8 bytes. False when it cannot be read.
bool GetCurrentDirectoryA(std::string& out);

// Forgets every folder listing. Listings of relative folders are kept by their relative names, so
// code that changes the current directory calls this (SetCurrentDirectoryA does).
void ForgetDirectoryListings();
// chdir through the resolver; false when the folder cannot be entered.
bool SetCurrentDirectoryA(const std::string& programPath);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& programPath, std::string& out);

// Writes a whole file under a temporary name and renames it over the target, so a crash or a full
// disk never leaves a half-written file. False (target untouched) on any failure.
bool WriteWholeFileAtomic(const std::string& programPath, const std::string& bytes);

}  // namespace plat

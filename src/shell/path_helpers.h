// Small helpers on file names held in MAX_PATH buffers or in strings. Paths are CP932 byte strings
// with backslashes; a slash is taken as a separator too (it cannot be part of a name).
//
// Stage files are numbered versions of one name ("a.stg4_000" .. "a.stg4_999"); replay files get
// " (n)" before the extension when the name is taken.
//
// Buffers passed in are MAX_PATH bytes (platform/win_types.h). A result that would not fit makes
// the helper answer 0: a path is never cut to fit, since cut it names another file or folder. An
// in/out path is then unchanged, a destination empty.
#pragma once
#include <string>

// An absolute path stays; a relative one is joined to the current directory and tidied ("." and
// ".." taken out), like GetFullPathName. 0 when the current directory cannot be read or the result
// does not fit. A drive path ("C:\x") counts as absolute; "a:b" is a relative name.
int MakeAbsolutePath(char* path);
// A relative path stays; an absolute one becomes relative to the current directory (".\x" below
// it, "..\x" beside it). 0 (unchanged) when the current directory cannot be read, the path is on
// another drive or the result does not fit.
int MakeRelativePath(char* path);
int MakeRelativePathStr(std::string& path);

// Keeps only the part after the last separator; a 0x5C that is the trail byte of a double-byte
// character is not one.
void StripDirectory(char* path);

// dst := src with its extension replaced by ext (a.txt + "dat" -> a.dat, + "" -> "a."), or removed
// when ext is null. Only the last path component's dot counts. 0 when the name has no extension:
// dst is then src itself.
int ChangeExtension(char* dst, const char* src, const char* ext);
// Removes the last dot and what follows it; 0 (unchanged) when there is none.
int StripExtension(char* name);
int StripExtensionStr(std::string& name);
// dst := the text after the last dot of the name (without the dot); 0 when there is none.
int GetExtension(char* dst, const char* name);

// "name (number).ext", the extension kept to 31 bytes of whole characters; 0 when the name has no
// extension.
int MakeNumberedName(char* dst, const char* name, int number);

// The numbered file with the highest number that exists: name with its extension replaced by ext
// (removed when ext is null), then "_999" down to "_000". 0 (dst unchanged) when none exists or
// the names do not fit.
int FindNumberedFile(char* dst, const char* name, const char* ext);
int FindNumberedFileStr(std::string& out, const std::string& name, const char* ext);

// Names on the Linux disk as program text, and back.
//
// Program paths are code page 932 text, walked character by character with the lead-byte tables.
// A Linux name may hold characters that CP932 has no form for ("Mā", "한", emoji), bytes that are
// no UTF-8 at all, or a backslash. Kept as they are, such bytes break the walk (the UTF-8 "ā" ends
// in 0x81, a lead byte that swallows the separator after it) and the path leads nowhere. So every
// name taken from the disk (the current folder, a folder's listing, a file chooser's answer, a
// path typed by the user) becomes program text of whole CP932 characters that leads back to the
// very same name:
// - a name in UTF-8: each character in its CP932 form where it has one that turns back into the
//   same character, every byte of any other character carried (platform/cp932.h);
// - a name that is no UTF-8 but whole CP932 characters (written on a CP932 disk): its own bytes,
//   which the resolver finds as they are;
// - any other name: its UTF-8 characters as above, every other byte carried.
// The resolver turns carried bytes back into the bytes on disk; shown to a person they read as the
// UTF-8 they form.
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace plat {

// One name from the disk (no '/'); a backslash in it is carried, since in a program path it would
// separate folders.
std::string ProgramNameFromDisk(std::string_view diskName);
// A path from the disk ('/' between names): the names as above, with `separator` between them.
std::string ProgramPathFromDisk(std::string_view diskPath, char separator);
// A path typed by the user or a script in UTF-8, in which both '\' and '/' separate names (the
// command line, scripted file-dialog answers).
std::string ProgramPathFromTyped(std::string_view text);

// One name of a program path as it is named on disk: carried bytes back to their bytes, the rest
// in UTF-8 (unconvertible bytes become '?').
std::string DiskNameFromProgram(std::string_view programName);
// Whether a program name carries bytes of a disk name.
bool CarriesBytes(std::string_view programName);

// A path's folder part and last name, as the system reads them: "a/b" gives "a" and "b", "b" gives
// "." and "b", "/b" gives "/" and "b".
std::pair<std::string, std::string> SplitLast(const std::string& path);

}  // namespace plat

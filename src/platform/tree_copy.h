// Copying and removing folder trees without ever following a link: the first run's copy of the
// project's default data, and the removal of what a failed copy left. A project's folders may hold
// links to anywhere (the person's keys, /usr): a link is copied or removed as the link itself.
#pragma once
#include <string>

namespace plat {

// Copies the folder at the disk path `from` (which must not itself be a link) into a new folder
// `name`, made in the open folder `into`: folders, regular files (with their permission bits) and
// links (as links, with the same text). False on any failure, and for anything else (a FIFO, a
// device, a socket) or a folder nested more than `depth` levels below `from`.
// Regular files larger than kLargestDataFile (platform/file_system.h) are refused too, and so is
// the file that takes the files' sizes together past kLargestDefaultCopy. A file costs the copy no
// more of the disk than it takes itself: its holes stay holes, and a file with several names in
// the folder is copied once, its other names becoming names of that copy (counted once).
// What stopped a copy: the entry, as its path below `from` on disk ('/' between names; empty for
// `from` itself), and why, for the report (CP932: the program's words, or the system's reason).
struct CopyStop {
  std::string entry;
  std::string why;
};
bool CopyTreeInto(const std::string& from, int into, const std::string& name, int depth, CopyStop* stop = nullptr);

// Removes `name` in the open folder `in`: a folder with everything in it, anything else as a name.
// False when something could not be removed, or a folder lies more than `depth` levels down.
bool RemoveTreeAt(int in, const std::string& name, int depth);

}  // namespace plat

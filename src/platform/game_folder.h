// The game folder, and the one rule for what the program writes: it lands inside that folder.
//
// A game project is often someone else's: an archive unpacked as it came, or a folder that another
// user can write. Its links may lead anywhere (a file of the person's home, another game's saves),
// so a write is made only in a folder whose real path lies inside the game folder. A link on the way
// that leads inside is followed, as a person who moved a save within the project expects; one that
// leads outside refuses the write, and the refusal names the link and where it leads.
// Reads are not checked: what is read reaches only the same person's screen and speakers.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Fixes the game folder as the real path of the current folder: the program does it once at
// start-up. Until then (and after ForgetGameFolder) the current folder counts, found at each check.
bool FixGameFolder();
void ForgetGameFolder();
// The real path of the game folder; empty when it cannot be found.
std::string GameFolder();
// Whether the system can name a path of `length` bytes (on disk) below the game folder: the
// folder's real path, a separator and that path within PATH_MAX with the NUL. False also for a
// folder too deep to be named at all; *detail (when given) gets the folder's real path, or why the
// system cannot give it.
bool GameFolderHasRoomFor(std::size_t length, std::string* detail = nullptr);
// True when a real path (absolute, without links, "." or "..") is the game folder or lies in it.
bool LiesInGameFolder(const std::string& realPath);

// Why a write was refused: the link that leads outside, as the program reached it, and the real
// place it leads to. A path that leaves the game folder with no link on the way ("..", an absolute
// path) has no link, only the place.
struct WriteRefusal {
  std::string link;     // on disk (the disk's own bytes, UTF-8 as a rule)
  std::string leadsTo;  // the real place outside
  bool Refused() const { return !leadsTo.empty(); }
  // For the report, in CP932: what is wrong and both paths.
  std::string Describe() const;
  // The same in UTF-8, for the terminal.
  std::string DescribeUtf8() const;
};

// A write to the place the person chose in a file dialog (a replay saved where they wanted it),
// for as long as it lives, on its thread. The rule is against what a project decides, not against
// the person's own choice: a folder outside the game folder that the person chose is theirs and is
// written. What the project planted is still refused there: a link of the game folder that leads
// outside (the dialog opened in a replay folder that is such a link), or a link at the file's name
// inside the game folder. In the person's folder outside, the file's name is replaced, never
// followed, as everywhere through a temporary name and a rename.
class cPersonsChoice {
 public:
  cPersonsChoice();
  ~cPersonsChoice();
  cPersonsChoice(const cPersonsChoice&) = delete;
  cPersonsChoice& operator=(const cPersonsChoice&) = delete;
};

// The folder that a file will be written in, opened (so that nothing swapped in on the way later
// can move the write) and checked to lie in the game folder, and the file's name in it.
class cWritePlace {
 public:
  cWritePlace() = default;
  cWritePlace(const cWritePlace&) = delete;
  cWritePlace& operator=(const cWritePlace&) = delete;
  ~cWritePlace();
  // `diskPath` names on disk (relative to the current folder, or absolute) the file or folder to
  // write. With followLink a last component that is a symbolic link names the file that the link
  // leads to, through a chain of links (a save that the person moved within the project); without
  // it the name itself is the one written (a folder made, a name replaced or removed). False when a
  // folder on the way cannot be opened (Error) or lies outside the game folder (Refusal; Error is
  // then EPERM).
  bool Open(const std::string& diskPath, bool followLink);
  // The folder's descriptor (the place keeps it until Release or its end).
  int Folder() const { return m_nFolder; }
  // Hands the descriptor over: the caller closes it.
  int Release();
  const std::string& Name() const { return m_strName; }
  const std::string& FolderPath() const { return m_strFolder; }
  int Error() const { return m_nError; }
  const WriteRefusal& Refusal() const { return m_refusal; }

 private:
  bool Fail(int error);
  bool Refuse(std::string link, std::string leadsTo);
  int m_nFolder = -1;
  int m_nError = 0;
  std::string m_strName, m_strFolder;
  WriteRefusal m_refusal;
};

}  // namespace plat

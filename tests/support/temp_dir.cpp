/*
 * Moves the whole process into a scratch folder, so code that opens relative paths works there.
 * Constructor and destructor both switch directory and then drop cached folder state, which would
 * otherwise describe the previous one. The report functions use a bare file name, so they follow
 * whichever directory is current.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "platform/game_folder.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "shell/log.h"

TempDir::TempDir() {
  char tmpl[] = "/tmp/player-test-XXXXXX";
  // mkdtemp replaces the X's in place, so the template must be a writable array.
  char* p = mkdtemp(tmpl);
  m_path = p ? p : "/tmp";
  char cwd[4096];
  // Must precede the chdir; on failure m_oldCwd stays empty and the destructor skips switching
  // back.
  if (getcwd(cwd, sizeof(cwd))) m_oldCwd = cwd;
  if (chdir(m_path.c_str()) != 0) std::perror("chdir");
  plat::ForgetDirectoryListings();  // the resolver keeps relative folders by name
  // The folder is the test's game folder, whatever an earlier start in this process fixed.
  plat::ForgetGameFolder();
}

TempDir::~TempDir() {
  if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0) std::perror("chdir");
  plat::ForgetDirectoryListings();
  plat::ForgetGameFolder();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_path, ec);
}

void TempDir::Write(const std::string& rel, const std::string& bytes) const {
  std::filesystem::path p = std::filesystem::path(m_path) / rel;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes when this statement ends, so the bytes can be read back at once.
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& rel) const {
  std::ifstream in(std::filesystem::path(m_path) / rel, std::ios::binary);
  std::stringstream ss;
  // A missing file gives an empty string, just as an empty one does; Exists tells them apart.
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& rel) const {
  return std::filesystem::exists(std::filesystem::path(m_path) / rel);
}

std::vector<std::string> TempDir::Names(const std::string& rel) const {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_path) / rel, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadReport() {
  std::ifstream in("Report_Game.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void StartFreshReport() {
  ReportOpen("Report_Game.txt");
  plat::ClearMessageBoxLog();
  plat::ClearMessageBoxAnswers();
  plat::ResetClosePostCount();
}

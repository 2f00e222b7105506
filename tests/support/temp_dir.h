// A temporary folder that is the working directory for the life of a test, removed afterwards.
#pragma once
#include <string>
#include <vector>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return m_path; }
  // Writes or reads a file relative to the folder (plain Linux path, '/' separators).
  void Write(const std::string& rel, const std::string& bytes) const;
  std::string Read(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // The names in a folder of it (hidden ones too), sorted.
  std::vector<std::string> Names(const std::string& rel = ".") const;

 private:
  std::string m_path;
  std::string m_oldCwd;
};

// Reads the report file of the current run (Report_Game.txt in the working directory), as written.
std::string ReadReport();
// Starts a fresh report in the working directory and clears the message-box log and close counter.
void StartFreshReport();

#pragma once

// Makes the demo project in a folder by running the demo maker the build made, its output dropped:
// the tests that need the demo's real files play what a person would play.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Empty when the demo was made; otherwise why not.
inline std::string RunMakeDemo(const char* tool, const std::string& folder) {
  char* argv[] = {const_cast<char*>(tool), const_cast<char*>(folder.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool, &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return std::string("the demo maker cannot be started: ") + tool;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return "the demo maker was lost";
  if (!WIFEXITED(status)) return "the demo maker ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "the demo maker ended with status " + std::to_string(WEXITSTATUS(status));
  return "";
}

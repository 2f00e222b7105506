// Runs a command and says the most memory it held: the largest resident size of the command and of
// the processes it waited for, as the kernel counted it. A command that goes past a limit is ended
// at once, so that a program that takes memory without end cannot take the machine's with it.
//
//   peak_memory LIMIT_MB SECONDS COMMAND [ARGUMENT...]
//
// Prints "peak_memory: PEAK MB" on stderr, and the reason when it ended the command (its resident
// size past LIMIT_MB, or SECONDS gone). Exits with the command's status, 128 + the signal that ended
// it, 124 when it was ended for its time and 125 when it was ended for its memory.
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Resident size in bytes of one process, or 0 when it cannot be read (it has ended).
long long ResidentBytes(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/statm";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  const int n = std::fscanf(f, "%lld %lld", &size, &resident);
  std::fclose(f);
  return n == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: peak_memory LIMIT_MB SECONDS COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const long long limitMb = std::atoll(argv[1]);
  const double seconds = std::atof(argv[2]);
  if (limitMb <= 0 || seconds <= 0) {
    std::fprintf(stderr, "peak_memory: the limit and the time must be positive\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("peak_memory: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::fprintf(stderr, "peak_memory: cannot run %s: %s\n", argv[3], std::strerror(errno));
    _exit(127);
  }
  const double start = Now();
  int ended = 0;  // 124 for its time, 125 for its memory
  long long over = 0;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t r = wait4(child, &status, WNOHANG, &usage);
    if (r == child) break;
    if (r < 0 && errno != EINTR) {
      std::perror("peak_memory: wait4");
      return 2;
    }
    if (!ended) {
      const long long resident = ResidentBytes(child);
      if (resident > limitMb * 1024 * 1024) {
        over = resident;
        ended = 125;
        kill(child, SIGKILL);
      } else if (Now() - start > seconds) {
        ended = 124;
        kill(child, SIGKILL);
      }
    }
    usleep(5000);  // a look every 5 ms: a program that takes 1 GB a second passes the limit by 5 MB
  }
  std::fprintf(stderr, "peak_memory: %ld MB\n", usage.ru_maxrss / 1024);
  if (ended == 125) {
    std::fprintf(stderr, "peak_memory: ended %s: it held %lld MB, past the limit of %lld MB\n", argv[3],
                 over / (1024 * 1024), limitMb);
    return 125;
  }
  if (ended == 124) {
    std::fprintf(stderr, "peak_memory: ended %s: it ran longer than %g s\n", argv[3], seconds);
    return 124;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 2;
}

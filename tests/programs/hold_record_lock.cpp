// hold_record_lock FILE COMMAND [ARG...]: takes a write record lock (fcntl) on the whole of an
// existing file and runs the command in its own place, keeping the lock: the command's process
// holds it until it ends, as `flock --no-fork` does with the other kind of file lock.
//
// Exit status: 2 usage, or the file cannot be opened or locked (said on stderr); else the command's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: hold_record_lock FILE COMMAND [ARG...]\n");
    return 2;
  }
  // Not closed on exec: the lock stays with the process as long as one of its descriptors is open.
  const int fd = open(argv[1], O_RDWR | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) {
    std::fprintf(stderr, "hold_record_lock: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) != 0) {
    std::fprintf(stderr, "hold_record_lock: %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  execvp(argv[2], argv + 2);
  std::fprintf(stderr, "hold_record_lock: %s: %s\n", argv[2], std::strerror(errno));
  return 2;
}

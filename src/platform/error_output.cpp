#include "platform/error_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"

namespace plat {

namespace {

void WriteAllToStderr(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(STDERR_FILENO, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void WriteToStderr(const char* data, std::size_t size) {
  const std::size_t body = size > 0 && data[size - 1] == '\n' ? size - 1 : size;
  // A line of any length goes out whole in the common case; a longer one in pieces of this size.
  char visible[8192];
  std::size_t at = 0;
  while (at < size) {
    std::size_t n = 0;
    for (; n < sizeof visible && at + n < size; ++n)
      visible[n] = at + n < body ? VisibleByte(data[at + n]) : data[at + n];
    WriteAllToStderr(visible, n);
    at += n;
  }
}

void WriteErrorLine(const char* cp932Text, const std::string& utf8Detail) {
  std::string line = Cp932ToUtf8(cp932Text ? cp932Text : "");
  if (!utf8Detail.empty()) line += " (" + utf8Detail + ")";
  line += "\n";
  // The whole line at once, so that it is not interleaved with another's output.
  WriteToStderr(line.data(), line.size());
}

std::string CurrentFolderOnDisk() {
  char* here = ::getcwd(nullptr, 0);
  if (!here) return {};
  std::string folder = here;
  std::free(here);
  return folder;
}

std::string FileCreateError(int error) { return error ? std::strerror(error) : std::string(); }

std::string DisplaySetting() {
  const char* display = std::getenv("DISPLAY");
  return display ? std::string("DISPLAY=") + display : "DISPLAY unset";
}

}  // namespace plat

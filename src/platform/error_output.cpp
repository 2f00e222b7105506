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

std::size_t TerminalPiece(std::string_view bytes, std::size_t* at, char* out, std::size_t room) {
  const std::size_t body = !bytes.empty() && bytes.back() == '\n' ? bytes.size() - 1 : bytes.size();
  std::size_t i = *at, n = 0;
  // Each step writes at most 4 bytes (one character).
  while (i < bytes.size() && n + 4 <= room) {
    if (i == body) {  // the line's own end
      out[n++] = '\n';
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = Utf8CharLength(bytes, i);
    if (c == '\n' || c == '\r') {
      out[n++] = ' ';
      ++i;
    } else if (length == 0 || c < 0x20 || c == 0x7F ||
               (c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)) {  // U+0080-U+009F
      out[n++] = '?';
      i += length == 0 ? 1 : length;
    } else {
      std::memcpy(out + n, bytes.data() + i, length);
      n += length;
      i += length;
    }
  }
  *at = i;
  return n;
}

std::string TerminalText(std::string_view bytes) {
  std::string text;
  char piece[256];
  for (std::size_t at = 0; at < bytes.size();) text.append(piece, TerminalPiece(bytes, &at, piece, sizeof piece));
  return text;
}

void WriteToStderr(const char* data, std::size_t size) {
  // A line of any length goes out whole in the common case; a longer one in pieces of this size.
  char visible[8192];
  const std::string_view bytes(data, size);
  for (std::size_t at = 0; at < size;) WriteAllToStderr(visible, TerminalPiece(bytes, &at, visible, sizeof visible));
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

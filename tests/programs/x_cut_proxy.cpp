// An X display that breaks at once: it stands between one client and a real X server, passes the
// connection's set-up both ways, and cuts the connection when the client sends its first request
// after it. A client then loses its display in the first moments after it connected, before it
// can have done anything else.
//
// usage: x_cut_proxy SERVER_DISPLAY_NUMBER
// Listens on a free display number of its own (the abstract socket Xlib tries first), prints that
// number on a line of its own, serves one client, and ends after the cut: "cut" on stderr.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "x_cut_proxy: %s: %s\n", what, std::strerror(errno));
  std::exit(2);
}

// The socket address of display n: abstract (a leading NUL) or in the file system.
sockaddr_un Address(int n, bool abstract, socklen_t& length) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
  const std::size_t at = abstract ? 1 : 0;
  std::memcpy(a.sun_path + at, path.c_str(), path.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size() + (abstract ? 0 : 1));
  return a;
}

bool ReadAll(int fd, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

unsigned Card16(const unsigned char* p, bool bigEndian) {
  return bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x_cut_proxy SERVER_DISPLAY_NUMBER\n");
    return 2;
  }
  const int server = std::atoi(argv[1]);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener < 0) Die("socket");
  int own = -1;
  for (int n = 200; n < 1000 && own < 0; ++n) {
    socklen_t length;
    const sockaddr_un a = Address(n, true, length);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&a), length) == 0) own = n;
  }
  if (own < 0) Die("no free display number");
  if (::listen(listener, 4) != 0) Die("listen");
  std::printf("%d\n", own);
  std::fflush(stdout);

  const int client = ::accept(listener, nullptr, nullptr);
  if (client < 0) Die("accept");
  int upstream = ::socket(AF_UNIX, SOCK_STREAM, 0);
  bool connected = false;
  for (bool abstract : {true, false}) {
    socklen_t length;
    const sockaddr_un a = Address(server, abstract, length);
    if (::connect(upstream, reinterpret_cast<const sockaddr*>(&a), length) == 0) {
      connected = true;
      break;
    }
  }
  if (!connected) Die("connecting to the X server");

  // The client's set-up request: byte order, protocol version, and the lengths of the
  // authorisation's name and data, each padded to four bytes.
  unsigned char head[12];
  if (!ReadAll(client, head, sizeof head)) Die("reading the set-up request");
  const bool big = head[0] == 'B';
  std::vector<unsigned char> rest(Padded(Card16(head + 6, big)) + Padded(Card16(head + 8, big)));
  if (!ReadAll(client, rest.data(), rest.size())) Die("reading the set-up request");
  if (!WriteAll(upstream, head, sizeof head) || !WriteAll(upstream, rest.data(), rest.size()))
    Die("passing the set-up request");
  // The server's answer: eight bytes, then as many four-byte units as its bytes 6 and 7 say.
  unsigned char answer[8];
  if (!ReadAll(upstream, answer, sizeof answer)) Die("reading the set-up answer");
  std::vector<unsigned char> more(4 * static_cast<std::size_t>(Card16(answer + 6, big)));
  if (!ReadAll(upstream, more.data(), more.size())) Die("reading the set-up answer");
  if (!WriteAll(client, answer, sizeof answer) || !WriteAll(client, more.data(), more.size()))
    Die("passing the set-up answer");

  // The first request after the set-up: the connection breaks under it.
  pollfd wait{client, POLLIN, 0};
  while (::poll(&wait, 1, -1) < 0)
    if (errno != EINTR) Die("poll");
  ::close(upstream);
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
  ::close(listener);
  std::fprintf(stderr, "cut\n");
  return 0;
}

// An X display that breaks early: it stands between one client and a real X server, passes the
// connection's set-up both ways, then the client's first REQUESTS requests (and everything the
// server sends), and cuts the connection when the client sends the next one. A client then loses
// its display at a chosen moment of its first steps on it: right after it connected (0), or in the
// middle of what a library does as it sets itself up.
//
// usage: x_cut_proxy SERVER_DISPLAY_NUMBER [REQUESTS]   (default 0)
// Listens on a free display number of its own (the abstract socket Xlib tries first), prints that
// number on a line of its own, serves the first client (any other connection is closed at once, as
// a display that is not there would refuse it), and ends with it: "cut after N requests" on
// stderr, or "closed after N requests" when the client closed the connection first.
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

std::size_t Card32(const unsigned char* p, bool bigEndian) {
  return bigEndian ? (std::size_t{p[0]} << 24 | std::size_t{p[1]} << 16 | std::size_t{p[2]} << 8 | p[3])
                   : (std::size_t{p[3]} << 24 | std::size_t{p[2]} << 16 | std::size_t{p[1]} << 8 | p[0]);
}

// The length in bytes of the request at the start of the bytes, or 0 while too few are there to
// tell: a length in four-byte units at bytes 2 and 3, or, where that is 0 (a big request), at
// bytes 4 to 7.
std::size_t RequestLength(const std::vector<unsigned char>& bytes, bool bigEndian) {
  if (bytes.size() < 4) return 0;
  const unsigned units = Card16(bytes.data() + 2, bigEndian);
  if (units) return 4 * std::size_t{units};
  return bytes.size() < 8 ? 0 : 4 * Card32(bytes.data() + 4, bigEndian);
}

// Serves the connection: passes the set-up, then requests while fewer than `passing` have passed,
// and everything the server sends. True when it cut the
// connection; false when the client closed it first. *passed counts the requests passed.
bool Serve(int listener, int client, int server, long passing, long* passed) {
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

  // The requests: whole ones are passed on until the count is reached; the first byte of the next
  // one breaks the connection. The server's answers pass as they come.
  std::vector<unsigned char> pending;
  bool cut = false;
  *passed = 0;
  for (;;) {
    pollfd ends[3] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}, {listener, POLLIN, 0}};
    if (::poll(ends, 3, -1) < 0) {
      if (errno == EINTR) continue;
      Die("poll");
    }
    // One client only: another connection is closed at once.
    if (ends[2].revents) {
      const int other = ::accept(listener, nullptr, nullptr);
      if (other >= 0) ::close(other);
    }
    unsigned char chunk[65536];
    if (ends[1].revents) {
      const ssize_t n = ::read(upstream, chunk, sizeof chunk);
      if (n <= 0 || !WriteAll(client, chunk, static_cast<std::size_t>(n))) break;
    }
    if (!ends[0].revents) continue;
    const ssize_t n = ::read(client, chunk, sizeof chunk);
    if (n <= 0) break;
    pending.insert(pending.end(), chunk, chunk + n);
    for (std::size_t size;
         *passed < passing && (size = RequestLength(pending, big)) && pending.size() >= size;) {
      if (!WriteAll(upstream, pending.data(), size)) Die("passing a request");
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
      ++*passed;
    }
    if (*passed >= passing && !pending.empty()) {
      cut = true;
      break;
    }
  }
  ::close(upstream);
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
  return cut;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: x_cut_proxy SERVER_DISPLAY_NUMBER [REQUESTS]\n");
    return 2;
  }
  const int server = std::atoi(argv[1]);
  const long passing = argc == 3 ? std::atol(argv[2]) : 0;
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
  long passed = 0;
  const bool cut = Serve(listener, client, server, passing, &passed);
  ::close(listener);
  std::fprintf(stderr, "%s after %ld requests\n", cut ? "cut" : "closed", passed);
  return 0;
}

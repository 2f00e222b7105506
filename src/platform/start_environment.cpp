#include "platform/start_environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

namespace {

// True when a session bus can be reached: named by the environment, or the one of the user's
// session at its usual place (where the libraries look when none is named).
bool SessionBusThere() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st;
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// An address of a bus that starts nothing: /dev/null is no socket (a connection is refused at
// once), and no one but root can put one in its place.
constexpr const char* kNoBus = "unix:path=/dev/null";

}  // namespace

std::string AbsolutePathEntries(std::string_view path) {
  std::string kept;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find(':', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view entry = path.substr(at, end - at);
    if (!entry.empty() && entry.front() == '/') {
      if (!kept.empty()) kept += ':';
      kept += entry;
    }
    at = end + 1;
  }
  if (kept.empty()) {
    // An empty PATH would name the current folder again.
    const std::size_t n = ::confstr(_CS_PATH, nullptr, 0);
    std::string system(n > 0 ? n : 1, '\0');
    if (n > 0) ::confstr(_CS_PATH, system.data(), n);
    kept = system.c_str();
    if (kept.empty()) kept = "/usr/bin:/bin";
  }
  return kept;
}

void SettleEnvironment() {
  const char* path = std::getenv("PATH");
  const std::string kept = AbsolutePathEntries(path ? path : "");
  if (!path || kept != path) ::setenv("PATH", kept.c_str(), 1);
  if (SessionBusThere()) return;
  ::setenv("GSETTINGS_BACKEND", "memory", 0);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
}

}  // namespace plat

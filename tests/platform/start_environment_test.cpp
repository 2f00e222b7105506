// Nothing the libraries start is looked up in the current folder (the game folder, which is the
// project's): PATH keeps only its absolute entries.
#include <gtest/gtest.h>

#include <string>

#include "platform/start_environment.h"

namespace {

TEST(StartEnvironment, PathKeepsOnlyItsAbsoluteEntries) {
  const struct {
    std::string path, kept;
  } cases[] = {
      {"/usr/local/bin:/usr/bin:/bin", "/usr/local/bin:/usr/bin:/bin"},
      {".:/usr/bin:/bin", "/usr/bin:/bin"},
      {"/usr/bin::/bin", "/usr/bin:/bin"},  // an empty entry names the current folder
      {":/usr/bin:", "/usr/bin"},           // so do a leading and a trailing colon
      {"bin:./tools:../x:/opt/a b/bin", "/opt/a b/bin"},
      // Nothing left: an empty PATH would name the current folder again; the system's own path.
      {".", "/bin:/usr/bin"},
      {"", "/bin:/usr/bin"},
      {"::", "/bin:/usr/bin"},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::AbsolutePathEntries(c.path), c.kept) << "PATH=" << c.path;
}

}  // namespace

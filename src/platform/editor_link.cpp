/*
 * Supplies the startup show command and passes each notice to the installed receiver, then appends
 * it to a file if one is named.
 */
#include "platform/editor_link.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {
std::mutex lock;
EditorNoticeReceiver receiver;
}  // namespace

int StartupShowCommand() {
  const char* env = std::getenv("PLAYER_SHOW_COMMAND");
  if (!env || !*env) return 10;  // SW_SHOWDEFAULT
  return std::atoi(env);
}

void SetEditorNoticeReceiver(EditorNoticeReceiver r) {
  std::lock_guard<std::mutex> g(lock);
  receiver = std::move(r);
}

void SendEditorNotice(DWORD dwData, std::int32_t payload) {
  EditorNoticeReceiver r;
  {
    std::lock_guard<std::mutex> g(lock);
    // The receiver is copied under the lock and called outside it, so it may itself call
    // SetEditorNoticeReceiver without deadlock.
    r = receiver;
  }
  if (r) r(dwData, payload);
  if (const char* path = std::getenv("PLAYER_EDITOR_NOTICES")) {
    if (std::FILE* f = std::fopen(path, "ab")) {
      std::fprintf(f, "%u %d\n", dwData, payload);
      std::fclose(f);
    }
  }
}

}  // namespace plat

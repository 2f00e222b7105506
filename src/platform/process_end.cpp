#include "platform/process_end.h"

#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "platform/cp932.h"

namespace plat {

namespace {

std::atomic<EndLineWriter> lineWriter{nullptr};
std::atomic<bool> ending{false};
thread_local bool endingHere = false;
std::atomic<int> runGuards{0};
// Set by the signal handler, taken by the window thread.
std::atomic<int> hangup{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

void OnHangup(int) { hangup.store(1); }

// Nothing caught it: the thread's state is whatever the throw left, so nothing of it is trusted
// further (not even to unwind into a close). Nothing is allocated here: the exception may be
// bad_alloc.
[[noreturn]] void OnTerminate() {
  char line[1024];
  std::snprintf(line, sizeof line, "処理を続けられません！ (terminate)");
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
      std::snprintf(line, sizeof line, "例外が処理されませんでした！ (%s)", e.what());
    } catch (const char* text) {
      std::snprintf(line, sizeof line, "例外が処理されませんでした！ (%s)", text ? text : "");
    } catch (...) {
      std::snprintf(line, sizeof line, "例外が処理されませんでした！");
    }
  }
  EndAbruptly(line);
}

// A library called exit() (Xlib's and GTK's handlers of a broken display do) while the game thread
// may still run: the exit handlers after this one would destroy the globals it uses.
void OnExitDuringRun() {
  if (runGuards.load() > 0) EndAbruptly("実行中に終了処理が呼ばれました！ (exit)");
}

// GLib aborts after a fatal message (g_error, or a critical made fatal); the message is kept in
// the report instead and the process ends as every abrupt end does.
GLogWriterOutput WriteGLibLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) {
    const char* domain = "";
    const char* message = "";
    for (gsize i = 0; i < count; ++i) {
      if (fields[i].length >= 0) continue;  // not text
      if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
      if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
    }
    const std::string text = Utf8ToCp932(message);
    char line[1024];
    std::snprintf(line, sizeof line, "致命的なエラーです！ (%s: %s)", domain, text.c_str());
    EndAbruptly(line);
  }
  return g_log_writer_default(level, fields, count, data);
}

void InstallOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::set_terminate(OnTerminate);
    g_log_set_writer_func(WriteGLibLog, nullptr, nullptr);
    // A process started with the hang-up ignored (nohup) keeps ignoring it.
    struct sigaction now {};
    if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
      struct sigaction on {};
      on.sa_handler = OnHangup;
      sigemptyset(&on.sa_mask);
      on.sa_flags = SA_RESTART;
      sigaction(SIGHUP, &on, nullptr);
    }
    if (sigaction(SIGPIPE, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
  });
}

}  // namespace

void SetEndLineWriter(EndLineWriter writer) { lineWriter = writer; }

void EndAbruptly(const char* line) {
  // Here again on the same thread (the writer failed on its way): no second line.
  if (endingHere) std::_Exit(kExitAbrupt);
  endingHere = true;
  if (ending.exchange(true))
    for (;;) pause();
  if (EndLineWriter writer = lineWriter.load()) {
    try {
      writer(line ? line : "");
    } catch (...) {
    }
  }
  std::_Exit(kExitAbrupt);
}

RunGuard::RunGuard() {
  InstallOnce();
  ++runGuards;
  std::atexit(OnExitDuringRun);
}

RunGuard::~RunGuard() { --runGuards; }

void RunGuard::Renew() { std::atexit(OnExitDuringRun); }

bool TakeHangup() { return hangup.exchange(0) != 0; }

}  // namespace plat

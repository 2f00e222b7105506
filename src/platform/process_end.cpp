#include "platform/process_end.h"

#include <SDL.h>
#include <dlfcn.h>
#include <glib.h>
#include <iconv.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>

#include "platform/cp932.h"
#include "platform/error_output.h"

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

// The converter of the line for the terminal, opened ahead (see InstallOnce): the end may come from
// a bad_alloc, where nothing can be allocated any more.
iconv_t TerminalConverter() {
  static const iconv_t converter = iconv_open("UTF-8", "CP932");
  return converter;
}

// The line on stderr as well, in UTF-8 as terminals and logs expect: the report is code page 932,
// and the next start empties it. Nothing allocated; a character that does not convert shows as '?'.
void WriteLineToStderr(const char* line) {
  char out[4096];
  char* outAt = out;
  std::size_t outLeft = sizeof out - 1;  // room for the line's end
  char* in = const_cast<char*>(line);
  std::size_t inLeft = std::strlen(line);
  const iconv_t converter = TerminalConverter();
  const bool converts = converter != reinterpret_cast<iconv_t>(-1);
  while (inLeft > 0 && outLeft > 0) {
    if (converts) {
      if (iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) break;  // too long: the line is cut
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    const unsigned char c = static_cast<unsigned char>(*in);
    const std::size_t size = inLeft >= 2 && IsCp932Lead(c) ? 2 : 1;
    *outAt++ = c < 0x80 ? static_cast<char>(c) : '?';
    --outLeft;
    in += size;
    inLeft -= size;
  }
  *outAt++ = '\n';
  WriteToStderr(out, static_cast<std::size_t>(outAt - out));
}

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

constexpr const char* kExitLine = "実行中に終了処理が呼ばれました！ (exit)";

// The C library calls its own exit() directly, past the program's (see exit below): from error()
// and the like. Its exit handlers run newest first, so this one still comes before the globals'
// destructors, though after those of objects built since the last registration.
void OnExitDuringRun() {
  if (runGuards.load() > 0) EndAbruptly(kExitLine);
}

// The C library's exit() runs the calling thread's thread_local destructors before any exit
// handler: on the thread that made the guard, the one that runs the start-up, this one comes first
// whatever the start-up has built since. The program's own end returns from main after the guard
// is gone, and passes through here without a word.
struct ExitWatch {
  ~ExitWatch() { OnExitDuringRun(); }
};
thread_local ExitWatch exitWatch;

// The X error that GTK's handler is taking on this thread, when the program's own handler passed
// it on (see ToolkitXErrorCall).
struct ToolkitXError {
  bool taking = false;
  int code = 0, request = 0, minor = 0;
};
thread_local ToolkitXError toolkitXError;

// GTK's handler of an X error on its connection that none of its traps expected says so in a
// warning and then ends the process with _exit(1), where nothing of the program runs: the warning
// is the one place where the program can learn of it. Passed on by the program's own handler, the
// error is known as it stands, whatever the warning's words. GTK's handler is in place by itself
// only inside GTK's own traps: there the warning is known by its details, which name the error
// ("error_code 5 request_code 19 ... minor_code 0"), or by its sentence; GTK translates neither.
void EndIfToolkitXError(const char* message) {
  if (toolkitXError.taking) EndOnXError(toolkitXError.code, toolkitXError.request, toolkitXError.minor);
  int code = 0, request = 0, minor = 0;
  const char* details = std::strstr(message, "error_code ");
  const char* minorAt = std::strstr(message, "minor_code ");
  if (details && minorAt && std::sscanf(details, "error_code %d request_code %d", &code, &request) == 2 &&
      std::sscanf(minorAt, "minor_code %d", &minor) == 1)
    EndOnXError(code, request, minor);
  if (std::strstr(message, "received an X Window System error")) EndAbruptly("X サーバーのエラーで終了します！ (GTK)");
}

// GLib aborts after a fatal message (g_error, or a critical made fatal); the message is kept in
// the report instead and the process ends as every abrupt end does.
GLogWriterOutput WriteGLibLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const char* domain = "";
  const char* message = "";
  for (gsize i = 0; i < count; ++i) {
    if (fields[i].length >= 0) continue;  // not text
    if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
    if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
  }
  if (!domain) domain = "";
  if (!message) message = "";
  if (std::strcmp(domain, "Gdk") == 0 && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)))
    EndIfToolkitXError(message);
  if (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR)) {
    const std::string text = Utf8ToCp932(message);
    char line[1024];
    std::snprintf(line, sizeof line, "致命的なエラーです！ (%s: %s)", domain, text.c_str());
    EndAbruptly(line);
  }
  // GLib's own writer escapes a message's controls ("\u009b") but lets line breaks and tabs
  // through, so a file name that a warning quotes could start a line of its own: its line, in the
  // words GLib puts before it (without colours), goes through the program's own filter instead, to
  // stderr at every level. What GLib would leave out (debug and info messages unless asked for)
  // stays out; a journal takes the message as GLib gives it, which shows no terminal anything.
  if (g_log_writer_default_would_drop(level, domain[0] ? domain : nullptr)) return G_LOG_WRITER_HANDLED;
  if (g_log_writer_is_journald(STDERR_FILENO) &&
      g_log_writer_journald(level, fields, count, nullptr) == G_LOG_WRITER_HANDLED)
    return G_LOG_WRITER_HANDLED;
  gchar* text = g_log_writer_format_fields(level, fields, count, FALSE);
  if (!text) return G_LOG_WRITER_UNHANDLED;
  // GLib starts a warning's text with an empty line of its own, which stays one.
  const char* body = text;
  while (*body == '\n') WriteToStderr(body++, 1);
  std::string line = body;
  g_free(text);
  line += '\n';
  WriteToStderr(line.data(), line.size());
  return G_LOG_WRITER_HANDLED;
}

// SDL writes its messages to stderr as they stand: they reach the terminal through the program's
// own filter, as every other line does, with the words SDL puts before them.
void WriteSdlLog(void*, int, SDL_LogPriority priority, const char* message) {
  static const char* const kPrefixes[] = {"", "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL"};
  const int at = priority > 0 && priority < SDL_NUM_LOG_PRIORITIES ? priority : 0;
  std::string line = std::string(kPrefixes[at]) + ": " + (message ? message : "") + "\n";
  WriteToStderr(line.data(), line.size());
}

void InstallOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    TerminalConverter();
    std::set_terminate(OnTerminate);
    g_log_set_writer_func(WriteGLibLog, nullptr, nullptr);
    SDL_LogSetOutputFunction(WriteSdlLog, nullptr);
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

ToolkitXErrorCall::ToolkitXErrorCall(int code, int request, int minor) { toolkitXError = {true, code, request, minor}; }

ToolkitXErrorCall::~ToolkitXErrorCall() { toolkitXError.taking = false; }

void EndOnXError(int code, int request, int minor) {
  char line[256];
  std::snprintf(line, sizeof line, "X サーバーのエラーで終了します！ (エラー %d, 要求 %d.%d)", code, request, minor);
  EndAbruptly(line);
}

void EndAbruptly(const char* line) {
  // Here again on the same thread (the writer failed on its way): no second line.
  if (endingHere) std::_Exit(kExitAbrupt);
  endingHere = true;
  if (ending.exchange(true))
    for (;;) pause();
  // First the terminal: the report's writer may wait a moment for the report's lock.
  WriteLineToStderr(line ? line : "");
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
  [[maybe_unused]] ExitWatch& made = exitWatch;  // made on this thread, to be destroyed at its exit()
}

RunGuard::~RunGuard() { --runGuards; }

void RunGuard::Renew() { std::atexit(OnExitDuringRun); }

bool TakeHangup() { return hangup.exchange(0) != 0; }

}  // namespace plat

// The program's exit(), which every call binds to: the program's own (std::exit is this one) and
// the shared libraries' (the executable's definition comes first in the dynamic linker's lookup;
// the build exports it for libraries loaded later). While the game may run, exit() from any
// thread or callback (a library's handler of a broken display, a library that gives up) would run
// the exit handlers, newest first: the destructors of statics built lazily on the game thread,
// and of what libraries made, before anything else, under the threads still using them. It ends
// the process as every abrupt end does instead. Otherwise it is the C library's exit().
extern "C" void exit(int status) noexcept {
  if (plat::runGuards.load() > 0) plat::EndAbruptly(plat::kExitLine);
  using ExitFn = void (*)(int);
  static const auto libraryExit = reinterpret_cast<ExitFn>(dlsym(RTLD_NEXT, "exit"));
  if (libraryExit) libraryExit(status);
  // Without the C library's exit (it cannot be missing): the process ends all the same.
  std::_Exit(status);
}

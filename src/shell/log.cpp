#include "shell/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/cp932.h"
#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/kept_file.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "shell/globals.h"

namespace {

struct DebugLogState {
  std::string fileName;
  std::atomic<int> enabled{0};
  bool started = false;
  plat::MadeFile made;
};

DebugLogState& DebugLog() {
  static DebugLogState s;
  return s;
}

std::string& ReportFile() {
  static std::string s;
  return s;
}

// The file ReportOpen started, kept open for the run: the report is written there and nowhere
// else, and its last line needs no lookup.
plat::cKeptFile& ReportKept() {
  static plat::cKeptFile s;
  return s;
}

FullScreenBoxFn fullScreenBox = nullptr;

// The last error line of the report that no box has said on the terminal since, and whether an end
// after a failure was asked for already (what ends the program is said once). Under FileLock.
struct UnsaidError {
  std::string line;
  bool pending = false;
  bool closeAsked = false;
};

UnsaidError& Unsaid() {
  static UnsaidError s;
  return s;
}

// Every thread writes to the two files; one line at a time, so lines never mix.
std::mutex& FileLock() {
  static std::mutex m;
  return m;
}

constexpr std::size_t kLineBuffer = 1024;

// Text files end their lines with CR LF, as the Windows text mode wrote them. They are read as
// code page 932: a name from the disk that a line holds shows "?" for each character that code
// page has no form for (the terminal's lines keep the name itself).
std::string Line(const std::string& text) { return plat::ReadableCp932(text) + "\r\n"; }

void DebugWrite(const std::string& text) {
  DebugLogState& s = DebugLog();
  if (!s.enabled) return;
  std::lock_guard<std::mutex> hold(FileLock());
  // The first line of a run starts the file afresh.
  if (!s.started) {
    s.started = true;
    plat::WriteFreshFile(s.fileName, Line(text), nullptr, &s.made);
  } else {
    plat::AppendToFile(s.fileName, Line(text), false, &s.made);
  }
}

// The report is only written while the file ReportOpen started is there under its name.
bool AppendToReport(const std::string& text) { return ReportKept().Append(Line(text)); }

}  // namespace

std::string FormatBounded(std::size_t size, const char* format, va_list args) {
  std::string buf(size, '\0');
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buf.data(), size, format, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<std::size_t>(n) < size) {
    buf.resize(static_cast<std::size_t>(n));
    return buf;
  }
  // Too long for the buffer: format whole, then keep what fits without splitting a character.
  std::string whole(static_cast<std::size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(whole.data(), whole.size(), format, copy);
  va_end(copy);
  whole.resize(plat::Cp932CutLength(std::string_view(whole.data(), static_cast<std::size_t>(n)), size - 1));
  return whole;
}

void LogSetFile(int enabled, const char* fileName) {
  std::lock_guard<std::mutex> hold(FileLock());
  DebugLog().enabled = enabled;
  DebugLog().fileName = fileName ? fileName : "";
  DebugLog().started = false;
}

bool LogIsEnabled() { return DebugLog().enabled != 0; }

void LogPuts(const char* text) { DebugWrite(text ? text : ""); }

void LogPrintf(const char* format, ...) {
  if (!DebugLog().enabled) return;
  va_list ap;
  va_start(ap, format);
  std::string s = FormatBounded(5120, format, ap);
  va_end(ap);
  DebugWrite(s);
}

void LogFatal(plat::HWND hwnd, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = FormatBounded(5120, format, ap);
  va_end(ap);
  if (DebugLog().enabled) DebugWrite(s);
  // An error that a scene let out ends the game: the report and the terminal say which, and the
  // end is a failing one, so that it is told from a person's quit (the debug log is mostly off).
  ReportPrintf("App : ended by an error (%s)", s.c_str());
  plat::WriteErrorLine("エラーで終了しました！", plat::Cp932ToUtf8(s));
  plat::PostMessageA(hwnd, plat::WM_CLOSE, kCloseAfterError, 0);
}

int ReportOpen(const char* path, int* error) {
  std::lock_guard<std::mutex> hold(FileLock());
  ReportFile() = path ? path : "";
  Unsaid() = UnsaidError{};
  return ReportKept().Start(ReportFile(), error) ? 1 : 0;
}

const std::string& ReportPath() { return ReportFile(); }

int ReportPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = FormatBounded(5120, format, ap);
  va_end(ap);
  std::lock_guard<std::mutex> hold(FileLock());
  return AppendToReport(s) ? 1 : 0;
}

void ReportLastLine(const char* text) {
  std::unique_lock<std::mutex> hold(FileLock(), std::defer_lock);
  for (int tries = 0; tries < 500 && !hold.try_lock(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Straight to the file kept open since the start: a lookup would wait for the file system's
  // lock, which the thread that is ending (or one parked for good) may hold.
  ReportKept().AppendNow(text ? text : "", "\r\n");
}

namespace {

// One error line to the report and the debug log, and to an error box when asked.
int ReportErrLine(bool box, const char* format, va_list ap) {
  const std::string s = FormatBounded(kLineBuffer, format, ap);
  {
    std::lock_guard<std::mutex> hold(FileLock());
    Unsaid().line = s;
    Unsaid().pending = true;
    if (!AppendToReport(s)) return 0;
  }
  DebugWrite(s);
  if (box) ErrBoxPrintf("%s", s.c_str());  // shown as text, never formatted a second time
  return 1;
}

}  // namespace

int ReportErr(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = ReportErrLine(false, format, ap);
  va_end(ap);
  return r;
}

int ReportErrBox(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = ReportErrLine(true, format, ap);
  va_end(ap);
  return r;
}

void SetFullScreenBoxHandler(FullScreenBoxFn fn) { fullScreenBox = fn; }

int MesBox(const char* text, const char* caption, plat::UINT type) {
  if (fullScreenBox) {
    int r = fullScreenBox(text, caption, type);
    if (r >= 0) return r;
  }
  return plat::MessageBoxA(nullptr, text, caption, type);
}

void WriteBoxLine(const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> hold(FileLock());
    Unsaid().pending = false;  // the box tells of the failure
  }
  std::string line = std::string(caption ? caption : "") + ": " + (text ? text : "");
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';  // CP932 trail bytes are never below 0x40
  plat::WriteErrorLine(line.c_str(), "");
}

int ErrBox(const char* text) {
  WriteBoxLine("エラー", text);
  return MesBox(text, "エラー", plat::MB_OK);
}

int ErrBoxPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = FormatBounded(kLineBuffer, format, ap);
  va_end(ap);
  return ErrBox(s.c_str());
}

void DebugBoxPrintf(const char* format, ...) {
  if (!DebugLog().enabled) return;
  va_list ap;
  va_start(ap, format);
  std::string s = FormatBounded(kLineBuffer, format, ap);
  va_end(ap);
  MesBox(s.c_str(), "エラー", plat::MB_OK);
}

void MemoryErrorExit() {
  ErrBox("メモリが不足しています！");
  PostErrorClose();
}

void PostErrorClose() {
  // An end that no box told of says on the terminal the report's error line that led to it.
  std::string line;
  {
    std::lock_guard<std::mutex> hold(FileLock());
    if (Unsaid().pending && !Unsaid().closeAsked) line = Unsaid().line;
    Unsaid().pending = false;
    Unsaid().closeAsked = true;
  }
  if (!line.empty()) plat::WriteErrorLine("エラーで終了しました！", plat::Cp932ToUtf8(line));
  plat::PostMessageA(hWndMain, plat::WM_CLOSE, kCloseAfterError, 0);
}

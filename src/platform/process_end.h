// How the process ends when something other than the close ends it, from the start-up on: the
// display's connection lost, a library's fatal handler, an exception that nothing catches, exit()
// called by a library, the terminal's hang-up.
//
// exit() would run the exit handlers and destroy the program's globals while the game thread still
// draws with them; a signal's default would end the process without a word. Instead the process
// writes one line to stderr (UTF-8) and to the report and ends at once with status 4, freeing
// nothing. No user file is left half-written by that: each is written under another name and
// renamed over the old one, so the old file or the whole new one is there.
#pragma once

namespace plat {

// The status of a process ended that way: neither a close (0) nor a start refused or an end after
// an error box (1), so that a script can tell a crash from the program's own refusal.
constexpr int kExitAbrupt = 4;

// Writes the line (code page 932) that says why the process ends; the shell's writes it to the
// report. It is called once, right before the end, from whatever thread met the cause.
using EndLineWriter = void (*)(const char* line);
void SetEndLineWriter(EndLineWriter writer);

// Writes the line to stderr, in UTF-8, and through the writer, then ends the process with
// kExitAbrupt. A second thread that comes here meanwhile waits for the end.
[[noreturn]] void EndAbruptly(const char* line);

// An X error that nothing takes, on any connection of the process (SDL's, GTK's, the program's
// own): its line, naming the error code and the request's major and minor codes, and the end.
[[noreturn]] void EndOnXError(int code, int request, int minor);

// Lives while GTK's handler of X errors takes an error that the program's handler passed on: a
// warning of GTK meanwhile is GTK's word that none of its traps expected the error (it then ends
// the process with _exit), and the process ends as above with that error's line, whatever the
// language of the warning.
class ToolkitXErrorCall {
 public:
  ToolkitXErrorCall(int code, int request, int minor);
  ~ToolkitXErrorCall();
  ToolkitXErrorCall(const ToolkitXErrorCall&) = delete;
  ToolkitXErrorCall& operator=(const ToolkitXErrorCall&) = delete;
};

// While a RunGuard lives, the process ends as above on an exception that nothing catches (on any
// thread), on a fatal message of GLib (GTK's library), on an X error that GTK does not expect, and
// on exit() from anywhere (the program defines exit(): see process_end.cpp; the C library's own
// calls of its exit() are met on the thread that made the guard before any exit handler runs, on
// other threads before the handlers registered up to the last Renew); a hang-up
// (SIGHUP, the terminal closed) becomes a close of the main window, as SIGINT and SIGTERM do, unless
// the process was started with it ignored; and a write to a pipe or socket whose reader has gone
// fails instead of ending the process (SIGPIPE is ignored).
class RunGuard {
 public:
  RunGuard();
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  // Exit handlers run newest first: this puts the guard before those of the objects made since.
  void Renew();
};

// A hang-up came and no close was asked for it yet; taking it clears it.
bool TakeHangup();

}  // namespace plat

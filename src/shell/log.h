// The report "Report_Game.txt" and the debug log "EC_Game.txt", and the error boxes.
// Every line is written to its file at once, so the file is complete even if the program dies.
#pragma once
#include <cstdarg>
#include <string>

#include "platform/win_types.h"

#define PLAYER_PRINTF(a, b) __attribute__((format(printf, a, b)))

// Names the debug log and turns it on or off; the file starts empty at its first line after this.
void LogSetFile(int enabled, const char* fileName);
void LogPuts(const char* text);
void LogPrintf(const char* format, ...) PLAYER_PRINTF(1, 2);
void LogFatal(plat::HWND hwnd, const char* format, ...) PLAYER_PRINTF(2, 3);
bool LogIsEnabled();

// Starts the report empty, and keeps it open for the run (platform/kept_file.h): the user's own
// plain file is emptied in place, whatever else stood under its name (a link, a FIFO, a file with a
// second name) is replaced, never written through. 0 when it cannot be made; *error then holds the
// system's reason.
int ReportOpen(const char* path, int* error = nullptr);
int ReportPrintf(const char* format, ...) PLAYER_PRINTF(1, 2);
int ReportErr(const char* format, ...) PLAYER_PRINTF(1, 2);
int ReportErrBox(const char* format, ...) PLAYER_PRINTF(1, 2);
const std::string& ReportPath();
// The report's last line, written as the process ends abruptly (platform/process_end.h). It waits
// half a second at most for the line being written (by another thread, or by this one when its
// writing failed on the way), and then writes without waiting any longer: straight to the file
// that ReportOpen keeps open, taking no other lock.
void ReportLastLine(const char* text);

int MesBox(const char* text, const char* caption, plat::UINT type);
// A box that tells of a failure is also said on the terminal, before it shows: the box may be the
// last the program shows, and whoever started it from a terminal, or a script, reads there why it
// ended. One line in UTF-8: the caption, ": " and the text.
void WriteBoxLine(const char* caption, const char* text);
int ErrBox(const char* text);
int ErrBoxPrintf(const char* format, ...) PLAYER_PRINTF(1, 2);
void DebugBoxPrintf(const char* format, ...) PLAYER_PRINTF(1, 2);
void MemoryErrorExit();
// Asks the main window to close because of a failure the program cannot go on from (its box, if
// any, already shown): the program ends through its normal shutdown, with status 1, so whoever
// started it can tell the end from a person's quit. When no box has told of the failure since the
// report's last error line, that line is said on stderr ("エラーで終了しました！ (LINE)"), once
// however many closes are asked.
void PostErrorClose();

// The drawing layer installs this once its device is up: while it runs full screen, boxes are
// shown through its dialog mode. The function answers -1 when the display is in a window, so the
// ordinary box is shown.
using FullScreenBoxFn = int (*)(const char* text, const char* caption, plat::UINT type);
void SetFullScreenBoxHandler(FullScreenBoxFn fn);

// Formats into a buffer of `size` bytes (including the NUL), cutting the text at the buffer on a
// character boundary rather than overflowing it.
std::string FormatBounded(std::size_t size, const char* format, va_list args);

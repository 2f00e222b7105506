// Front-end operations that the play scene already calls but that are not written yet. Each keeps
// the game running until it is written; whoever writes one deletes it here.
#include "frontend/menu_cursor.h"
#include "frontend/play_services.h"
#include "frontend/rank_book.h"
#include "frontend/replay_record.h"

// ---- Command window and menu cursor ----
cMenuCursor MenuCursor;
// One position on the stack, all zero.
void cMenuCursor::Reset() {
  Stack.assign(1, CURSORPOS{});
  lpTop = &Stack[0];
  lpBelow = nullptr;
}
// Opens a sub-menu position.
void cMenuCursor::Push(int) {}
// Closes a sub-menu position.
void cMenuCursor::Pop(int) {}
// Moves the cursor on a grid and computes its drawing position.
void cMenuCursor::MoveGrid(const cInput&, int, int, int, int, int, int) {}
// Moves the cursor in a scrolling list.
void cMenuCursor::MoveList(const cInput&, int, std::int32_t&, int, int, int, int, int, int) {}
// The cursor sound of a movement.
void cMenuCursor::PlayCursorSound(const cInput&, int, int) {}
// The number of enabled entries.
int cCmd::GetCmdCount(const std::vector<cCmdEntry>& list) {
  int n = 0;
  for (const cCmdEntry& e : list) n += e.bEnabled ? 1 : 0;
  return n;
}
// The list index of the n-th enabled entry.
std::uint32_t cCmd::GetCmdNum(int n, const std::vector<cCmdEntry>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].bEnabled && n-- == 0) return static_cast<std::uint32_t>(i);
  return 0;
}
// The command window.
void cCmd::Draw(DDSURFACEDATA*, int, int, const std::vector<cCmdEntry>&) {}
// The left edge that centres the window on x.
int cCmd::CenterX(int x, const std::vector<cCmdEntry>&) { return x; }

// ---- System data file ----
// System texts as a framed list.
void DrawTextList(DDSURFACEDATA*, int, int, int, int, int) {}

// ---- Rankings and result panel ----
// Reads the ranking file of a play kind; the book gets its defaults when there is none.
int LoadRanking(cRankBook& book, int, const std::string&, int, int, int) {
  book.SetDefaults();
  return 0;
}
// The stage-result panel.
void DrawStageResult(DDSURFACEDATA*, int, int, const int*) {}

// ---- Replays ----
// The F1 / F2 check.
int RequestReplaySave() { return 0; }
// Appends one frame.
void cReplay::RecordFrame(std::uint16_t, std::uint16_t) {}
// The next frame's words; 1 at the end of the replay.
int cReplay::PlayFrame(std::uint16_t&, std::uint16_t&) { return 0; }
// Clears both streams and both run lists.
void cReplay::Reset() {}

// Message boxes. Every box is logged; tests and display-less runs answer boxes from a script, so
// nothing waits for a person who is not there.
#pragma once
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace plat {

struct MessageBoxRecord {
  std::string text;     // CP932, as the program passed it
  std::string caption;  // CP932
  UINT type = 0;
  int answer = 0;
};

// Shows a box (a GTK message dialog on the main thread, modal and kept above the main window) or
// takes the next scripted answer. Text and caption are CP932.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// Scripted answers are taken first, in order. The environment variable PLAYER_BOX_ANSWERS
// ("yes,no,ok,cancel", comma separated) adds answers at the first box. When no answer is scripted
// and the run is display-less (PLAYER_HEADLESS set or SDL's dummy video driver), the default
// button answers: OK, or Yes for a question.
void PushMessageBoxAnswer(int answer);
void ClearMessageBoxAnswers();

// Whether the next box would be answered by someone: a scripted answer waits, or the run can show
// the box to a person (it is not display-less).
bool BoxCanBeAnswered();

// Boxes shown so far in this run (tests read and clear it). With PLAYER_BOX_LOG set, each box is
// also appended to that file as "caption|text" in UTF-8.
std::vector<MessageBoxRecord> GetMessageBoxLog();
void ClearMessageBoxLog();

bool IsHeadless();

}  // namespace plat

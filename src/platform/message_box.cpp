#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/cp932.h"

namespace plat {

namespace {

std::mutex lock;
std::deque<int> answers;
std::vector<MessageBoxRecord> boxLog;
bool envRead = false;

int ParseAnswer(const std::string& word) {
  if (word == "yes") return IDYES;
  if (word == "no") return IDNO;
  if (word == "cancel") return IDCANCEL;
  return IDOK;
}

void ReadEnvAnswersLocked() {
  if (envRead) return;
  envRead = true;
  const char* env = std::getenv("PLAYER_BOX_ANSWERS");
  if (!env) return;
  std::string all(env), word;
  for (char c : all + ",") {
    if (c == ',') {
      if (!word.empty()) answers.push_back(ParseAnswer(word));
      word.clear();
    } else if (c != ' ') {
      word.push_back(c);
    }
  }
}

int DefaultAnswer(UINT type) {
  switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
  }
}

int ShowSdlBox(const std::string& text, const std::string& caption, UINT type) {
  std::string t = Cp932ToUtf8(text), c = Cp932ToUtf8(caption);
  SDL_MessageBoxButtonData buttons[3];
  int n = 0;
  switch (type & 0xF) {
    case MB_YESNO:
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"};
      buttons[n++] = {0, IDNO, "いいえ"};
      break;
    case MB_YESNOCANCEL:
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"};
      buttons[n++] = {0, IDNO, "いいえ"};
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "キャンセル"};
      break;
    case MB_OKCANCEL:
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "キャンセル"};
      break;
    default:
      buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
      break;
  }
  // The button texts above are CP932 literals; SDL wants UTF-8.
  std::string labels[3];
  for (int i = 0; i < n; ++i) {
    labels[i] = Cp932ToUtf8(buttons[i].text);
    buttons[i].text = labels[i].c_str();
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
  if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data{flags, nullptr, c.c_str(), t.c_str(), n, buttons, nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return DefaultAnswer(type) == IDYES ? IDNO : IDCANCEL;
  return pressed;
}

}  // namespace

bool IsHeadless() {
  if (std::getenv("PLAYER_HEADLESS")) return true;
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  return drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0);
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  MessageBoxRecord rec{text ? text : "", caption ? caption : "", type, 0};
  bool scripted = false;
  {
    std::lock_guard<std::mutex> g(lock);
    ReadEnvAnswersLocked();
    if (!answers.empty()) {
      rec.answer = answers.front();
      answers.pop_front();
      scripted = true;
    }
  }
  if (!scripted) rec.answer = IsHeadless() ? DefaultAnswer(type) : ShowSdlBox(rec.text, rec.caption, type);
  if (const char* path = std::getenv("PLAYER_BOX_LOG")) {
    if (FILE* f = std::fopen(path, "ab")) {
      std::string line = Cp932ToUtf8(rec.caption) + "|" + Cp932ToUtf8(rec.text) + "\n";
      std::fwrite(line.data(), 1, line.size(), f);
      std::fclose(f);
    }
  }
  std::lock_guard<std::mutex> g(lock);
  boxLog.push_back(rec);
  return rec.answer;
}

void PushMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> g(lock);
  ReadEnvAnswersLocked();
  answers.push_back(answer);
}

void ClearMessageBoxAnswers() {
  std::lock_guard<std::mutex> g(lock);
  envRead = true;
  answers.clear();
}

std::vector<MessageBoxRecord> GetMessageBoxLog() {
  std::lock_guard<std::mutex> g(lock);
  return boxLog;
}

void ClearMessageBoxLog() {
  std::lock_guard<std::mutex> g(lock);
  boxLog.clear();
}

}  // namespace plat

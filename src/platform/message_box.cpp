#include "platform/message_box.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/cp932.h"
#include "platform/gtk_modal.h"
#include "platform/window.h"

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

struct Button {
  int id;
  const char* label;  // CP932
};

// The buttons of a box type, as Windows labels them in Japanese.
int ButtonsOf(UINT type, Button* out) {
  int n = 0;
  switch (type & 0xF) {
    case MB_YESNO:
      out[n++] = {IDYES, "はい(&Y)"};
      out[n++] = {IDNO, "いいえ(&N)"};
      break;
    case MB_YESNOCANCEL:
      out[n++] = {IDYES, "はい(&Y)"};
      out[n++] = {IDNO, "いいえ(&N)"};
      out[n++] = {IDCANCEL, "キャンセル"};
      break;
    case MB_OKCANCEL:
      out[n++] = {IDOK, "OK"};
      out[n++] = {IDCANCEL, "キャンセル"};
      break;
    default: out[n++] = {IDOK, "OK"}; break;
  }
  return n;
}

// Windows' mnemonic marker "&" is GTK's "_".
std::string GtkLabel(const char* cp932) {
  std::string utf8 = Cp932ToUtf8(cp932);
  for (char& c : utf8)
    if (c == '&') c = '_';
  return utf8;
}

// The letter after "&" in a button's label, upper case; 0 when the label has none.
guint MnemonicOf(const char* cp932) {
  const char* amp = std::strchr(cp932, '&');
  return amp && amp[1] ? gdk_keyval_to_upper(static_cast<guchar>(amp[1])) : 0;
}

struct BoxButtons {
  const Button* buttons;
  int count;
};

// As in a Windows box, a button's mnemonic letter on its own presses the button (Alt with the
// letter is GTK's own way and still works).
gboolean PressMnemonic(GtkWidget* box, GdkEventKey* key, gpointer data) {
  if (key->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
  const auto* set = static_cast<const BoxButtons*>(data);
  const guint letter = gdk_keyval_to_upper(key->keyval);
  for (int i = 0; i < set->count; ++i) {
    if (MnemonicOf(set->buttons[i].label) != letter) continue;
    gtk_dialog_response(GTK_DIALOG(box), set->buttons[i].id);
    return TRUE;
  }
  return FALSE;
}

// A box whose type has no Cancel cannot be closed: Escape and the window manager's close do
// nothing. Both come as a delete event, which GtkDialog itself answers first with a "deleted"
// response that would end the run; that response is stopped here, and the window kept.
void StopDeleteResponse(GtkDialog* box, gint response, gpointer) {
  if (response == GTK_RESPONSE_DELETE_EVENT) g_signal_stop_emission_by_name(box, "response");
}
gboolean KeepOpen(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

int ShowGtkBox(const std::string& text, const std::string& caption, UINT type, HWND owner) {
  Button buttons[3];
  const int n = ButtonsOf(type, buttons);
  bool closable = n == 1;  // an OK box closes with OK
  for (int i = 0; i < n; ++i) closable = closable || buttons[i].id == IDCANCEL;
  const int closeAnswer = n == 1 ? IDOK : IDCANCEL;
  if (!GtkReady()) return closable ? closeAnswer : IDNO;
  GtkMessageType kind = GTK_MESSAGE_OTHER;  // Windows shows no icon unless the type asks for one
  switch (type & 0xF0) {
    case MB_ICONERROR: kind = GTK_MESSAGE_ERROR; break;
    case MB_ICONQUESTION: kind = GTK_MESSAGE_QUESTION; break;
    case MB_ICONWARNING: kind = GTK_MESSAGE_WARNING; break;
    case MB_ICONINFORMATION: kind = GTK_MESSAGE_INFO; break;
    default: break;
  }
  GtkWidget* box =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s", Cp932ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), Cp932ToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  for (int i = 0; i < n; ++i) gtk_dialog_add_button(GTK_DIALOG(box), GtkLabel(buttons[i].label).c_str(), buttons[i].id);
  // The first button is the default unless the type names the second or the third.
  const int def = std::min(n - 1, static_cast<int>((type >> 8) & 0xF));
  gtk_dialog_set_default_response(GTK_DIALOG(box), buttons[def].id);
  BoxButtons keys{buttons, n};
  g_signal_connect(box, "key-press-event", G_CALLBACK(PressMnemonic), &keys);
  if (!closable) {
    gtk_window_set_deletable(GTK_WINDOW(box), FALSE);
    // Ahead of gtk_dialog_run's own handlers, which it connects when it starts.
    g_signal_connect(box, "response", G_CALLBACK(StopDeleteResponse), nullptr);
    g_signal_connect(box, "delete-event", G_CALLBACK(KeepOpen), nullptr);
  }
  SetModalOwner(box, owner);
  int answer;
  {
    ModalRun modal(owner);
    answer = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  }
  for (int i = 0; i < n; ++i)
    if (buttons[i].id == answer) return answer;
  return closable ? closeAnswer : IDNO;  // gone without an answer (destroyed from outside)
}

struct BoxCall {
  const MessageBoxRecord* rec;
  HWND owner;
  int answer;
};

void ShowBoxCall(void* p) {
  auto* call = static_cast<BoxCall*>(p);
  call->answer = ShowGtkBox(call->rec->text, call->rec->caption, call->rec->type, call->owner);
}

// GTK lives on the main thread: a box asked for by another thread is shown there while the asking
// thread waits, as a Windows message box would block it.
int ShowBox(const MessageBoxRecord& rec, HWND owner) {
  BoxCall call{&rec, owner, 0};
  HWND main = GetMainTopLevelWindow();
  if (main && GetWindowThreadId(main) != GetCurrentThreadId()) {
    if (!RunOnWindowThread(main, ShowBoxCall, &call)) return DefaultAnswer(rec.type) == IDYES ? IDNO : IDCANCEL;
    return call.answer;
  }
  ShowBoxCall(&call);
  return call.answer;
}

}  // namespace

bool IsHeadless() {
  if (std::getenv("PLAYER_HEADLESS")) return true;
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  return drv && (std::strcmp(drv, "dummy") == 0 || std::strcmp(drv, "offscreen") == 0);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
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
  if (!scripted) rec.answer = IsHeadless() ? DefaultAnswer(type) : ShowBox(rec, owner);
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

bool BoxCanBeAnswered() {
  {
    std::lock_guard<std::mutex> g(lock);
    ReadEnvAnswersLocked();
    if (!answers.empty()) return true;
  }
  return !IsHeadless();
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

#include "platform/file_dialog.h"

#include <fnmatch.h>
#include <gtk/gtk.h>
#include <limits.h>
#include <stdlib.h>

#include <deque>
#include <mutex>

#include "platform/cp932.h"
#include "platform/disk_names.h"
#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/game_folder.h"
#include "platform/gtk_modal.h"
#include "platform/gtk_shot.h"
#include "platform/message_box.h"

namespace plat {

namespace {

std::mutex answerLock;
std::deque<std::string> answers;
bool envAnswersTaken = false;
std::vector<FileDialogRequest> requestLog;

bool TakeAnswer(std::string& out) {
  std::lock_guard<std::mutex> g(answerLock);
  if (!envAnswersTaken) {
    envAnswersTaken = true;
    if (const char* env = std::getenv("PLAYER_FILE_ANSWERS")) {
      std::string s = env;
      std::size_t pos = 0;
      for (;;) {
        const std::size_t end = s.find('|', pos);
        std::string a = s.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        answers.push_back(a == "cancel" ? std::string() : ProgramPathFromTyped(a));
        if (end == std::string::npos) break;
        pos = end + 1;
      }
    }
  }
  if (answers.empty()) return false;
  out = answers.front();
  answers.pop_front();
  return true;
}

// A path on disk made absolute but not resolved (its links kept).
std::string AbsoluteDiskPath(std::string disk) {
  while (disk.size() > 1 && disk.back() == '/') disk.pop_back();
  while (disk.compare(0, 2, "./") == 0) disk.erase(0, 2);
  if (!disk.empty() && disk[0] == '/') return disk;
  const std::string here = CurrentFolderOnDisk();
  return disk.empty() || disk == "." ? here : (here == "/" ? "" : here) + "/" + disk;
}

// A folder as the program names it, made absolute but not resolved: a chooser that opens in a link
// of the game folder shows the link's path, and what is saved there is judged by it.
std::string AbsoluteFolder(const std::string& programPath) {
  return AbsoluteDiskPath(ResolvePath(programPath.empty() ? "." : programPath));
}

std::string RealPathOf(const std::string& diskPath) {
  char buf[PATH_MAX];
  return realpath(diskPath.c_str(), buf) ? std::string(buf) : std::string();
}

gboolean FilterFunc(const GtkFileFilterInfo* info, gpointer data) {
  const auto* patterns = static_cast<const std::string*>(data);
  return info->display_name && MatchesFilePatterns(info->display_name, *patterns);
}

// Where the last name of a program path starts, walking its characters: a trail byte 0x5C ("ソ"
// is 0x83 0x5C) separates nothing.
std::size_t ProgramNameStart(const std::string& p) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (IsCp932Lead(c) && i + 1 < p.size() && IsCp932Trail(static_cast<unsigned char>(p[i + 1])))
      ++i;
    else if (c == '\\' || c == '/')
      start = i + 1;
  }
  return start;
}

std::string BaseName(const std::string& p) { return p.substr(ProgramNameStart(p)); }

// The last name of a path on disk ('/' alone separates there), and the folder before it.
std::string DiskBaseName(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}
std::string DiskFolder(const std::string& p) {
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
}


// A name saved in the folder the chooser opened in (the project's replay folder), however the
// chooser or the person reached that folder, is saved by the path the program gave the chooser: a
// link of the game folder on it is the project's choice, not the person's, and is judged as such.
// (Only a start folder that a link leads out of the game folder needs it; any other choice comes
// back as it was made.)
std::string ByTheStartPath(const FileDialogRequest& r, const std::string& chosen) {
  const std::string start = FileChooserFolder(r);
  const std::string realStart = RealPathOf(start);
  if (realStart.empty() || LiesInGameFolder(realStart)) return chosen;
  const std::string disk = ResolvePath(chosen);
  const std::string folder = DiskFolder(disk);
  if (RealPathOf(folder) != realStart || AbsoluteDiskPath(folder) == start) return chosen;
  return ProgramPathFromDisk(start + "/" + DiskBaseName(disk), '/');
}

// A saved name without an extension gets the default one, as the Windows dialog adds it. (A dot is
// no byte of a double-byte character, so either form of the name may be searched byte by byte.)
std::string WithDefaultExtension(const std::string& path, const std::string& name, const std::string& ext) {
  if (ext.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + ext;
}

// The chooser asked about the name as it was typed; the name with the extension added may be
// another file that exists. The question and its buttons are the chooser's own, in its language.
// The texts are UTF-8 as the toolkit's catalogue has them.
bool AskReplace(GtkWidget* chooser, const std::string& utf8Path) {
  GtkWidget* question = gtk_message_dialog_new(
      GTK_WINDOW(chooser), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      g_dgettext("gtk30", "A file named \xE2\x80\x9C%s\xE2\x80\x9D already exists.  Do you want to replace it?"),
      DiskBaseName(utf8Path).c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(question), g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                         g_dgettext("gtk30", "_Replace"), GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  const int response = gtk_dialog_run(GTK_DIALOG(question));
  gtk_widget_destroy(question);
  return response == GTK_RESPONSE_ACCEPT;
}

bool RunChooser(const FileDialogRequest& r, std::string& path) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      Cp932ToUtf8(r.title).c_str(), nullptr, r.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      "_Cancel", GTK_RESPONSE_CANCEL, r.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  SetModalOwner(dialog, nullptr);
  ModalRun modal(nullptr);
  gtk_file_chooser_set_current_folder(chooser, FileChooserFolder(r).c_str());
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, Cp932ToUtf8(r.filterName).c_str());
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, FilterFunc, const_cast<std::string*>(&r.patterns),
                             nullptr);
  gtk_file_chooser_add_filter(chooser, filter);
  // The offered name as the chooser shows it and as the disk will name it. A stage's name may hold
  // bytes that are no UTF-8: the chooser shows "?" for them, and taking its offer must still save
  // under the name's own bytes.
  const std::string shownOffer = Cp932ToUtf8(BaseName(r.proposedName));
  const std::string diskOffer = DiskNameFromProgram(BaseName(r.proposedName));
  if (r.save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, shownOffer.c_str());
  }
  bool chosen = false;
  gtk_widget_show_all(dialog);
  // A display test only looks at the chooser: it is cancelled once its picture is taken.
  if (SaveDialogShot(dialog)) {
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return false;
  }
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    char* name = gtk_file_chooser_get_filename(chooser);
    if (!name) break;
    std::string utf8 = name;
    g_free(name);
    if (r.save && diskOffer != shownOffer && DiskBaseName(utf8) == shownOffer) {
      // The offered name taken as it was shown, in whatever folder: it is saved under its own
      // bytes. The chooser asked only about the name it showed.
      const std::string own = DiskFolder(utf8) + "/" + diskOffer;
      if (g_file_test(own.c_str(), G_FILE_TEST_EXISTS) && !AskReplace(dialog, utf8)) continue;
      utf8 = own;
    }
    if (r.save) {
      const std::string full = WithDefaultExtension(utf8, DiskBaseName(utf8), r.defaultExt);
      // Declined: the chooser stays open for another name.
      if (full != utf8 && g_file_test(full.c_str(), G_FILE_TEST_EXISTS) && !AskReplace(dialog, full)) continue;
      utf8 = full;
    }
    path = ProgramPathFromDisk(utf8, '/');
    chosen = true;
    break;
  }
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  return chosen;
}

}  // namespace

bool MatchesFilePatterns(const std::string& name, const std::string& patterns) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = patterns.find(';', pos);
    const std::string p = patterns.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // A hidden name (a temporary one that an abrupt end left, among others) is matched only by a
    // pattern that names its leading dot, as in the shell.
    if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0) return true;
    if (end == std::string::npos) return false;
    pos = end + 1;
  }
}

bool RunFileDialog(const FileDialogRequest& request, std::string& path) {
  requestLog.push_back(request);
  std::string answer;
  bool chosen = false;
  if (TakeAnswer(answer)) {
    chosen = !answer.empty();
    if (chosen) path = answer;
  } else if (!IsHeadless() && GtkReady()) {
    chosen = RunChooser(request, path);
  }
  if (chosen && request.save)
    path = ByTheStartPath(request, WithDefaultExtension(path, BaseName(path), request.defaultExt));
  return chosen;
}

std::string FileChooserFolder(const FileDialogRequest& request) {
  std::string folder = request.initialFolder;
  if (request.save) {
    const std::size_t nameStart = ProgramNameStart(request.proposedName);
    if (nameStart > 0) folder = request.proposedName.substr(0, nameStart - 1);
  }
  return AbsoluteFolder(folder);
}

void PushFileDialogAnswer(const std::string& path) {
  std::lock_guard<std::mutex> g(answerLock);
  answers.push_back(path);
}

void ClearFileDialogAnswers() {
  std::lock_guard<std::mutex> g(answerLock);
  answers.clear();
  envAnswersTaken = true;
}

std::vector<FileDialogRequest> GetFileDialogLog() { return requestLog; }
void ClearFileDialogLog() { requestLog.clear(); }

}  // namespace plat

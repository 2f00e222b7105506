/*
 * Runs modal dialogs whose state lives in a Dialog object, with GTK widgets attached when there is
 * a display. RunDialog builds the object, takes a script if one is queued, creates the window
 * handle and then loops until EndDialog has set the ended flag. Widget callbacks and scripted
 * actions both change the items first and then report through Dialog::Command, so a handler sees
 * the same commands either way. Calls from the handler go the other way: they write the item and
 * then its widget, with the syncing counter raised so that the widget's signals are not taken for
 * a person's input.
 */
#include "platform/dialog.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/cp932.h"
#include "platform/gtk_modal.h"
#include "platform/gtk_shot.h"
#include "platform/keyboard_hook.h"
#include "platform/message_box.h"
#include "platform/text_raster.h"
#include "platform/thread_queue.h"
#include "platform/virtual_keys.h"

namespace plat {

// The live state of one template item. The setters and the script write here first and then copy
// to the widget, so the getters need no widget.
struct DialogItem {
  DlgItemTemplate tmpl;
  std::string text;  // CP932
  int checked = 0;
  // Byte offsets into text, while GTK counts characters; CharsOfBytes and BytesOfChars convert
  // between the two. The start may be greater than the end.
  int selStart = 0, selEnd = 0;
  // Null in a run without GTK and for Bitmap items, so each use has to check it.
  GtkWidget* widget = nullptr;
};

// Moves and sizes asked of the dialog's window handle go to its GTK window.
class DialogWindowOps : public ForeignWindowOps {
 public:
  // Both pointers stay null without GTK, and RunDialog clears them once the window is destroyed,
  // which turns later moves and sizes into no-ops.
  GtkWidget* window = nullptr;
  GtkWidget* fixed = nullptr;
  void Move(int x, int y) override {
    // The frame's top-left corner, as the window manager places a window of north-west gravity.
    if (window) gtk_window_move(GTK_WINDOW(window), x, y);
  }
  // The size goes to the container inside, because the window itself is not resizable and takes
  // its size from what its content requests.
  void Resize(int w, int h) override {
    if (fixed) gtk_widget_set_size_request(fixed, w, h);
  }
};

// Lives on RunDialog's stack. An HDLG points straight at it, so a handler must not keep one after
// RunDialog has returned.
class Dialog {
 public:
  std::vector<DialogItem> items;
  IDialogHandler* handler = nullptr;
  HWND hwnd = nullptr;
  DialogWindowOps ops;
  GtkWidget* window = nullptr;
  std::string caption;
  // Set once by EndDialog. From then on Command drops everything, so signals sent while the
  // widgets are torn down do not reach the handler.
  bool ended = false;
  int result = 0;
  int syncing = 0;  // >0 while the program writes into the widgets: their signals are not commands

  // Items with id 0 cannot be looked up, so a template can give 0 to several labels. If another id
  // occurs twice, the first item wins.
  DialogItem* Item(int id) {
    for (auto& item : items)
      if (item.tmpl.id == id && id != 0) return &item;
    return nullptr;
  }
  // Falls back to IDOK even when the template has no item of that id; the handler then gets the
  // command all the same.
  int DefaultButton() const {
    for (const auto& item : items)
      if (item.tmpl.kind == DlgItemKind::DefButton) return item.tmpl.id;
    return IDOK;
  }
  void Command(int id, int code) {
    if (!ended) handler->OnCommand(this, id, code);
  }
};

namespace {

// Guards scripts and envScriptsTaken. It is not recursive, so code running under it must not call
// PushDialogScript or ClearDialogScripts.
std::mutex scriptLock;
std::deque<std::vector<DialogAction>> scripts;
bool envScriptsTaken = false;
// A record is added when a dialog finishes, so a dialog opened from another one's handler is
// logged before the outer one.
std::vector<DialogRecord> dialogLog;

// Hands out the oldest script and returns false when there is none. An empty script still returns
// true, which counts as scripted in RunDialog.
bool TakeScript(std::vector<DialogAction>& out) {
  std::lock_guard<std::mutex> g(scriptLock);
  if (!envScriptsTaken) {
    // The environment is read once. Its scripts go behind those pushed before the first dialog.
    envScriptsTaken = true;
    if (const char* env = std::getenv("PLAYER_DIALOG_SCRIPT"))
      for (auto& s : ParseDialogScripts(env)) scripts.push_back(std::move(s));
  }
  if (scripts.empty()) return false;
  out = std::move(scripts.front());
  scripts.pop_front();
  return true;
}

// Byte offset in CP932 text of the n-th character.
int BytesOfChars(const std::string& cp932, int chars) {
  int p = 0;
  const int size = static_cast<int>(cp932.size());
  // A lead byte with nothing after it counts as one character, so p stays within the text. For "A"
  // followed by a double-byte character, two characters give 1 + 2 = 3 bytes.
  for (int n = 0; n < chars && p < size; ++n)
    p += (p + 1 < size && IsCp932Lead(static_cast<unsigned char>(cp932[static_cast<std::size_t>(p)]))) ? 2 : 1;
  return p;
}

// The inverse of BytesOfChars. An offset in the middle of a double-byte character counts that
// character as a whole: byte 1 of a text starting with one gives 1.
int CharsOfBytes(const std::string& cp932, int bytes) {
  int p = 0, n = 0;
  const int size = static_cast<int>(cp932.size());
  while (p < bytes && p < size) {
    p += (p + 1 < size && IsCp932Lead(static_cast<unsigned char>(cp932[static_cast<std::size_t>(p)]))) ? 2 : 1;
    ++n;
  }
  return n;
}

// --- GTK side ---

constexpr const char* kDialogProp = "plat.Dialog";

// Messages to the dialog's window: posted ones (the hook's keys) are taken while the dialog runs.
LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The property is set just after the window is created, so messages sent during creation find no
  // dialog and get 0.
  auto* dlg = static_cast<Dialog*>(GetPropA(hwnd, kDialogProp));
  if (!dlg) return 0;
  return dlg->handler->OnMessage(dlg, msg, wParam, lParam);
}

// Takes only messages queued for this dialog's window and empties the queue even if a handler ends
// the dialog halfway through.
void DispatchDialogMessages(Dialog& dlg) {
  MSG m;
  while (dlg.hwnd && PeekMessageA(&m, dlg.hwnd, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// A key as Windows reports it to the hooks: key data with the repeat count 1, the scan code, and
// for a key-up the previous-state and transition bits.
void RunKeyThroughHooks(Dialog& dlg, int vk, int scanCode, bool down) {
  // Keys that VirtualKeyOfGdk does not map arrive as 0 and skip the hooks.
  if (vk <= 0) return;
  // Scan code 0x1E gives 0x001E0001 for a press; a release adds the top two bits, 0xC01E0001 in
  // the low 32 bits.
  LPARAM data = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16);
  if (!down) data |= static_cast<LPARAM>(0xC0000000u);
  RunKeyboardHooks(HC_ACTION, static_cast<WPARAM>(vk), data);
  // Messages posted by a hook are delivered before the key goes any further, so the handler may
  // already have ended the dialog when this returns.
  DispatchDialogMessages(dlg);
}

// The virtual key of a GTK key; 0 for keys the dialogs never need.
int VirtualKeyOfGdk(guint keyval) {
  // Both cases of a letter give the upper-case code, as virtual keys name keys and not characters.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<int>('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<int>('A' + (keyval - GDK_KEY_A));
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<int>('0' + (keyval - GDK_KEY_0));
  // F5 gives 0x70 + 4 = 0x74.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return static_cast<int>(0x70 + (keyval - GDK_KEY_F1));
  switch (keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return 0x25;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return 0x26;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return 0x27;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return 0x28;
    case GDK_KEY_space: return 0x20;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return 0x0D;
    case GDK_KEY_Escape: return 0x1B;
    case GDK_KEY_Tab:
    // GTK reports Shift+Tab as this key value; the virtual key is still Tab.
    case GDK_KEY_ISO_Left_Tab: return 0x09;
    case GDK_KEY_BackSpace: return 0x08;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return 0x2E;
    case GDK_KEY_Insert: return 0x2D;
    case GDK_KEY_Home: return 0x24;
    case GDK_KEY_End: return 0x23;
    case GDK_KEY_Page_Up: return 0x21;
    case GDK_KEY_Page_Down: return 0x22;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return 0x10;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return 0x11;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return 0x12;
    default: return 0;
  }
}

// Every key of the dialog goes through the hooks first; the key itself still reaches the focused
// widget, as the Windows hook never swallows it.
gboolean OnKeyEvent(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto* dlg = static_cast<Dialog*>(data);
  // Hardware key codes under X11 are the kernel's codes plus 8, so 8 is taken off to get the scan
  // code; anything not above 8 is sent as 0.
  RunKeyThroughHooks(*dlg, VirtualKeyOfGdk(key->keyval), key->hardware_keycode > 8 ? key->hardware_keycode - 8 : 0,
                     key->type == GDK_KEY_PRESS);
  return FALSE;
}

// An open input-method composition keeps its keys (the hook asks the window's input context).
void OnPreeditChanged(GtkEntry*, gchar* preedit, gpointer data) {
  auto* dlg = static_cast<Dialog*>(data);
  SetComposition(dlg->hwnd, preedit ? Utf8ToCp932(preedit) : std::string());
}

// The user data of an item's signals. It names the item by id, and the Link must stay at its
// address for as long as the widget exists.
struct Link {
  Dialog* dlg;
  int id;
};

void WidgetSetText(DialogItem& item, Dialog* dlg) {
  if (!item.widget) return;
  // gtk_entry_set_text emits "changed" at once. Without the counter, OnEditChanged would read the
  // text back, move the stored selection and send the handler a second EN_UPDATE.
  ++dlg->syncing;
  const std::string utf8 = Cp932ToUtf8(item.text);
  switch (item.tmpl.kind) {
    case DlgItemKind::Edit: gtk_entry_set_text(GTK_ENTRY(item.widget), utf8.c_str()); break;
    case DlgItemKind::Static: gtk_label_set_text(GTK_LABEL(item.widget), utf8.c_str()); break;
    case DlgItemKind::GroupBox: gtk_frame_set_label(GTK_FRAME(item.widget), utf8.c_str()); break;
    case DlgItemKind::Button:
    case DlgItemKind::DefButton:
    case DlgItemKind::Radio:
    case DlgItemKind::CheckBox: gtk_button_set_label(GTK_BUTTON(item.widget), utf8.c_str()); break;
    default: break;
  }
  --dlg->syncing;
}

void WidgetSetSel(DialogItem& item, Dialog* dlg) {
  if (!item.widget || item.tmpl.kind != DlgItemKind::Edit) return;
  ++dlg->syncing;
  // GTK wants character positions: for "A" and a double-byte character, bytes 1 to 3 become
  // characters 1 to 2.
  gtk_editable_select_region(GTK_EDITABLE(item.widget), CharsOfBytes(item.text, item.selStart),
                             CharsOfBytes(item.text, item.selEnd));
  --dlg->syncing;
}

void WidgetSetCheck(DialogItem& item, Dialog* dlg) {
  if (!item.widget || (item.tmpl.kind != DlgItemKind::Radio && item.tmpl.kind != DlgItemKind::CheckBox)) return;
  ++dlg->syncing;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item.widget), item.checked != 0);
  --dlg->syncing;
}

void OnClicked(GtkButton*, gpointer data) {
  auto* link = static_cast<Link*>(data);
  if (link->dlg->syncing) return;
  link->dlg->Command(link->id, BN_CLICKED);
}

void OnToggled(GtkToggleButton* button, gpointer data) {
  auto* link = static_cast<Link*>(data);
  Dialog* dlg = link->dlg;
  DialogItem* item = dlg->Item(link->id);
  if (!item) return;
  // Stored even while syncing, because GTK switches off the rest of a radio group by itself and
  // those changes have to reach the items. Only the command is held back below.
  item->checked = gtk_toggle_button_get_active(button) ? 1 : 0;
  if (dlg->syncing) return;
  // A radio button's command comes once, from the one that became set.
  if (item->tmpl.kind == DlgItemKind::Radio && !item->checked) return;
  // The other radio items are cleared here as well, so the handler sees exactly one of them set
  // whichever order GTK signals the two buttons in.
  if (item->tmpl.kind == DlgItemKind::Radio)
    for (auto& other : dlg->items)
      if (other.tmpl.kind == DlgItemKind::Radio && &other != item) other.checked = 0;
  dlg->Command(link->id, BN_CLICKED);
}

// A typed character that has no CP932 form cannot reach the program's text: refuse it.
void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint*, gpointer) {
  std::string out;
  // A negative length means the text ends at its NUL. This handler runs before the entry's own, so
  // stopping the signal keeps the text out of the field.
  if (!Utf8ToCp932Strict(std::string_view(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length)),
                         out))
    g_signal_stop_emission_by_name(editable, "insert-text");
}

void OnEditChanged(GtkEditable* editable, gpointer data) {
  auto* link = static_cast<Link*>(data);
  Dialog* dlg = link->dlg;
  if (dlg->syncing) return;
  DialogItem* item = dlg->Item(link->id);
  if (!item) return;
  item->text = Utf8ToCp932(gtk_entry_get_text(GTK_ENTRY(editable)));
  // GTK's position is in characters and the item's is in bytes, so the converted text is needed
  // before the caret can be worked out.
  const int caret = BytesOfChars(item->text, gtk_editable_get_position(editable));
  item->selStart = item->selEnd = caret;
  dlg->Command(link->id, EN_UPDATE);
}

void OnEditFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  auto* link = static_cast<Link*>(data);
  if (!link->dlg->syncing) link->dlg->Command(link->id, EN_KILLFOCUS);
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* dlg = static_cast<Dialog*>(data);
  // The handler decides whether closing ends the dialog; if it does not call EndDialog, the window
  // stays open.
  if (!dlg->ended) dlg->handler->OnClose(dlg);
  return TRUE;  // the dialog is destroyed when it has ended, not by the close box
}

// Escape reaches the dialog only when the focused widget (and an open input-method composition)
// did not take it; the program decides what IDCANCEL does.
gboolean OnKeyAfter(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto* dlg = static_cast<Dialog*>(data);
  if (key->keyval == GDK_KEY_Escape) {
    dlg->Command(IDCANCEL, BN_CLICKED);
    return TRUE;
  }
  return FALSE;
}

// The template's font for every text of the dialog (inherited from the window by its widgets).
void ApplyTemplateFont(GtkWidget* window, const DlgTemplate& tmpl) {
  // An empty name means there is no substitute for the face, and the template's own name is used,
  // converted to UTF-8 for the style sheet.
  std::string family = StandInFamilyName(tmpl.fontFace);
  if (family.empty()) family = Cp932ToUtf8(tmpl.fontFace);
  const std::string css =
      "* { font-family: \"" + family + "\"; font-size: " + std::to_string(tmpl.fontPoints) + "pt; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The style context holds a reference of its own, so the provider lives on with the window.
  g_object_unref(provider);
}

// Creates the GTK window and its widgets without showing them. The handle must exist already,
// because position and client size are read from it.
void BuildWidgets(Dialog& dlg, const DlgTemplate& tmpl, const DialogBaseUnits& units, HWND owner,
                  std::vector<Link>& links) {
  dlg.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_resizable(GTK_WINDOW(dlg.window), FALSE);
  gtk_window_set_title(GTK_WINDOW(dlg.window), Cp932ToUtf8(dlg.caption).c_str());
  gtk_window_set_type_hint(GTK_WINDOW(dlg.window), GDK_WINDOW_TYPE_HINT_DIALOG);
  // A template without a caption has neither title bar nor frame decoration.
  gtk_window_set_decorated(GTK_WINDOW(dlg.window), (tmpl.style & WS_CAPTION) == WS_CAPTION);
  gtk_window_set_deletable(GTK_WINDOW(dlg.window), (tmpl.style & WS_SYSMENU) != 0);
  SetModalOwner(dlg.window, owner);
  ApplyTemplateFont(dlg.window, tmpl);
  RECT r{};
  GetWindowRect(dlg.hwnd, &r);
  gtk_window_move(GTK_WINDOW(dlg.window), r.left, r.top);
  GtkWidget* fixed = gtk_fixed_new();
  RECT client{};
  GetClientRect(dlg.hwnd, &client);
  gtk_widget_set_size_request(fixed, client.right, client.bottom);
  gtk_container_add(GTK_CONTAINER(dlg.window), fixed);
  dlg.ops.window = dlg.window;
  dlg.ops.fixed = fixed;
  // The signals keep pointers into this vector. Reserving the full size first means push_back does
  // not reallocate and leave them dangling.
  links.reserve(dlg.items.size());
  GSList* radioGroup = nullptr;
  for (auto& item : dlg.items) {
    links.push_back({&dlg, item.tmpl.id});
    Link* link = &links.back();
    const std::string utf8 = Cp932ToUtf8(item.text);
    GtkWidget* w = nullptr;
    switch (item.tmpl.kind) {
      case DlgItemKind::Static:
        w = gtk_label_new(utf8.c_str());
        gtk_label_set_xalign(GTK_LABEL(w), 0.0f);
        break;
      // Bitmaps get no widget; the check after the switch skips them and item.widget stays null.
      case DlgItemKind::Bitmap: break;
      case DlgItemKind::GroupBox: w = gtk_frame_new(utf8.c_str()); break;
      case DlgItemKind::Button:
      case DlgItemKind::DefButton:
        w = gtk_button_new_with_label(utf8.c_str());
        g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), link);
        if (item.tmpl.kind == DlgItemKind::DefButton) {
          gtk_widget_set_can_default(w, TRUE);
          gtk_window_set_default(GTK_WINDOW(dlg.window), w);
        }
        break;
      case DlgItemKind::Radio:
        // Each radio button joins the group of the one before, so all radio buttons of a dialog
        // form a single group.
        w = gtk_radio_button_new_with_label(radioGroup, utf8.c_str());
        radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
        g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), link);
        break;
      case DlgItemKind::CheckBox:
        w = gtk_check_button_new_with_label(utf8.c_str());
        g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), link);
        break;
      case DlgItemKind::Edit:
        w = gtk_entry_new();
        // Enter in the field presses the default button.
        gtk_entry_set_activates_default(GTK_ENTRY(w), TRUE);
        // A size request is only a minimum, and an entry asks for a good deal of width by default.
        // One character keeps that below the template's width.
        gtk_entry_set_width_chars(GTK_ENTRY(w), 1);
        g_signal_connect(w, "insert-text", G_CALLBACK(OnInsertText), link);
        g_signal_connect(w, "changed", G_CALLBACK(OnEditChanged), link);
        g_signal_connect(w, "focus-out-event", G_CALLBACK(OnEditFocusOut), link);
        g_signal_connect(w, "preedit-changed", G_CALLBACK(OnPreeditChanged), &dlg);
        break;
    }
    if (!w) continue;
    // With base units of 6 by 12, an item of 50 by 14 units becomes 50 * 6 / 4 = 75 by 14 * 12 / 8
    // = 21 pixels.
    gtk_widget_set_size_request(w, units.ToPixelsX(item.tmpl.cx), units.ToPixelsY(item.tmpl.cy));
    gtk_fixed_put(GTK_FIXED(fixed), w, units.ToPixelsX(item.tmpl.x), units.ToPixelsY(item.tmpl.y));
    item.widget = w;
  }
  g_signal_connect(dlg.window, "delete-event", G_CALLBACK(OnDelete), &dlg);
  g_signal_connect(dlg.window, "key-press-event", G_CALLBACK(OnKeyEvent), &dlg);
  g_signal_connect(dlg.window, "key-release-event", G_CALLBACK(OnKeyEvent), &dlg);
  // Connected after the default handler, which offers the key to the focused widget, so OnKeyAfter
  // sees only keys nobody took. OnKeyEvent above runs ahead of it.
  g_signal_connect_after(dlg.window, "key-press-event", G_CALLBACK(OnKeyAfter), &dlg);
}

// Handles what is pending and returns without waiting for more.
void PumpGtk() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Reads layout and scroll position from the live entries, so it has to run before the window is
// destroyed.
std::vector<DialogRecord::EditView> ViewsOfEdits(const Dialog& dlg) {
  std::vector<DialogRecord::EditView> views;
  for (const auto& item : dlg.items) {
    if (item.tmpl.kind != DlgItemKind::Edit || !item.widget) continue;
    DialogRecord::EditView view;
    view.id = item.tmpl.id;
    GdkRectangle area{};
    gtk_entry_get_text_area(GTK_ENTRY(item.widget), &area);
    view.textArea = area.width;
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(item.widget)), nullptr, &logical);
    view.textWidth = logical.width;
    gint scrolled = 0;
    g_object_get(item.widget, "scroll-offset", &scrolled, nullptr);
    view.scrolled = scrolled;
    views.push_back(view);
  }
  return views;
}

// Carries out one scripted action. It changes the item itself and calls Command directly, so it
// works the same with and without widgets.
void Apply(Dialog& dlg, const DialogAction& a) {
  switch (a.kind) {
    case DialogAction::Type: {
      DialogItem* item = dlg.Item(a.id);
      if (!item) return;
      // One character at a time, each a change of its own, as typing is.
      for (std::size_t p = 0; p < a.text.size() && !dlg.ended;) {
        const std::size_t n = (p + 1 < a.text.size() && IsCp932Lead(static_cast<unsigned char>(a.text[p]))) ? 2 : 1;
        // Read again for each character, since the handler may have moved the selection in answer
        // to the last one. Typing X into "AB" with the caret at 1 gives "AXB" and caret 2; with
        // both letters selected it gives "X" and caret 1.
        const int s = std::min(item->selStart, item->selEnd), e = std::max(item->selStart, item->selEnd);
        item->text = item->text.substr(0, static_cast<std::size_t>(s)) + a.text.substr(p, n) +
                     item->text.substr(static_cast<std::size_t>(e));
        item->selStart = item->selEnd = s + static_cast<int>(n);
        WidgetSetText(*item, &dlg);
        WidgetSetSel(*item, &dlg);
        dlg.Command(a.id, EN_UPDATE);
        p += n;
      }
      return;
    }
    case DialogAction::Check: {
      DialogItem* item = dlg.Item(a.id);
      if (!item) return;
      // The whole group is cleared first because without widgets there is no GTK to do it.
      if (item->tmpl.kind == DlgItemKind::Radio)
        for (auto& other : dlg.items)
          if (other.tmpl.kind == DlgItemKind::Radio) {
            other.checked = 0;
            WidgetSetCheck(other, &dlg);
          }
      item->checked = a.value;
      WidgetSetCheck(*item, &dlg);
      // Sent even when the state was already the requested one.
      dlg.Command(a.id, BN_CLICKED);
      return;
    }
    case DialogAction::Press: dlg.Command(a.id, BN_CLICKED); return;
    case DialogAction::Key:
    case DialogAction::KeyDown:
    case DialogAction::KeyUp:
      // For the key actions a.id is a virtual key, not an item. The scan code is 0, as a script
      // names only keys.
      if (a.kind != DialogAction::KeyUp) RunKeyThroughHooks(dlg, a.id, 0, true);
      // The hook's messages may have ended the dialog during the key-down; Escape, Enter and the
      // key-up are then left out.
      if (a.kind == DialogAction::Key && !dlg.ended) {
        // What the focused widget and the dialog then make of the key.
        if (a.id == VK_ESCAPE) dlg.Command(IDCANCEL, BN_CLICKED);
        if (a.id == VK_RETURN) dlg.Command(dlg.DefaultButton(), BN_CLICKED);
      }
      if (a.kind != DialogAction::KeyDown && !dlg.ended) RunKeyThroughHooks(dlg, a.id, 0, false);
      return;
    case DialogAction::Close:
      if (!dlg.ended) dlg.handler->OnClose(&dlg);
      return;
  }
}

}  // namespace

DialogBaseUnits MeasureDialogBaseUnits(const std::string& faceCp932, int points) {
  // The template font's size in pixels at 96 dots per inch; its cell is that tall.
  const int pixels = (points * 96 + 36) / 72;
  DialogBaseUnits units;
  // These two stand when the font cannot be created: 9 points give (864 + 36) / 72 = 12 pixels, so
  // the units are 6 by 12.
  units.baseY = pixels;
  units.baseX = pixels / 2;
  if (auto font = TextFont::Create(faceCp932, pixels, 0, true)) {
    units.baseY = font->CellHeight();
    const int letters = font->MeasureLine("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average over 52 letters, rounded to the nearest pixel: a width of 338 gives 338 / 26 =
    // 13, and (13 + 1) / 2 = 7.
    units.baseX = (letters / 26 + 1) / 2;
  }
  return units;
}

int RunDialog(const DlgTemplate& tmpl, IDialogHandler& handler, HWND owner) {
  Dialog dlg;
  dlg.handler = &handler;
  dlg.caption = tmpl.caption;
  for (const auto& t : tmpl.items) {
    DialogItem item;
    item.tmpl = t;
    item.text = t.text;
    // The list is complete after this loop. Pointers to items, as Item returns them, rely on it
    // not growing while the dialog runs.
    dlg.items.push_back(item);
  }
  std::vector<DialogAction> script;
  // Taken before the check for a display, because a script is enough to run the dialog without
  // one.
  const bool scripted = TakeScript(script);
  const bool headless = IsHeadless();
  std::vector<Link> links;
  std::vector<DialogRecord::EditView> edits;
  const bool gtk = !headless && GtkReady();
  if (!gtk && !headless && !scripted) {
    // No display to show it on and nobody scripted an answer: the dialog counts as cancelled.
    dialogLog.push_back({tmpl.caption, 0, false, {}, {}, {}, tmpl.style, {}});
    return 0;
  }
  // The main window may be missing too, so owner can still be null below.
  if (!owner || !IsWindow(owner)) owner = GetMainTopLevelWindow();
  // The window: the client area in dialog units of the template's font, centred over the owner
  // (or the desktop) until the program places it.
  static std::map<std::pair<std::string, int>, DialogBaseUnits> unitCache;
  auto key = std::make_pair(tmpl.fontFace, tmpl.fontPoints);
  // Measuring loads a font, so it is done once for each pair of face and size.
  if (!unitCache.count(key)) unitCache[key] = MeasureDialogBaseUnits(tmpl.fontFace, tmpl.fontPoints);
  const DialogBaseUnits units = unitCache[key];
  RECT size{0, 0, units.ToPixelsX(tmpl.cx), units.ToPixelsY(tmpl.cy)};
  AdjustWindowRect(&size, tmpl.style);
  // AdjustWindowRect grows the client area outwards to the whole window, so left and top may be
  // negative and the size is a difference.
  const int width = size.right - size.left, height = size.bottom - size.top;
  RECT around = GetDesktopRect();
  if (owner) GetWindowRect(owner, &around);
  // For an owner from 100 to 900 and a width of 300, the left edge is (1000 - 300) / 2 = 350,
  // which leaves 250 on both sides.
  dlg.hwnd = CreateForeignWindow(DialogWindowProc, tmpl.style, (around.left + around.right - width) / 2,
                                 (around.top + around.bottom - height) / 2, width, height, owner, &dlg.ops);
  SetPropA(dlg.hwnd, kDialogProp, &dlg);
  SetWindowTextA(dlg.hwnd, tmpl.caption.c_str());
  const HWND previousActive = GetActiveWindow();
  SetActiveWindow(dlg.hwnd);
  {
    ModalRun modal(owner);
    if (gtk) BuildWidgets(dlg, tmpl, units, owner, links);
    // The widgets exist by now, so texts and check marks set here reach them, and the window is
    // shown only afterwards with its final contents.
    handler.OnInitDialog(&dlg);
    DispatchDialogMessages(dlg);
    if (gtk && !dlg.ended) {
      gtk_widget_show_all(dlg.window);
      SaveDialogShot(dlg.window);
    }
    // When the script runs out with the dialog still open, a shown dialog goes on waiting for a
    // person.
    for (const auto& action : script) {
      if (dlg.ended) break;
      Apply(dlg, action);
      DispatchDialogMessages(dlg);
      if (gtk) PumpGtk();
    }
    if (!dlg.ended && !gtk) {
      // Nobody is there: the default button answers, and a dialog without one is closed.
      dlg.Command(dlg.DefaultButton(), BN_CLICKED);
      if (!dlg.ended) handler.OnClose(&dlg);
      // Neither the default button nor closing has to end the dialog, so this makes sure that a
      // run without widgets finishes.
      if (!dlg.ended) EndDialog(&dlg, 0);
    }
    while (gtk && !dlg.ended) {
      // Blocks until GTK has an event; messages posted meanwhile are delivered after it.
      gtk_main_iteration_do(TRUE);
      DispatchDialogMessages(dlg);
    }
    if (dlg.window) {
      edits = ViewsOfEdits(dlg);
      gtk_widget_destroy(dlg.window);
      dlg.ops.window = dlg.ops.fixed = nullptr;
      PumpGtk();
    }
  }
  // Style and rectangles are read from the handle, so the record must be made before
  // DestroyWindow.
  DialogRecord record{dlg.caption, dlg.result, gtk, {}, {}, {}, GetWindowStyle(dlg.hwnd), {}};
  GetWindowRect(dlg.hwnd, &record.window);
  GetClientRect(dlg.hwnd, &record.client);
  for (const auto& item : dlg.items) record.texts.emplace_back(item.tmpl.id, item.text);
  record.edits = std::move(edits);
  dialogLog.push_back(record);
  // An unfinished composition must not outlast the window it was stored for.
  SetComposition(dlg.hwnd, "");
  DestroyWindow(dlg.hwnd);
  dlg.hwnd = nullptr;
  SetActiveWindow(previousActive);
  return dlg.result;
}

HWND DialogWindow(HDLG dlg) { return dlg ? dlg->hwnd : nullptr; }

// Only marks the dialog; RunDialog's loops notice and do the teardown, so the handler may go on
// using dlg until it returns. The first result stands and later calls change nothing.
void EndDialog(HDLG dlg, int result) {
  if (!dlg || dlg->ended) return;
  dlg->ended = true;
  dlg->result = result;
}

bool HasDlgItem(HDLG dlg, int id) { return dlg && dlg->Item(id); }

void SetDialogCaption(HDLG dlg, const std::string& text) {
  if (!dlg) return;
  // The log record takes its caption from here, so it shows the last one set.
  dlg->caption = text;
  if (dlg->window) gtk_window_set_title(GTK_WINDOW(dlg->window), Cp932ToUtf8(text).c_str());
}

// EN_UPDATE is sent before this returns. A handler that answers it by setting the same field again
// enters itself and needs a condition to stop.
void SetDlgItemTextA(HDLG dlg, int id, const std::string& text) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (!item) return;
  item->text = text;
  // The old offsets could lie beyond the end of a shorter text.
  item->selStart = item->selEnd = 0;
  WidgetSetText(*item, dlg);
  // As on Windows, setting an edit field's text is a change like typing.
  if (item->tmpl.kind == DlgItemKind::Edit) dlg->Command(id, EN_UPDATE);
}

std::string GetDlgItemTextA(HDLG dlg, int id, int maxBytes) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (!item || maxBytes <= 0) return "";
  // A maxBytes of 5 leaves room for 4 bytes; "ABC" followed by a double-byte character is cut to
  // "ABC".
  return item->text.substr(0, Cp932CutLength(item->text, static_cast<std::size_t>(maxBytes - 1)));
}

// Unlike a click, this sends no command, as the syncing counter holds back the one from the
// widget's signal.
void CheckDlgButton(HDLG dlg, int id, int checked) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (!item) return;
  item->checked = checked;
  WidgetSetCheck(*item, dlg);
}

int IsDlgButtonChecked(HDLG dlg, int id) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  return item ? item->checked : 0;
}

void SetEditSel(HDLG dlg, int id, int start, int end) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (!item) return;
  const int size = static_cast<int>(item->text.size());
  // On a text of 3 bytes, 0 and -1 select bytes 0 to 3, and an end of 9 gives 3 as well.
  auto clampPos = [size](int p) { return (p < 0 || p > size) ? size : p; };
  item->selStart = start < 0 ? size : std::min(start, size);
  item->selEnd = clampPos(end);
  WidgetSetSel(*item, dlg);
}

// Either pointer may be null, and an unknown item reads as 0, 0.
void GetEditSel(HDLG dlg, int id, int* start, int* end) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (start) *start = item ? item->selStart : 0;
  if (end) *end = item ? item->selEnd : 0;
}

void SetDlgItemFocus(HDLG dlg, int id) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (item && item->widget) gtk_widget_grab_focus(item->widget);
}

// The state is kept by the widget alone, so this does nothing in a run without widgets.
void EnableDlgItem(HDLG dlg, int id, bool enable) {
  DialogItem* item = dlg ? dlg->Item(id) : nullptr;
  if (item && item->widget) gtk_widget_set_sensitive(item->widget, enable);
}

void PushDialogScript(std::vector<DialogAction> actions) {
  std::lock_guard<std::mutex> g(scriptLock);
  scripts.push_back(std::move(actions));
}

void ClearDialogScripts() {
  std::lock_guard<std::mutex> g(scriptLock);
  scripts.clear();
  // Marks the environment's scripts as taken too, so they do not turn up at the next dialog.
  envScriptsTaken = true;
}

std::vector<std::vector<DialogAction>> ParseDialogScripts(const std::string& text) {
  std::vector<std::vector<DialogAction>> out;
  // Keeps empty parts and returns at least one, so fields[0] below exists: "a||b" gives "a", ""
  // and "b".
  auto split = [](const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t end = s.find(sep, pos);
      parts.push_back(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    return parts;
  };
  for (const std::string& dialog : split(text, '|')) {
    std::vector<DialogAction> actions;
    for (const std::string& item : split(dialog, ',')) {
      const auto fields = split(item, ':');
      const std::string& verb = fields[0];
      DialogAction a;
      const int id = fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
      if (verb == "type" && fields.size() > 2) {
        // In "type:1003:A:B" the search starts at 5, just past "type:", and finds the colon at 9,
        // so the text is "A:B". It cannot hold ',' or '|', which were split off before.
        a.kind = DialogAction::Type;
        a.id = id;
        // The rest of the item, ':' included, is the text (UTF-8 in the environment).
        a.text = Utf8ToCp932(item.substr(item.find(':', 5) + 1));
      } else if (verb == "check" || verb == "uncheck") {
        a.kind = DialogAction::Check;
        a.id = id;
        a.value = verb == "check" ? 1 : 0;
      } else if (verb == "press") {
        a.kind = DialogAction::Press;
        a.id = id;
      } else if ((verb == "key" || verb == "keydown" || verb == "keyup") && fields.size() > 1 &&
                 VirtualKeyOfName(fields[1])) {
        a.kind = verb == "key" ? DialogAction::Key : verb == "keydown" ? DialogAction::KeyDown : DialogAction::KeyUp;
        a.id = VirtualKeyOfName(fields[1]);
      } else if (verb == "close") {
        a.kind = DialogAction::Close;
      } else {
        // An unknown verb or key name drops only this action, and the rest of the script still
        // runs.
        continue;
      }
      actions.push_back(a);
    }
    // A dialog without actions is added as well, so it keeps its place in the order.
    out.push_back(std::move(actions));
  }
  return out;
}

int VirtualKeyOfName(const std::string& name) {
  static const std::map<std::string, int> named = {
      {"escape", VK_ESCAPE}, {"enter", VK_RETURN}, {"space", 0x20}, {"tab", 0x09},   {"delete", 0x2E},
      {"ctrl", 0x11},        {"left", 0x25},       {"up", 0x26},    {"right", 0x27}, {"down", 0x28}};
  auto it = named.find(name);
  if (it != named.end()) return it->second;
  // "f12" gives 0x70 + 11 = 0x7B and "f13" gives 0. A lone "f" is too short for this branch and
  // becomes the letter F.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 12) return 0x70 + n - 1;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  return 0;
}

std::vector<DialogRecord> GetDialogLog() { return dialogLog; }
void ClearDialogLog() { dialogLog.clear(); }

}  // namespace plat

namespace plat {

// Returns true when a picture was asked for and there is a window, even if nothing could be
// captured.
bool SaveDialogShot(GtkWidget* window) {
  // Counts through the whole run: with the prefix "shots/d" the files are "shots/d0.png",
  // "shots/d1.png" and so on.
  static int shotCounter = 0;
  const char* prefix = std::getenv("PLAYER_DIALOG_SHOT");
  if (!prefix || !*prefix || !window) return false;
  // About half a second of event handling, which gives the window time to be mapped and drawn
  // before it is captured.
  for (int i = 0; i < 50; ++i) {
    PumpGtk();
    g_usleep(10000);
  }
  GdkWindow* gw = gtk_widget_get_window(window);
  if (!gw) return true;
  const int w = gdk_window_get_width(gw), h = gdk_window_get_height(gw);
  if (GdkPixbuf* shot = gdk_pixbuf_get_from_window(gw, 0, 0, w, h)) {
    const std::string path = std::string(prefix) + std::to_string(shotCounter++) + ".png";
    gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }
  return true;
}

}  // namespace plat

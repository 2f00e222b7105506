#include "platform/gtk_modal.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/input_devices.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "platform/x11_session.h"

namespace plat {

namespace {

HWND OwnerOrMain(HWND owner) { return owner && IsWindow(owner) ? owner : GetMainTopLevelWindow(); }

void OnRealize(GtkWidget* widget, gpointer data) {
  const unsigned long xid = detail::NativeWindowId(static_cast<HWND>(data));
  GdkDisplay* display = gtk_widget_get_display(widget);
  if (!xid || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* owner = gdk_x11_window_foreign_new_for_display(display, xid);
  if (!owner) return;
  gdk_window_set_transient_for(gtk_widget_get_window(widget), owner);
  g_object_unref(owner);
}

gboolean RefreshOwner(gpointer) {
  RefreshWindowsDuringModal();
  return G_SOURCE_CONTINUE;
}

// True when a session bus can be reached: named by the environment, or the one of the user's
// session at its usual place (where GLib looks when none is named).
bool SessionBusThere() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st;
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// GTK keeps a file chooser's settings through GSettings, whose usual store (dconf) is reached over
// the session bus. Without one, every file dialog prints a page of warnings that no player can act
// on; the settings then live in memory for the run. A store the environment names, or a session
// bus, is left as it is, so a desktop keeps its chooser settings and a real fault still shows.
// Chosen before main: setenv is not safe while another thread may read the environment.
bool ChooseSettingsStore() {
  if (std::getenv("GSETTINGS_BACKEND") || SessionBusThere()) return false;
  return ::setenv("GSETTINGS_BACKEND", "memory", 0) == 0;
}
[[maybe_unused]] const bool settingsInMemory = ChooseSettingsStore();

// The boxes and dialogs need no OpenGL. GTK would set up GLX as it connects all the same: the GL
// driver loaded for nothing, and a display lost in the middle of that set-up crashes in the driver
// instead of ending as a lost display. A setting of the environment's own is kept.
[[maybe_unused]] const bool glLeftAlone = ::setenv("GDK_GL", "disable", 0) == 0;

}  // namespace

bool GtkReady() {
  static int state = -1;
  if (state < 0) {
    // The program's handlers from GTK's first request on: a display lost while GTK connects and
    // sets itself up ends as every lost display does.
    X11GuardFromTheStart();
    state = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    // GTK puts in its own X error handlers: a window destroyed from outside must stay harmless, and
    // GTK's connection lost must end the process as SDL's does, not through exit().
    GdkDisplay* display = state == 1 ? gdk_display_get_default() : nullptr;
    if (display && GDK_IS_X11_DISPLAY(display))
      X11GuardToolkitErrors(gdk_x11_display_get_xdisplay(display));
    else
      X11GuardErrors();
  }
  return state == 1;
}

void SetModalOwner(GtkWidget* window, HWND owner) {
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  owner = OwnerOrMain(owner);
  if (!owner) return;
  if (gtk_widget_get_realized(window))
    OnRealize(window, owner);
  else
    g_signal_connect(window, "realize", G_CALLBACK(OnRealize), owner);
}

ModalRun::ModalRun(HWND owner) : m_hOwner(OwnerOrMain(owner)) {
  BeginOwnModal();
  if (m_hOwner) m_nTimer = g_timeout_add(50, RefreshOwner, nullptr);
}

ModalRun::~ModalRun() {
  if (m_nTimer) g_source_remove(m_nTimer);
  // The key-ups of keys let go in the dialog went to the dialog, not to the game.
  ReleaseAllKeys();
  if (m_hOwner && IsWindow(m_hOwner)) FocusWindow(m_hOwner);
  EndOwnModal();
}

}  // namespace plat

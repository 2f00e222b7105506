#include "platform/gtk_modal.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>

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

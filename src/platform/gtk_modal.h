// GTK on the main thread, and what every message box, dialog and file chooser of the program does
// around its run (platform use only): it belongs to the main window (kept above it, modal), the
// main window keeps showing its last frame meanwhile, and afterwards the main window has the
// keyboard again with no key left held down that was let go inside the dialog.
#pragma once
#include "platform/win_types.h"

typedef struct _GtkWidget GtkWidget;

namespace plat {

// GTK initialised once; false when there is no display for it.
bool GtkReady();

// Makes the GTK window modal and transient for the owner (the main window when owner is null).
void SetModalOwner(GtkWidget* window, HWND owner);

class ModalRun {
 public:
  explicit ModalRun(HWND owner);
  ~ModalRun();
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

 private:
  HWND m_hOwner;
  unsigned m_nTimer = 0;
};

}  // namespace plat

// Screenshots of shown dialogs for display tests (used inside the platform's GTK dialogs only).
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace plat {

// With PLAYER_DIALOG_SHOT=prefix set, lets the window draw and writes it as prefixN.png (N counts
// the shots of the run). Returns whether a shot was asked for.
bool SaveDialogShot(GtkWidget* window);

}  // namespace plat

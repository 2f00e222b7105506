/*
 * Forwards the open-stage request and returns the dialog's result unchanged.
 */
#include "frontend/open_requests.h"

#include "shell/window_requests.h"

int RequestOpenStage() { return SendDialogRequest(WM_GAME_OPENSTAGE, 0); }

#include "frontend/open_requests.h"

#include "shell/main_window.h"

int RequestOpenStage() { return SendDialogRequest(WM_GAME_OPENSTAGE, 0); }

int RequestOpenReplay() { return SendDialogRequest(WM_GAME_OPENREPLAY, 0); }

// The title's requests to the main window for the file dialogs that start free play and replays.
// Each blocks the game thread until the main window has run the dialog (and, on OK, loaded the
// chosen file).
#pragma once

// The open-stage dialog; on OK the main window starts the chosen stage in free play. 1 when a
// stage was chosen and loaded.
int RequestOpenStage();
// The open-replay dialog; on OK the main window loads the chosen replay. 1 when a replay was
// chosen and loaded.
int RequestOpenReplay();

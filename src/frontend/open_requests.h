// The title's request to the main window for the file dialog that starts free play. It blocks the
// game thread until the main window has run the dialog (and, on OK, loaded the chosen file). The
// replay's open request lives with the other replay requests.
#pragma once

#include "play/replay_requests.h"

// The open-stage dialog; on OK the main window starts the chosen stage in free play. 1 when a
// stage was chosen and loaded.
int RequestOpenStage();

// The link to the editor during a test play. On Windows the editor starts the player with the show
// command SW_SHOW and listens for WM_COPYDATA notices on its own window. On Linux there is no
// editor window: the show command comes from the environment variable PLAYER_SHOW_COMMAND (a
// number, SW_SHOWDEFAULT when unset) and the notices go to a receiver that tests install, and to
// the file named by PLAYER_EDITOR_NOTICES (one line "dwData payload" per notice) when it is set.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/win_types.h"

namespace plat {

int StartupShowCommand();

using EditorNoticeReceiver = std::function<void(DWORD dwData, std::int32_t payload)>;
void SetEditorNoticeReceiver(EditorNoticeReceiver receiver);

// Delivers one notice (WM_COPYDATA with one int32) to the editor, when there is one.
void SendEditorNotice(DWORD dwData, std::int32_t payload);

}  // namespace plat

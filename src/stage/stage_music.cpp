#include "stage/stage_music.h"

#include "platform/messages.h"
#include "records/save_data.h"
#include "shell/globals.h"
#include "shell/window_requests.h"
#include "stage/stage_host.h"

namespace {
constexpr int kBgmSituationStage = 4;
}  // namespace

void PlayStageBgm(int number, int option) {
  // The main window starts the music with the option stored here; the number is remembered as the
  // music playing, so that a restart can leave it running.
  SaveData.nBgmOption = option;
  SaveData.nBgmNo = number;
  plat::SendMessageA(hWndMain, WM_GAME_BGM, static_cast<plat::WPARAM>(kBgmSituationStage),
                     static_cast<plat::LPARAM>(number));
}

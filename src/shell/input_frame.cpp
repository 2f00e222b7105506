#include "shell/input_frame.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/key_script.h"
#include "shell/guarded_access.h"
#include "shell/key_config.h"

namespace {

constexpr int kJoystickRetry = 60;

std::atomic<int> pollCount{0};

void TracePoll(int poll, const cInput& input) {
  const std::string path = plat::EnvironmentValue("PLAYER_INPUT_TRACE");
  if (path.empty()) return;
  char line[64];
  std::snprintf(line, sizeof line, "%d %d %d %d\n", poll, input.wDir, input.nDirNum, input.wButton);
  plat::AppendToFile(path, line, false);
}

}  // namespace

void InitInput(std::vector<cInput>& inputs) {
  // Poll numbers, which the key script and the trace count by, start with the input set-up.
  pollCount = 0;
  plat::LoadKeyScript();
  for (cInput& input : inputs) input.InitPadButtons();
  if (!LoadKeyConfig("user_data\\KeyConfig.dat", KeyConfig)) DefaultKeyConfig(KeyConfig);
}

void PollInput(std::vector<cInput>& inputs) {
  const int poll = pollCount++;
  plat::RunKeyScript(poll);
  cInput& input = VecAt(inputs, 0);
  if (KeyConfig.bUseConfig)
    PollPlayers(input, kJoystickRetry);
  else
    PollPad(input, 0, 3, kJoystickRetry);
  TracePoll(poll, input);
}

#include "shell/input_frame.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/key_script.h"
#include "shell/guarded_access.h"
#include "shell/key_config.h"

namespace {

constexpr int kJoystickRetry = 60;

std::atomic<int> pollCount{0};

// The poll's time is taken right after it read the keys: what it saw was in the key state by then.
void TracePoll(int poll, const cInput& input, std::int64_t polledAt) {
  const std::string path = plat::EnvironmentValue("PLAYER_INPUT_TRACE");
  if (path.empty()) return;
  char line[96];
  if (plat::EnvironmentValue("PLAYER_INPUT_TRACE_CLOCK").empty())
    std::snprintf(line, sizeof line, "%d %d %d %d\n", poll, input.wDir, input.nDirNum, input.wButton);
  else
    std::snprintf(line, sizeof line, "%d %d %d %d %lld\n", poll, input.wDir, input.nDirNum, input.wButton,
                  static_cast<long long>(polledAt));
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
  const std::int64_t polledAt = plat::MonotonicMicroseconds();
  TracePoll(poll, input, polledAt);
}

int LastPollNumber() { return pollCount - 1; }

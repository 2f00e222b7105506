// Feeds arbitrary bytes as KeyConfig.dat (the first 108) and as key and joystick states (the rest),
// then polls and filters an input record for a few frames.
#include <cstdint>
#include <cstring>

#include "platform/input_devices.h"
#include "shell/input.h"
#include "shell/key_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<unsigned char, KEYCONFIG_SIZE> bytes{};
  const std::size_t head = size < bytes.size() ? size : bytes.size();
  std::memcpy(bytes.data(), data, head);
  KeyConfig.FromBytes(bytes);
  plat::FakeInputSource fake;
  plat::SetInputSource(&fake);
  cInput input;
  input.InitPadButtons();
  input.SetRepeat(18, 6);
  std::size_t at = head;
  for (int frame = 0; frame < 8 && at < size; ++frame) {
    const std::uint8_t b = data[at++];
    fake.keys.fill(false);
    for (int i = 0; i < 4 && at < size; ++i) fake.keys[data[at++]] = true;
    auto& pad = fake.PadAt(b & 7);
    pad.connected = (b & 8) != 0;
    pad.x = static_cast<plat::DWORD>(b) * 257;
    pad.y = 65535 - pad.x;
    pad.buttons = b * 0x01010101u;
    PollPlayers(input, b);
    PollPad(input, b & 15, b >> 4, b);
    input.PushHistory();
    input.RecordRuns();
    MenuRepeat(input);
    EdgeTrigger(input, b & 0x0F);
    (void)input.HistoryAt(b & 1, b);
  }
  plat::SetInputSource(nullptr);
  return 0;
}

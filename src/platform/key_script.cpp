#include "platform/key_script.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/clock.h"
#include "platform/window.h"

namespace plat {

std::vector<KeyScriptStep> ParseKeyScript(const std::string& text) {
  std::vector<KeyScriptStep> steps;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of(",;", pos);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos || colon + 2 > item.size()) continue;
    char* numberEnd = nullptr;
    const long poll = std::strtol(item.c_str(), &numberEnd, 10);
    if (numberEnd != item.c_str() + colon || poll < 0 || poll > 0x7FFFFFFF) continue;
    const char sign = item[colon + 1];
    if (sign != '+' && sign != '-') continue;
    const SDL_Scancode sc = SDL_GetScancodeFromName(item.c_str() + colon + 2);
    if (sc == SDL_SCANCODE_UNKNOWN) continue;
    steps.push_back({static_cast<int>(poll), static_cast<int>(sc), sign == '+'});
  }
  return steps;
}

namespace {
std::vector<KeyScriptStep> scriptSteps;
bool scriptLoaded = false;
// Scripted key events carry this mark, so the main thread can say when it has taken them in.
constexpr Uint8 kScriptMark = 0xA5;
std::atomic<unsigned> scriptPushed{0};
std::atomic<unsigned> scriptHandled{0};
}  // namespace

void NoteKeyEventHandled(const SDL_KeyboardEvent& key) {
  if (key.padding2 == kScriptMark) ++scriptHandled;
}

void LoadKeyScript() {
  scriptSteps.clear();
  if (const char* env = std::getenv("PLAYER_KEY_SCRIPT")) scriptSteps = ParseKeyScript(env);
  scriptLoaded = true;
}

void RunKeyScript(int poll) {
  if (!scriptLoaded) LoadKeyScript();
  const std::vector<KeyScriptStep>& steps = scriptSteps;
  if (steps.empty() || !SDL_WasInit(SDL_INIT_EVENTS)) return;
  for (const KeyScriptStep& step : steps) {
    if (step.poll != poll) continue;
    SDL_Event e{};
    e.type = step.down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = step.down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = 1;  // the main window is the first SDL window
    e.key.keysym.scancode = static_cast<SDL_Scancode>(step.scancode);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(step.scancode));
    e.key.keysym.mod = KMOD_NUM;
    e.key.padding2 = kScriptMark;
    if (SDL_PushEvent(&e) == 1) ++scriptPushed;
  }
  // The poll that follows must see the keys of its own step, whatever the load on the machine: a
  // press and its release two polls later must never reach the key state in one pump. So wait
  // until the main thread has taken the pushed events in (never past a closing program).
  const DWORD start = timeGetTime();
  while (scriptHandled.load() < scriptPushed.load() && !IsClosing() && timeGetTime() - start < 2000) Sleep(1);
}

}  // namespace plat

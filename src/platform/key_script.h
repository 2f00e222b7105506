// A key script for display-less runs and end-to-end tests: PLAYER_KEY_SCRIPT lists key presses and
// releases by poll number ("10:+Left,40:-Left,50:+Z"; key names as SDL names them). Each is pushed
// as an SDL key event, so it takes the same way as a real key: the main thread's pump, the key
// state, then the game's poll.
#pragma once
#include <string>
#include <vector>

struct SDL_KeyboardEvent;

namespace plat {

struct KeyScriptStep {
  int poll = 0;
  int scancode = 0;
  bool down = false;
};

// Parses a script; steps that cannot be read (unknown key, bad number) are skipped.
std::vector<KeyScriptStep> ParseKeyScript(const std::string& text);

// Reads PLAYER_KEY_SCRIPT again (start-up calls it; polls read it on first use otherwise).
void LoadKeyScript();

// Called once per poll with the poll number (from 0): pushes the events of PLAYER_KEY_SCRIPT that
// are due. Does nothing without the variable or without SDL's event queue.
// The poll waits until the main thread has taken the pushed events into the key state.
void RunKeyScript(int poll);

// The main thread's key handling calls this for every key event it has applied.
void NoteKeyEventHandled(const SDL_KeyboardEvent& key);

}  // namespace plat

/*
 * Runs a scene through a table of handlers indexed by nState, and supplies an empty scene whose
 * two states both clear the back buffer.
 */
#include "play/scene.h"

#include <exception>

#include "play/frame_steps.h"
#include "shell/globals.h"
#include "shell/log.h"

void cScene::RunStates() {
  if (nState == -1) {
    try {
      Init();
    } catch (const char* text) {
      LogFatal(hWndMain, "%s", text);
    } catch (const std::exception& e) {
      LogFatal(hWndMain, "%s", e.what());
    } catch (...) {
      LogFatal(hWndMain, "%s", "unknown exception in Init");
    }
    // Replaces any state Init has set, and handler 0 then runs in this same call.
    nState = 0;
  }
  // A state outside the table, such as kAwaitingClose, runs nothing.
  if (nState >= 0 && static_cast<std::size_t>(nState) < StateProc.size() && StateProc[nState])
    (this->*StateProc[nState])();
}

cEmptyScene::cEmptyScene(int mode) : m_nMode(mode) {
  StateProc = {static_cast<StateHandler>(&cEmptyScene::CallFadeIn),
               static_cast<StateHandler>(&cEmptyScene::CallFadeOut)};
}

void cEmptyScene::Update() { RunStates(); }

void cEmptyScene::FadeIn() { ClearBackBufferBlack(); }

void cEmptyScene::FadeOut() { ClearBackBufferBlack(); }

// The command "メッセージ": shows a message text, replaces one that carries the same ID, or erases it;
// a message that stops the game holds the game thread until the wait on the pause thread ends.
#include <iterator>
#include <list>
#include <string>

#include "draw/dd_surfaces.h"
#include "draw/global_objects.h"
#include "shell/window_requests.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/msg_text.h"
#include "stage/stage_host.h"

namespace {

// Erases a message text and its surface.
void RemoveMessage(cStageHost& scene, std::list<cMsgText>::iterator it) {
  if (it->lpSD) DDRemoveSurfaceFromList(Off_Msg, Off_MsgInfo, it->lpSD);
  it->lpSD = nullptr;
  it->lpSDInfo = nullptr;
  scene.lstMsgText.erase(it);
}

}  // namespace

void CmdMessageRun(cChara& chara, cEdCmd& cmd, int chained) {
  cStageHost* scene = lpPlayScene;
  if (!scene || scene->bClose) return;
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  auto& list = scene->lstMsgText;

  auto pos = list.end();
  bool found = false;
  if (p(12)) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->nOwnerA != 0 && it->nOwnerB == p(13)) {
        pos = it;
        found = true;
        break;
      }
    }
  }
  bool reuse = false;
  if (found) {
    if (p(15)) {
      RemoveMessage(*scene, pos);
      return;
    }
    std::string text = cmd.strText;
    if (p(9)) ExpandTextEscapes(text);
    int w = 0, h = 0;
    MeasureMsgText(text, w, h);
    if (w == pos->nWidth && h == pos->nHeight) {
      reuse = true;
    } else {
      // The new message takes the old one's place in the list.
      auto next = std::next(pos);
      RemoveMessage(*scene, pos);
      pos = next;
    }
  } else if (p(15)) {
    return;
  }

  const int timer = p(17) ? 1 : p(7) * 6;
  int anchor = 0;
  const int mode = p(0);
  if (mode >= 1 && mode <= 3) anchor = chara.nId;
  if (mode >= 4 && mode <= 6 && !scene->vecPlayer.empty()) anchor = scene->vecPlayer[0].nId;

  auto msg = reuse ? pos : list.emplace(pos);
  msg->Setup(1, cmd.strText.c_str(), 0, 0, 0, mode, p(1), p(2), p(3), p(4), p(5), p(10), p(6), timer, p(8), anchor,
             chained, p(9), p(11), p(16), p(14), p(12), p(13), reuse ? 1 : 0);

  if (!p(8)) return;
  switch (p(6)) {
    case 0:  // until the advance key
      scene->GameWait.Set(1, 1, 0, chained);
      if (!chained) PlaySe(11);
      break;
    case 2:  // for its time
      scene->GameWait.Set(1, 0, timer, chained);
      break;
    default:  // until the stage ends: no new wait request
      break;
  }
  const cMsgText* shown = &*msg;
  scene->RunPauseLoop();
  // The frozen field may have ended the message itself meanwhile.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it == shown) {
      RemoveMessage(*scene, it);
      break;
    }
  }
}

void CmdMessage(cChara& chara, cActionElem& elem) {
  if (!elem.pCmd) return;
  const int chained = lpPlayScene && lpPlayScene->pCurFlowRun ? lpPlayScene->pCurFlowRun->bMsgChain : 0;
  CmdMessageRun(chara, *elem.pCmd, chained);
}

// The commands "エフェクトの実行" (an effect of the effect database at a position, optionally
// stopping the game while it plays) and "画面エフェクトの実行".
#include <cmath>
#include <cstdint>

#include "draw/dd_present.h"
#include "draw/draw_state.h"
#include "records/database.h"
#include "shell/guarded_access.h"
#include "stage/action_executors.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/stage_host.h"

// The result is in stage pixels, so modes given in screen terms add the scroll position. With a
// scroll of 100 and a width of 64, the default mode gives x = 100 + 320 - 32 = 388 before the
// offset.
void EffectPosition(double& x, double& y, int w, int h, const cChara& chara, int mode, int cellX, int cellY,
                    int offsetX, int offsetY) {
  const cScroll& scrollX = ObjScrollX();
  const cScroll& scrollY = ObjScrollY();
  const double sx = scrollX.dPos, sy = scrollY.dPos;
  const cChara* at = &chara;
  switch (mode) {
    case 2:  // at protagonist 0
      // Without a scene or a protagonist the acting character stays the reference point.
      if (lpPlayScene && !lpPlayScene->vecPlayer.empty()) at = &lpPlayScene->vecPlayer[0];
      [[fallthrough]];
    case 1:  // at the character
      x = at->rcScreen[0] + (at->nDispW >> 1) + sx - (w >> 1) + offsetX;
      y = at->rcScreen[1] + (at->nDispH >> 1) + sy - (h >> 1) + offsetY;
      break;
    case 3:  // screen cells (in doubles: a command's cell may be any int)
      x = cellX * 32.0 + sx + offsetX;
      y = cellY * 32.0 + sy + offsetY;
      break;
    case 4:  // stage cells
      // Stage cells count from inside the margin and need no scroll: cell 3 with a margin of 2
      // starts at (3 + 2) * 32 = 160.
      x = (static_cast<double>(cellX) + scrollX.nMargin) * 32 + offsetX;
      y = (static_cast<double>(cellY) + scrollY.nMargin) * 32 + offsetY;
      break;
    default:  // the screen centre (also for modes the editor does not make)
      x = sx + 320 - (w >> 1) + offsetX;
      y = sy + 240 - (h >> 1) + offsetY;
      break;
  }
}

void CmdEffectRun(cChara& chara, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene || scene->bClose) return;
  auto p = [&cmd](int i) { return ParamOr0(cmd, i); };
  // Number 0 names no effect: it removes every effect now in the scene's list.
  if (p(0) == 0) {
    scene->lstEffect.clear();
    return;
  }
  if (Database.m_Effect.empty()) return;
  // Only the low 16 bits count, so 65537 selects entry 1.
  const std::int16_t number = static_cast<std::int16_t>(p(0));
  const cDbEffect& e = VecAt(Database.m_Effect, number);
  // Parameter 6 is a percentage: 150 on a width of 32 gives 48. The product is formed in 64 bits
  // because two ints can overflow 32.
  const int w = static_cast<int>(std::lround(static_cast<double>(static_cast<std::int64_t>(p(6)) * e.nWidth) * 0.01));
  const int h = static_cast<int>(std::lround(static_cast<double>(static_cast<std::int64_t>(p(6)) * e.nHeight) * 0.01));
  double x = 0, y = 0;
  EffectPosition(x, y, w, h, chara, p(1), p(2), p(3), p(4), p(5));
  scene->lstEffect.emplace_back();
  scene->lstEffect.back().Setup(number, x, y, w, h, p(7));
  // The same parameter was handed to Setup as the run-while-frozen flag, so an effect that stops
  // the game can itself keep moving.
  if (!p(7)) return;
  std::int64_t frames = 0;
  // Each unit of a frame's time counts as 6 in the wait, so frames of 5 and 10 wait 90. The sum is
  // held in 64 bits and capped at the largest int before it is narrowed.
  for (const cIntPair& f : e.Frames) frames += static_cast<std::int64_t>(f.nSecond) * 6;
  if (frames > 2147483647) frames = 2147483647;
  scene->GameWait.Set(2, 0, static_cast<int>(frames), 0);
  scene->RunPauseLoop();
}

void CmdScreenEffectRun(cChara& /*chara*/, cEdCmd& cmd) {
  cStageHost* scene = lpPlayScene;
  if (!scene) return;
  scene->ScrFx.Start(static_cast<std::int16_t>(ParamOr0(cmd, 0)), ParamOr0(cmd, 1), ParamOr0(cmd, 2));
  // When no effect is active after the start, the virtual back buffer is switched off if it was in
  // use.
  if (scene->ScrFx.nEffect == 0 && lpDTCon && lpDTCon->bVirBack) DDSetVirtualBackBuffer(0);
}

// An element without a command record does nothing.
void CmdEffect(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdEffectRun(chara, *elem.pCmd);
}
void CmdScreenEffect(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdScreenEffectRun(chara, *elem.pCmd);
}

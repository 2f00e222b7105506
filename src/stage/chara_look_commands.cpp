// The commands that change how a character looks: its graphic, its basic animation set, an
// animation run by a flow, and a character effect.
#include <cstdint>

#include "records/frame_tables.h"
#include "shell/guarded_access.h"
#include "stage/action_executors.h"
#include "stage/chara_def.h"
#include "stage/chara_object.h"
#include "stage/cmd_param.h"
#include "stage/command_impl.h"
#include "stage/stage_host.h"

void CmdChangeGraphicRun(cChara& chara, cEdCmd& cmd) {
  // The graphic is changed in the character's own definition, and nGraphic is read back from it so
  // that both hold the same narrowed 16-bit number.
  DefGraphicKind(chara.charDef) = static_cast<std::int8_t>(ParamOr0(cmd, 0));
  DefGraphic(chara.charDef) = static_cast<std::int16_t>(ParamOr0(cmd, 1));
  chara.nGraphic = DefGraphic(chara.charDef);
  DefBaseRow(chara.charDef) = static_cast<std::int16_t>(ParamOr0(cmd, 2));
}

void CmdChangeAnimeSetRun(cChara& chara, cEdCmd& cmd) {
  chara.SetAnimeSet(static_cast<std::int16_t>(ParamOr0(cmd, 0)), 0);
}

void CmdPlayAnimeRun(cChara& chara, cEdCmd& cmd) {
  // The run remembers the flow that started it; -1 marks one started outside any flow.
  const int id = lpPlayScene && lpPlayScene->pCurFlowRun ? lpPlayScene->pCurFlowRun->nId : -1;
  // Without an animation database there is nothing to play.
  if (AnimeFrameTable.empty()) return;
  const AnimeSequence& steps = VecAt(AnimeFrameTable, ParamOr0(cmd, 0));
  cTimedAnime run;
  run.nFlowId = id;
  std::vector<AnimeFrame> seq;
  seq.reserve(steps.size());
  // The steps are copied, so the run keeps its own sequence, independent of the table.
  for (const ANIMESTEP& s : steps) seq.push_back({s.nValue, s.nFrames, static_cast<std::int8_t>(s.bLock)});
  run.anime.Seqs.push_back(std::move(seq));
  // The newest run goes to the front. It is started only after the move, on the stored object,
  // because the local one has been moved from.
  chara.lstTimedAnime.push_front(std::move(run));
  chara.lstTimedAnime.front().anime.Set(0, 1);
}

void CmdCharaEffectRun(cChara& chara, cEdCmd& cmd) {
  // The character has a single effect state, so a new effect takes the place of the one running.
  chara.fx.Start(static_cast<std::int16_t>(ParamOr0(cmd, 0)), ParamOr0(cmd, 1), ParamOr0(cmd, 2));
}

void CmdGraphic(cChara& chara, cActionElem& elem) {
  // An element without a command does nothing, here and in the three wrappers below.
  if (elem.pCmd) CmdChangeGraphicRun(chara, *elem.pCmd);
}
void CmdAnimeSet(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdChangeAnimeSetRun(chara, *elem.pCmd);
}
void CmdAnime(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdPlayAnimeRun(chara, *elem.pCmd);
}
void CmdCharaEffect(cChara& chara, cActionElem& elem) {
  if (elem.pCmd) CmdCharaEffectRun(chara, *elem.pCmd);
}

// The play scene's condition checks of characters, items and flows, latched as their owners say.
#include "play/play_scene.h"
#include "stage/condition_lists.h"

int cPlayScene::CheckCharaCond(cChara& chara) {
  cEdChara& d = chara.charDef;
  return LatchedCheck(d.Conds, d.nCondMode, d.bCondLatch, chara.bCondMet, chara);
}

int cPlayScene::CheckItemCond(cItem& item) {
  cEdItem& d = item.item;
  return LatchedCheck(d.Conds, d.nCondMode, d.bCondLatch, item.bCondMet, Player());
}

int cPlayScene::CheckObjCond(cFlowRun& run, cChara& chara) {
  if (!run.pFlow) return 1;
  cEdFlow& f = *run.pFlow;
  return LatchedCheck(f.Conds, f.nCondMode, f.bCondOnce, run.bCondLatched, chara);
}

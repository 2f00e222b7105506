// One frame of the play field: background layers, pictures and blocks, the objects by draw layer,
// the overlays, effects and messages, the screen effect, the heads-up display, the hint and the
// screen colour.
#include "draw/dd_blit.h"
#include "draw/dd_present.h"
#include "draw/global_objects.h"
#include "draw/mode_palette.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/globals.h"
#include "shell/guarded_access.h"
#include "shell/strings.h"

namespace {

constexpr int kShotSheet = 63, kShotSheetMirror = 64;
constexpr int kMarkSheet = 43;  // "bmp\Mark.bmp"
constexpr int kDrawLayers = 8;
constexpr int kFreeStageHint = 27;
constexpr int kTestPlayHint = 26;

}  // namespace

void cPlayScene::Draw(int advance, int frozen, int tick, int hint) {
  // One lost sheet is enough to rebuild both, since BuildShotSheets fills the pair. This comes
  // before any drawing, so no shot is drawn from a lost sheet, and clearing the flags keeps the
  // next frame from building them again.
  if (StdSurface[kShotSheet].bLost || StdSurface[kShotSheetMirror].bLost) {
    BuildShotSheets();
    StdSurface[kShotSheet].bLost = 0;
    StdSurface[kShotSheetMirror].bLost = 0;
  }
  if (ScrFx.nEffect != 0) DDSetVirtualBackBuffer(1);
  ScrollBgLayers();
  DrawBgLayers(&BackBuffer, 0);
  // A paused frame with this setting ends after the two background passes and the screen colour.
  // No object is drawn, so none is animated or removed from its list.
  if (!advance && nState == kPlayPause && SystemData.bPauseDrawLayers) {
    DrawBgLayers(&BackBuffer, 1);
    DrawScreenColor(frozen);
    return;
  }
  DrawPictures(&BackBuffer, 0, frozen);
  DrawBlocks(&BackBuffer, 0);

  // Without draw layers a single pass takes the objects whatever their layer. With them there are
  // eight passes, and a character whose nZ lies outside 0 to 7 is neither drawn nor removed here.
  const int layers = LoadedStage.bDrawLayers ? kDrawLayers : 1;
  for (int layer = 0; layer < layers; ++layer) {
    const bool any = layers == 1;
    // The protagonist comes first, so items, characters and shots of the same layer cover it.
    // DrawPlayer can end in ResolveMiss, which may set the stage up again; the list iterators
    // below are taken only after it has returned.
    if (!vecPlayer.empty() && (any || Player().charDef.nZ == layer)) DrawPlayer(frozen);

    DDBeginSpriteBatch(1);
    DDAddBatchSurface(&StdSurface[kMarkSheet]);
    for (auto& item : lstItem) {
      // Byte C of an item definition is its draw layer.
      if ((any || item.item.byC == layer) && item.bOnScreen && !item.bCarried) {
        item.ScreenRect();
        item.Draw(&BackBuffer, frozen);
      }
    }
    DDFlushSpriteBatch();

    for (auto it = lstChara.begin(); it != lstChara.end();) {
      if (!any && it->charDef.nZ != layer) {
        ++it;
        continue;
      }
      // A 1 means that the death has been shown to its end. Iteration goes on from what
      // RemoveChara returns, because the old iterator is no longer usable.
      if (DrawChara(*it, frozen) == 1)
        it = RemoveChara(it);
      else
        ++it;
    }

    DDBeginSpriteBatch(0);
    for (auto& shot : lstShot) {
      if ((any || shot.shot.nZ == layer) && shot.IsOnScreen()) {
        shot.ScreenRect();
        shot.Draw(&BackBuffer, frozen);
      }
    }
    DDFlushSpriteBatch();
  }

  DrawBlocks(&BackBuffer, 1);
  DrawBgLayers(&BackBuffer, 1);
  DrawDistanceCondAreas(&BackBuffer);
  if (!vecPlayer.empty()) Player().DrawSightMask(&BackBuffer);
  DrawPictures(&BackBuffer, 1, frozen);

  DDBeginSpriteBatch(0);
  for (auto it = lstEffect.begin(); it != lstEffect.end();) {
    if (it->Draw(&BackBuffer, frozen) == 1)
      it = lstEffect.erase(it);
    else
      ++it;
  }
  DDFlushSpriteBatch();

  for (auto it = lstMsgText.begin(); it != lstMsgText.end();) {
    if (it->Update(&BackBuffer, frozen) == 1)
      it = lstMsgText.erase(it);
    else
      ++it;
  }

  PlayScrEffect(frozen);
  DrawHud(&BackBuffer);
  DrawTime(&BackBuffer, tick);

  if (hint) {
    // A direct stage start wins over a test play; with neither, -1 means that no hint is drawn.
    const int text = bDirectStageStart ? kFreeStageHint : bTestPlay ? kTestPlayHint : -1;
    if (text >= 0 && static_cast<std::size_t>(text) < SystemData.Texts.size()) {
      const std::string& s = SystemData.Texts[static_cast<std::size_t>(text)];
      // Centred on x = 320 at 16 pixels a character: 10 characters are 160 wide and start at 320 -
      // 80 = 240.
      Fonts[1].Draw(&BackBuffer, 320 - (GetCharCount(s.c_str()) * 16) / 2, 456, s.c_str(), 0);
    }
  }
  CyclePalette();
  DrawScreenColor(frozen);
}

// Returns 1 only for a dying character whose death drawing has finished, which tells Draw to
// remove it.
int cPlayScene::DrawChara(cStageChara& chara, int frozen) {
  if (chara.bDying) {
    chara.ScreenRect();
    return chara.DrawDying(&BackBuffer, frozen) != 0 ? 1 : 0;
  }
  if (chara.bOnScreen) {
    chara.ScreenRect();
    if (chara.charDef.bTransparent) {
      // Invisible, the character still animates and its effect runs on, even while frozen.
      chara.StepAnime(0);
      chara.StepEffect(0);
      chara.DrawHpBar(&BackBuffer);
      chara.DrawSpBar(&BackBuffer);
    } else {
      chara.Draw(&BackBuffer, frozen);
      chara.DrawHpBar(&BackBuffer);
      chara.DrawSpBar(&BackBuffer);
      chara.DrawBlinkMark(&BackBuffer);
    }
  } else if (chara.bAwake) {
    // Off screen but awake, the character is not drawn, yet its animation and effect keep
    // stepping.
    chara.ScreenRect();
    chara.StepAnime(0);
    chara.StepEffect(0);
  }
  return 0;
}

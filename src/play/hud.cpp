// The heads-up display on its status strip (result value, score, HP and SP gauges, lives) and the
// remaining time with its warning sound.
#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/raster_effects.h"
#include "draw/standard_surfaces.h"
#include "play/play_scene.h"
#include "play/scene_manager.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/frame_timing.h"
#include "shell/strings.h"
#include "shell/window_requests.h"

namespace {

constexpr int kStatusWindow = 46;  // "bmp\StatusWindow.bmp"
constexpr int kAccessory = 49;     // "bmp\Accessory.bmp"
constexpr int kWord = 51;          // "bmp\Word.bmp"
constexpr int kHudItems = 5;
constexpr int kGaugeWidth = 50;
constexpr int kHudY = 3;
constexpr int kTimeWarningSound = 13;

bool IsGauge(int item) { return item == 2 || item == 3; }

// The width an entry reserves on the strip, 0 when hidden. A five-character label with six digits
// takes 5 * 16 + 6 * 16 = 176 pixels; an icon with a gauge takes 16 + 50 = 66.
int ItemWidth(const cHudEntry& e, int item) {
  if (!e.bShow) return 0;
  const int head = e.bIcon ? 16 : GetCharCount(e.strLabel.c_str()) * 16;
  return head + (IsGauge(item) ? kGaugeWidth : e.nDigits * 16);
}

}  // namespace

void cPlayScene::DrawHud(DDSURFACEDATA* dst) {
  if (!bShowHud) return;
  const auto& entries = SystemData.HudEntries;
  int shown = 0, total = 0;
  int widths[kHudItems] = {};
  for (int i = 0; i < kHudItems && static_cast<std::size_t>(i) < entries.size(); ++i) {
    const cHudEntry& e = entries[static_cast<std::size_t>(i)];
    widths[i] = ItemWidth(e, i);
    if (e.bShow) ++shown;
    total += widths[i];
  }
  if (shown == 0) return;
  // The space left over is split evenly before, between and after the shown entries. Five entries
  // of 398 pixels in all leave 240, so each of the 6 gaps is 40. The return above keeps this from
  // running with nothing shown.
  const int gap = (638 - total) / (shown + 1);
  DDSURFACEDATA* icons = &StdSurface[kAccessory];
  DDBlt(dst, 0, 0, 640, 20, &StdSurface[kStatusWindow], 0, 0, 1);

  Font& text = Fonts[1];
  int x = gap;
  for (int i = 0; i < kHudItems && static_cast<std::size_t>(i) < entries.size(); ++i) {
    const cHudEntry& e = entries[static_cast<std::size_t>(i)];
    // A hidden entry is passed over without moving x, so it leaves no double gap.
    if (!e.bShow) continue;
    if (e.bIcon) DDBlt(dst, x, kHudY, 16, 16, icons, 16 * i, 32, 1);
    if (IsGauge(i)) {
      // Both stay 0 when there is no protagonist, which gives an empty gauge.
      int value = 0, maximum = 0;
      if (!vecPlayer.empty()) {
        const cPlayer& p = Player();
        value = i == 2 ? p.nHP : p.nSP;
        maximum = i == 2 ? p.charDef.nMaxHp : p.charDef.nMaxSp;
      }
      int g = x + 16;
      if (!e.bIcon) {
        text.Printf(dst, x, kHudY, "%s", e.strLabel.c_str());
        g = x + GetCharCount(e.strLabel.c_str()) * 16;
      }
      // HP takes its gauge pictures from column 0 and SP from column 64. Row 128 is the
      // background; the fill over it comes from row 144, or from row 160 at warning level.
      const int col = i == 2 ? 0 : 64;
      DDBlt(dst, g, kHudY, kGaugeWidth, 16, icons, col, 128, 1);
      // The product is taken in 64 bits so that a large value cannot overflow, and a maximum of 0
      // gives no fill instead of a division by zero. A value of 30 out of 120 fills 30 * 50 / 120
      // = 12 pixels.
      const int fill = maximum != 0 ? static_cast<int>(static_cast<long long>(value) * kGaugeWidth / maximum) : 0;
      const int row = SystemData.IsWarnLevel(i, value, maximum) ? 160 : 144;
      DDBlt(dst, g, kHudY, fill, 16, icons, col, row, 1);
      if (e.bGaugeNumber) Fonts[0].Printf(dst, g, 6, "%d", value);
    } else {
      const int value = i == 0 ? SaveData.nRankValue0 : i == 1 ? SaveData.nScore : SaveData.nLives;
      const bool unlimited = i == 4 && value == kUnlimitedLives;
      if (e.bIcon) {
        if (unlimited)
          text.Draw(dst, x + 16, kHudY, "-", 0);
        else
          text.Printf(dst, x + 16, kHudY, "%d", value);
      } else if (unlimited) {
        text.Printf(dst, x, kHudY, "%s-", e.strLabel.c_str());
      } else {
        text.Printf(dst, x, kHudY, "%s%d", e.strLabel.c_str(), value);
      }
    }
    // Advances by the reserved width and not by what was printed, so a number longer than nDigits
    // does not push the later entries along.
    x += widths[i] + gap;
  }
}

void cPlayScene::DrawTime(DDSURFACEDATA* dst, int tick) {
  if (bNoTimeLimit) return;
  DDDrawNumber(dst, 272, 24, 32, 32, &StdSurface[kWord], 0, 160, 1, nTimeLeft, 3, 1);
  // The sound needs a time from 1 up to the stage's warning time, so it is silent at 0. A caller
  // passing tick as 0 still gets the number drawn, without the sound.
  if (nTimeLeft >= 1 && nTimeLeft <= LoadedStage.nTimeWarning && FrameSkipCheck(2, SceneManager.nFrameRate) && tick)
    PlaySe(kTimeWarningSound);
}

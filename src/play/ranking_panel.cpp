/*
 * Draws two panels with the same font on a grid of 16-pixel cells: one ranking table and the
 * results of a stage. DrawRankingOf only picks a table of RankBook and hands it to DrawRanking.
 * DrawStageResult goes over its lines twice, first to choose them and measure both columns, then
 * to print them inside a frame of that size. Which lines appear depends on the global records, so
 * these must be filled before drawing.
 */
#include "play/ranking_panel.h"

#include <algorithm>
#include <string>

#include "draw/dd_blit.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "draw/text_list.h"
#include "play/scene_manager.h"
#include "records/rank_book.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/number_text.h"
#include "shell/strings.h"
#include "shell/system_ini.h"

namespace {

constexpr int kAccessorySurface = 49;  // "bmp\Accessory.bmp"
constexpr int kTimeTable = 2;
constexpr int kFirstRankTitle = 5;  // system texts 5..9 name the five tables
constexpr int kSwitchHintText = 25;

Font& Font16() { return Fonts[1]; }

// The rank-in mark: 16 x 16 from (16, 48) of the accessory sheet.
void DrawRankMark(DDSURFACEDATA* lpDst, int x, int y) {
  DDBlt(lpDst, x, y, 16, 16, &StdSurface[kAccessorySurface], 16, 48, 1);
}

// Names are drawn with proportional spacing even when the project gives the font fixed spacing.
class ProportionalNames {
 public:
  // The old value is stored even when the pitch is not fixed, because the destructor writes it
  // back in either case. Keep the object's scope to the one text it is for.
  ProportionalNames() : m_saved(Font16().bCenter) {
    if (SystemData.bFontFixedPitch) Font16().bCenter = 0;
  }
  ~ProportionalNames() { Font16().bCenter = m_saved; }
  ProportionalNames(const ProportionalNames&) = delete;
  ProportionalNames& operator=(const ProportionalNames&) = delete;

 private:
  int m_saved;
};

std::int32_t ResultValue(int line) {
  switch (line) {
    case 0: return SaveData.nRankValue0;
    case 1: return SaveData.nRankValue1;
    case 2: return SaveData.nRankValue2;
    case 3: return SaveData.nRankValue3;
    default: return SaveData.nRankValue4;
  }
}

// The stage has to switch the line on, and so does the play kind unless bDirectStageStart is set.
// A line past the end of a list that is consulted counts as off.
bool ResultLineShown(int line) {
  if (line >= static_cast<int>(LoadedStage.vecResultSwitch.size()) || !LoadedStage.vecResultSwitch[line]) return false;
  if (bDirectStageStart) return true;
  const cModeEntry& mode = VecAt(SystemData.ModeEntries, SceneManager.nPlayKind);
  return line < static_cast<int>(mode.RankKinds.size()) && mode.RankKinds[line] != 0;
}

}  // namespace

void DrawRanking(cRankTable& table, DDSURFACEDATA* lpDst, int x, int y, int n, int highlight) {
  Font& font = Font16();
  font.DrawFrame(lpDst, x + 1, y + 1, 270, 350);
  const std::string& title = VecAt(SystemData.Texts, n + kFirstRankTitle);
  if (SystemIni.English) {
    ProportionalNames names;
    font.Printf(lpDst, x, y, "Ranking     %s", title.c_str());
  } else {
    font.Printf(lpDst, x, y, "ランキング    %s", title.c_str());
  }
  const int rows = std::min(kRankRows, static_cast<int>(table.Entries.size()));
  // The first entry alone sets the column's width, even if it is disabled. With 5 digits there the
  // column ends at x + 224, so a value of 3 digits starts at x + 176.
  const int width = n == kTimeTable ? 8 : (rows > 0 ? CountDigits(table.Entries[0].nValue) : 1);
  for (int i = 0; i < rows; ++i) {
    const cRankEntry& e = table.Entries[static_cast<std::size_t>(i)];
    // A disabled entry leaves its row blank; the entries below keep their own rank number and
    // position.
    if (!e.bEnabled) continue;
    const int rowY = y + 16 * (i + 1);
    font.Printf(lpDst, x + 16, rowY, "%d", i + 1);
    {
      ProportionalNames names;
      font.Printf(lpDst, x + 64, rowY, "%s", e.strName.c_str());
    }
    if (n == kTimeTable) {
      std::string time;
      FormatTime(time, e.nValue);
      font.Printf(lpDst, x + 144, rowY, "%s", time.c_str());
    } else if (n >= 0 && n < kRankTables) {
      // Right-aligned: the last digit ends at x + (width + 9) * 16.
      std::string value;
      StrFormat(value, "%d", e.nValue);
      font.Printf(lpDst, x + (width + 9) * 16 - 16 * static_cast<int>(value.size()), rowY, "%s", value.c_str());
    }
  }
  // The hint has a fixed row below the last possible entry, however few entries are drawn.
  if (SystemData.CountRankings(SceneManager.nPlayKind) > 1)
    font.Printf(lpDst, TextListX(x + 136, kSwitchHintText, 1, 0), y + 16 * (kRankRows + 1), "%s",
                VecAt(SystemData.Texts, kSwitchHintText).c_str());
  if (highlight != -1) DrawRankMark(lpDst, x, y + 16 * (highlight + 1));
}

void DrawRankingOf(DDSURFACEDATA* lpDst, int x, int y, int n, int highlight) {
  DrawRanking(VecAt(RankBook.Tables, n), lpDst, x, y, n, highlight);
}

void DrawStageResult(DDSURFACEDATA* lpDst, int x, int y, const std::vector<std::int32_t>& ranks) {
  bool shown[kRankTables];
  int lines = 0, labelWidth = 1, valueWidth = 1;
  for (int i = 0; i < kRankTables; ++i) {
    shown[i] = ResultLineShown(i);
    if (!shown[i]) continue;
    ++lines;
    labelWidth = std::max(labelWidth, GetCharCount(VecAt(SystemData.Texts, kFirstRankTitle + i).c_str()));
    valueWidth = std::max(valueWidth, i == kTimeTable ? 8 : CountDigits(ResultValue(i)));
  }
  // Without a line there is no frame, and the marks are left out too.
  if (lines == 0) return;
  Font& font = Font16();
  // The 3 extra cells are the left margin, the gap between the columns and the right margin. With
  // labels of 6 cells and a time of 8, the frame is 272 wide and the value runs from x + 128 to x
  // + 256.
  font.DrawFrame(lpDst, x, y, (valueWidth + labelWidth + 3) * 16, 16 * lines);
  int lineY = y;
  for (int i = 0; i < kRankTables; ++i) {
    if (!shown[i]) continue;
    font.Printf(lpDst, x + 16, lineY, "%s", VecAt(SystemData.Texts, kFirstRankTitle + i).c_str());
    if (i == kTimeTable) {
      std::string time;
      FormatTime(time, ResultValue(i));
      font.Printf(lpDst, x + 16 + (labelWidth + 1) * 16, lineY, "%s", time.c_str());
    } else {
      font.Printf(lpDst, x + 32 + labelWidth * 16, lineY, "%d", ResultValue(i));
    }
    lineY += 16;
  }
  // One mark per table entered, stacked from the top whichever lines are shown.
  int markY = y;
  // Only the number of ranks other than -1 matters here: {-1, 3, 0} gives marks at y and y + 16.
  for (std::int32_t rank : ranks) {
    if (rank == -1) continue;
    DrawRankMark(lpDst, x, markY);
    markY += 16;
  }
}

// Message texts: a text in its own surface (with an opening window), an icon rising over a
// character, a sign, or an invisible timer; placed by a position mode, kept on the screen or on the
// stage, ended by their show mode.
#include "stage/msg_text.h"

#include <algorithm>
#include <iterator>

#include "draw/dd_blit.h"
#include "draw/dd_device.h"
#include "draw/dd_surfaces.h"
#include "draw/display_report.h"
#include "draw/draw_state.h"
#include "draw/global_objects.h"
#include "draw/standard_surfaces.h"
#include "platform/messages.h"
#include "shell/globals.h"
#include "shell/log.h"
#include "shell/system_report.h"
#include "stage/draw_src.h"
#include "stage/shown_place.h"
#include "stage/stage_host.h"

namespace {

constexpr int kWindowPicture = 45;  // "bmp\Window.bmp"
constexpr int kShowFrames = 2;      // show mode: a number of frames
constexpr int kOpeningFrames = 10;

// The message font.
Font& MsgFont() { return Fonts[1]; }

// The entry is looked up by address, not by content. A surface that is not in the list gives the
// list's size, which CreateSurfaceAt takes as a request to append.
int ListPosition(const DDSURFACEDATA* sd) {
  int pos = 0;
  for (auto it = Off_Msg.begin(); it != Off_Msg.end(); ++it, ++pos)
    if (&*it == sd) return pos;
  return static_cast<int>(Off_Msg.size());
}

}  // namespace

cMsgText::cMsgText(int kind, const char* text, int iconType, int iconCell, int iconRow, int posMode, int cellX,
                   int cellY, int offsetX, int offsetY, int clamp, int fixed, int showMode, int timer,
                   int runWhileFrozen, int anchorId, int chained, int expand, int refresh, int refreshInterval,
                   int window, int ownerA, int ownerB) {
  Setup(kind, text, iconType, iconCell, iconRow, posMode, cellX, cellY, offsetX, offsetY, clamp, fixed, showMode, timer,
        runWhileFrozen, anchorId, chained, expand, refresh, refreshInterval, window, ownerA, ownerB, 0);
}

void cMsgText::Setup(int kind, const char* text, int iconType, int iconCell, int iconRow, int posMode, int cellX,
                     int cellY, int offsetX, int offsetY, int clamp, int fixed, int showMode, int timer,
                     int runWhileFrozen, int anchorId, int chained, int expand, int refresh, int refreshInterval,
                     int window, int ownerA, int ownerB, int surfaceGiven) {
  nKind = kind;
  // A null text leaves both strings as they were. strSource keeps the escapes, because a refresh
  // has to expand them again after strText has lost them.
  if (text) {
    strText = text;
    strSource = text;
  }
  nIconType = iconType;
  nIconCell = iconCell;
  nIconRow = iconRow;
  nPosMode = posMode;
  nCellX = cellX;
  nCellY = cellY;
  nOffsetX = offsetX;
  nOffsetY = offsetY;
  bClamp = clamp;
  bFixed = fixed;
  nShowMode = showMode;
  nTimer = timer;
  bRunWhileFrozen = runWhileFrozen;
  nAnchorId = anchorId;
  bExpand = expand;
  bRefresh = refresh;
  nRefreshInterval = refreshInterval;
  bWindow = window;
  nOwnerA = ownerA;
  nOwnerB = ownerB;
  bCaptured = 0;
  if (bExpand) ExpandTextEscapes(strText);
  // The size is taken after the expansion, so it fits the text as shown and not the escapes.
  if (nKind == 1) {
    MeasureMsgText(strText, nWidth, nHeight);
  } else if (nKind == 2 || nKind == 3) {
    nWidth = 16;
    nHeight = 16;
  }
  // A message that continues a chain of its flow opens without the animation.
  bOpening = showMode == 0 && chained == 0 ? 1 : 0;
  dOpenCount = 0;
  // Only kind 1 has a surface of its own. With surfaceGiven set, lpSD must already point to one;
  // while it is null, Render returns without drawing.
  if (nKind == 1) {
    if (!surfaceGiven) CreateSurface();
    Render(lpSD);
  }
}

void cMsgText::CreateSurface() { CreateSurfaceAt(static_cast<int>(Off_Msg.size())); }

void cMsgText::CreateSurfaceAt(int position) {
  int sysMem = 0;
  // System memory is asked for when less than a fifth of the video memory is free: of 100 MB, 19
  // free gives 95 < 100 and sets sysMem, 20 free does not. A total of 0 leaves it unset.
  if (!lpDTCon) {
    int total = 0, free = 0;
    GetVideoMemoryMB(&total, &free);
    if (total > 0 && free * 5 < total) sysMem = 1;
  }
  // The surface is no larger than the largest texture: a longer or taller text is cut there. The
  // message keeps its own size, so it is placed as the whole text would be, and what lies beyond the
  // cut is not drawn.
  int w = nWidth, h = nHeight;
  if (DDClipToMaxTextureSize(w, h))
    ReportPrintf("メッセージ(%d×%d)の画像は最大テクスチャサイズを超えるため、%d×%dに切り詰めます。", nWidth, nHeight, w,
                 h);
  // Settled before the list grows: with 3 entries, position 3 or -1 appends and position 1
  // inserts. Surface and info go in at the same position, so one index serves both lists.
  const bool appended = position < 0 || static_cast<std::size_t>(position) >= Off_Msg.size();
  const bool made = appended ? DDAddSurfaceToList(Off_Msg, Off_MsgInfo, w, h, 1, sysMem, 0, 0)
                             : DDInsertSurfaceToList(Off_Msg, Off_MsgInfo, position, w, h, 1, sysMem, 0, 0);
  const std::size_t at = appended ? Off_Msg.size() - 1 : static_cast<std::size_t>(position);
  lpSD = &*std::next(Off_Msg.begin(), static_cast<long>(at));
  lpSDInfo = at < Off_MsgInfo.size() ? &*std::next(Off_MsgInfo.begin(), static_cast<long>(at)) : nullptr;
  if (!made) PostErrorClose();
}

void cMsgText::Render(DDSURFACEDATA* surface) {
  if (!surface) return;
  if (bWindow) {
    MsgFont().DrawBox(surface, 1, 1, 0, 0, strText.c_str(), 0);
  } else {
    // The surface is cleared first because Update draws a refreshed text of unchanged size into
    // the same surface, where the old letters would show through.
    DDFillSurface(surface, 0);
    MsgFont().Draw(surface, 1, 1, strText.c_str(), 0);
  }
}

int cMsgText::Update(DDSURFACEDATA* dst, int frozen) {
  // Both ways of ending pass through here, so the surface leaves its lists before the caller drops
  // the object; the destructor does not remove it.
  auto finish = [this] {
    if (nKind == 1 && lpSD) DDRemoveSurfaceFromList(Off_Msg, Off_MsgInfo, lpSD);
    lpSD = nullptr;
    lpSDInfo = nullptr;
    return 1;
  };
  if (nShowMode == kShowFrames) {
    // The timer falls before it is tested: a timer of 2 goes to 1, 0 and then -1, so the message
    // lasts two updates and ends on the third. A frozen stage stops the count unless
    // bRunWhileFrozen is set.
    if (!frozen || bRunWhileFrozen) --nTimer;
    if (nTimer < 0) return finish();
  }
  if (nKind == 0) return 0;  // an invisible timer has nothing to place or draw
  cStageHost* scene = lpPlayScene;
  if (!scene) return 0;

  if (nKind == 1 && bRefresh && bExpand) {
    // An interval of 0 or less counts as 1, which also keeps the remainder below from dividing by
    // zero.
    const int every = nRefreshInterval > 0 ? nRefreshInterval : 1;
    if (scene->nPlayFrames % every == 0) {
      std::string text = strSource;
      ExpandTextEscapes(text);
      if (text != strText) {
        strText = text;
        int w = 0, h = 0;
        MeasureMsgText(strText, w, h);
        if (w != nWidth || h != nHeight || !lpSD) {
          // The position is read while the old surface is still listed, so that the new one takes
          // the same place among the other messages.
          const int position = lpSD ? ListPosition(lpSD) : static_cast<int>(Off_Msg.size());
          if (lpSD) DDRemoveSurfaceFromList(Off_Msg, Off_MsgInfo, lpSD);
          nWidth = w;
          nHeight = h;
          CreateSurfaceAt(position);
        }
        Render(lpSD);
      }
    }
  }

  const int w = nWidth, h = nHeight;
  const double sx = scene->ScrollX.dPos, sy = scene->ScrollY.dPos;
  int x = 0, y = 0;
  switch (nPosMode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: {
      const cChara* a = FindObjectById(nAnchorId);
      // A message placed at a character ends as soon as that character can no longer be found.
      if (!a) return finish();
      // Centres the text on the character: screen position 100, display width 32 and text width
      // 50, with no offsets, give 100 + 16 - 25 = 91.
      x = static_cast<int>(a->dX - sx) + a->nDispW / 2 + nOffsetX - w / 2 - a->nDispOffX;
      const int top = static_cast<int>(a->dY - sy);
      // Modes 1 and 4 place the text above the character, 2 and 5 below it, 3 and 6 at its middle.
      if (nPosMode == 1 || nPosMode == 4)
        y = top - a->nDispOffY - h + nOffsetY;
      else if (nPosMode == 2 || nPosMode == 5)
        y = top + a->nDispH - a->nDispOffY + 1 + nOffsetY;
      else
        y = top + a->nDispH / 2 - h / 2 - a->nDispOffY + nOffsetY;
      break;
    }
    case 7: FreePlace(*this, eFreePlace::kScreenCells, *scene, x, y); break;
    case 8: FreePlace(*this, eFreePlace::kStageCells, *scene, x, y); break;
    default: FreePlace(*this, eFreePlace::kScreenCentre, *scene, x, y); break;
  }

  const bool screenMode = nPosMode == 0 || nPosMode == 7 || nPosMode < 0 || nPosMode > 8;
  HoldPlace(*this, screenMode, *scene, x, y);

  // Holds the text inside 640 x 480 with the top 20 rows left free. The right and bottom edges are
  // handled last, so a text 700 wide ends at x = -60.
  if (bClamp) {
    if (x < 0) x = 0;
    if (x + w > 638) x = 640 - w;
    if (y <= 19) y = 20;
    if (y + h > 478) y = 480 - h;
  }

  switch (nKind) {
    case 1: {
      if (!lpSD) return 0;
      // A lost surface is drawn again from strText before it is copied to the screen.
      if (lpSD->bLost) {
        Render(lpSD);
        lpSD->bLost = 0;
      }
      if (strText.empty()) return 0;
      // The first nine updates show at most a growing frame, and the tenth shows the text. At
      // count 5 a window 200 wide is drawn 100 wide from x + 50.
      if (bOpening) {
        dOpenCount += 1;
        if (dOpenCount < kOpeningFrames) {
          const double s = dOpenCount * 0.1;
          if (bWindow)
            MsgFont().DrawFrame(dst, static_cast<int>(x + w / 2 - s * w / 2), static_cast<int>(y + h / 2 - s * h / 2),
                                static_cast<int>(s * w), static_cast<int>(s * h));
          return 0;
        }
      }
      // The surface may have been cut smaller than the text, so the copy is limited to what the
      // surface holds.
      DDBlt(dst, x, y, std::min(w, lpSD->nWidth), std::min(h, lpSD->nHeight), lpSD, 0, 0, 1);
      break;
    }
    // The icon rises one pixel for every four frames the timer has fallen below 30: at 30 it is at
    // y, at 10 it is 5 pixels higher.
    case 2: DrawGraphicIcon(dst, x, y - (30 - nTimer) / 4, nIconType, nIconCell, nIconRow); break;
    case 3: DDBlt(dst, x, y - (30 - nTimer) / 4, 16, 16, &StdSurface[kWindowPicture], 0, 48, 1); break;
    default: break;
  }
  return 0;
}

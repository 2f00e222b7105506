// Message texts (messages, icons, signs and invisible timers shown by commands) and the pictures of
// the picture command, as the play scene keeps them in its lists.
#pragma once
#include <cstdint>
#include <string>

struct DDSURFACEDATA;
struct DDSURFACEINFO;
class cChara;

class cMsgText {
 public:
  cMsgText() = default;
  // Empty texts, then Setup with the surface still to be made.
  cMsgText(int kind, const char* text, int iconType, int iconCell, int iconRow, int posMode, int cellX, int cellY,
           int offsetX, int offsetY, int clamp, int fixed, int showMode, int timer, int runWhileFrozen, int anchorId,
           int chained, int expand, int refresh, int refreshInterval, int window, int ownerA, int ownerB);
  ~cMsgText() = default;
  // Fills the object (kind, text, icon, position, show mode, owner values, ...).
  void Setup(int kind, const char* text, int iconType, int iconCell, int iconRow, int posMode, int cellX, int cellY,
             int offsetX, int offsetY, int clamp, int fixed, int showMode, int timer, int runWhileFrozen, int anchorId,
             int chained, int expand, int refresh, int refreshInterval, int window, int ownerA, int ownerB,
             int surfaceGiven);
  // Per-frame update and drawing: 1 when the object is finished and is to be removed.
  int Update(DDSURFACEDATA* dst, int frozen);
  void CreateSurface();
  void CreateSurfaceAt(int position);
  void Render(DDSURFACEDATA* surface);

  DDSURFACEDATA* lpSD = nullptr;      // the text surface
  DDSURFACEINFO* lpSDInfo = nullptr;  // its entry in the play scene's surface list
  std::int32_t nKind = 0;             // 0 invisible timer, 1 text message, 2 object icon, 3 sign
  std::string strText;                // as shown
  std::string strSource;              // as given
  std::int32_t nIconType = 0;
  std::int32_t nIconCell = 0;
  std::int32_t nIconRow = 0;
  std::int32_t bExpand = 0;  // expand "#" escapes
  std::int32_t bRefresh = 0;
  std::int32_t nRefreshInterval = 0;
  std::int32_t bWindow = 0;  // framed window box with the opening animation
  std::int32_t nPosMode = 0;
  std::int32_t nCellX = 0;
  std::int32_t nCellY = 0;
  std::int32_t nOffsetX = 0;
  std::int32_t nOffsetY = 0;
  std::int32_t nWidth = 0;  // the size of the text, by which it is placed (its surface may be cut)
  std::int32_t nHeight = 0;
  std::int32_t bClamp = 0;
  std::int32_t nShowMode = 0;  // 0 until the advance key, 1 until the stage ends, 2 frames
  std::int32_t bFixed = 0;
  std::int32_t bCaptured = 0;
  std::int32_t nCapturedX = 0;
  std::int32_t nCapturedY = 0;
  std::int32_t nOwnerA = 0;
  std::int32_t nOwnerB = 0;
  std::int32_t nAnchorId = 0;  // nId of the character it is placed at
  std::int32_t nTimer = 0;
  std::int32_t bRunWhileFrozen = 0;
  std::int32_t bOpening = 0;
  double dOpenCount = 0;
};

class cPictureObj {
 public:
  void Setup(int picture, int posMode, int cellX, int cellY, int offsetX, int offsetY, int imageW, int imageH,
             int fixed, int layer, int scale, int showMode, int timer, int runWhileFrozen, int anchorId, int hasId,
             int picId);
  // Per-frame drawing: 1 when the object is finished.
  int Draw(DDSURFACEDATA* dst, DDSURFACEDATA* picture, int frozen);

  std::int16_t nPicture = 0;  // Picture database entry
  std::int32_t nPosMode = 0;  // 0 screen centre, 1 and 2 at a character, 3 screen cells, 4 stage cells
  std::int32_t nCellX = 0;
  std::int32_t nCellY = 0;
  std::int32_t nOffsetX = 0;
  std::int32_t nOffsetY = 0;
  std::int32_t nWidth = 0;
  std::int32_t nHeight = 0;
  std::int32_t bStretch = 0;
  std::int32_t nLayer = 0;     // drawing pass 0 or 1
  std::int32_t nShowMode = 0;  // 2 = a number of frames
  std::int32_t nAnchorId = 0;
  std::int32_t nTimer = 0;
  std::int32_t bRunWhileFrozen = 0;
  std::int32_t bFixed = 0;
  std::int32_t bCaptured = 0;
  std::int32_t nCapturedX = 0;
  std::int32_t nCapturedY = 0;
  std::int32_t bHasId = 0;
  std::int32_t nPicId = 0;
  double dAnchorX = 0;
  double dAnchorY = 0;
};

// The character with this nId: protagonists first, then the stage characters; null when none.
cChara* FindObjectById(int id);
// Replaces the "#" escapes of a text (#C12, #S3_4Z., ...) by the values of the variables they name.
void ExpandTextEscapes(std::string& text);
// The size of a text in the message font, plus 2 pixels each way.
void MeasureMsgText(const std::string& text, int& width, int& height);

// The world map of the story mode (data\WorldMap.dat): a grid of tile kinds, the points on it with
// the stages they lead to, the start cell and a few display settings. Loaded once, never written by
// the player.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/data_record.h"

// A tile kind: whether the figure may enter cells of this kind and the picture they show.
class cMapTile : public cDataRecord {
 public:
  cMapTile() { Clear(); }
  void BuildFields(int version) override;

  std::int32_t nKind;      // editor setting
  std::int32_t bWalkable;  // nonzero: the figure may enter
  std::int32_t nImage;     // picture cell in the world-map image
  std::string strName;
  std::string strNote;
};

// One stage reachable from a point.
class cMapStageLink : public cDataRecord {
 public:
  cMapStageLink() { SetDefaults(); }
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void SetDefaults();

  // The link's kind: 0 a stage, 2 a wall. Any nonzero kind is passed over by FindStageLink.
  std::int32_t bSkip;
  std::int32_t nIcon;           // row of the icon in the stage-icon image
  std::int32_t nStageNo;        // index of the stage's clear flag
  std::int32_t bEnterByButton;  // 0: the confirmation opens when stepping on it while not cleared
  std::int32_t bRepeat;         // a cleared stage can be entered again
  std::int32_t nSetting6;
  // The availability condition.
  std::int32_t nNeedFlag;   // stage flag that must be set (0: none)
  std::int32_t nCondVar;    // variable compared (0: none)
  std::int32_t nCondValue;  // value compared with
  std::int32_t nCondOp;     // comparison 0..7
  std::int32_t nNeedScore;  // from version 209
  std::int32_t bKeyed;      // from version 758: found only by a keyed search
  std::int32_t nKey1;
  std::int32_t nKey2;
  std::string strLabel;
  std::string strStageFile;  // with its folder
};

class cMapPoint : public cDataRecord {
 public:
  cMapPoint();
  void BuildFields(int version) override;
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;

  std::int32_t nX;
  std::int32_t nY;
  std::string strName;
  std::vector<cMapStageLink> vecLink;
};

class cWorldMap : public cDataRecord {
 public:
  cWorldMap();
  void BuildFields(int version) override;
  // Fails the read (and so the load) for a grid that is empty or too large to hold.
  void Read(cDataFile* file) override;
  void Write(cDataFile* file) override;
  void SetDefaults();
  // Makes the grid, the start cell and the points consistent with the map's size.
  void Validate();
  // Resizes the grid keeping the cells that fit; 0 (nothing changed) when a size is 0.
  int SetSize(int width, int height);
  // The first point on the cell, or null.
  cMapPoint* FindPoint(int x, int y);
  // 1 when a link of a point starts the stage sequence `name` under the key condition.
  int FindStageLink(const std::string& name, int keyed, int key1, int key2) const;
  // The tile-kind index of a cell (0 outside the map).
  int CellAt(int x, int y) const;

  std::int32_t nWidth;
  std::int32_t nHeight;
  std::int32_t nPitch;        // smallest power of two >= nWidth
  std::int32_t nPitch_Shift;  // log2 of nPitch
  std::vector<cMapTile> vecTile;
  std::vector<std::int32_t> vecCell;  // nHeight * nPitch; cell (x, y) is x + (y << nPitch_Shift)
  std::vector<cMapPoint> vecPoint;
  std::vector<cMapPoint> vecPointSet;  // kept for the editor
  std::int32_t nStartX;
  std::int32_t nStartY;
  std::int32_t nBackColor;
  std::int32_t bBackSwitch;
  std::string strName;
  std::string strBitmap;
};

extern cWorldMap WorldMap;

// The largest grid a map may have; a file naming a larger one is broken.
constexpr std::int64_t kMaxWorldMapCells = 1 << 24;

// The sequence name a stage file stands for: without extension, cut before its last "-1" with "."
// in its place, or with "." appended when there is no "-1".
std::string StageSequenceName(const std::string& stageFile);

// Loads data\WorldMap.dat into WorldMap; on failure shows "%s のロードに失敗！" and returns 0.
int LoadWorldMap(const char* path = "data\\WorldMap.dat");

// Editor vocabulary, each list closed by an empty string.
extern const char* const WorldMapTileLabels[4];
extern const char* const WorldMapClearActionLabels[4];

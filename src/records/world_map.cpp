/*
 * Loads, repairs, resizes, searches and saves the grid map with its points and stage links.
 * BuildFields lists a record's plain fields, and the Read and Write overrides handle the nested
 * lists after them, in the same order. Loading and saving both pass through Validate, so pitch,
 * cells, start cell and points agree with the map's size.
 */
#include "records/world_map.h"

#include <algorithm>

#include "records/record_lists.h"
#include "shell/log.h"


const char* const WorldMapTileLabels[4] = {"ワールド", "道", "壁", ""};
const char* const WorldMapClearActionLabels[4] = {"しない", "2周目へ突入", "タイトルへ戻る", ""};

namespace {

// The least bytes of a point: its body (field count, two fields, string count, one string) and a
// link count.
constexpr std::int64_t kMinPointBytes = 4 + 8 + 4 + 4 + 4;
// Tile kinds of maps before 812: five walkable, five not.
constexpr int kOldTileKinds = 10;

// Counts how often width - 1 can be halved before it reaches 0, the smallest shift whose power of
// two holds the width. For 20 the steps are 19, 9, 4, 2, 1: shift 5, pitch 32.
int ShiftForWidth(int width) {
  int shift = 0;
  for (int w = width - 1; w > 0; w /= 2) ++shift;
  return shift;
}

// Removes the last "." and what follows; the search does not stop at a folder separator.
void StripExtension(std::string& s) {
  std::size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.resize(dot);
}

}  // namespace

// Whatever follows the last "-1" is dropped too: "Forest-1.dat" and "Forest-12.dat" both become
// "Forest.", while "Forest-2.dat" becomes "Forest-2.".
std::string StageSequenceName(const std::string& stageFile) {
  std::string s = stageFile;
  StripExtension(s);
  std::size_t pos = s.rfind("-1");
  if (pos != std::string::npos) s.resize(pos);
  s += '.';
  return s;
}

// --- tiles, links, points -----------------------------------------------------------------------

void cMapTile::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nKind);
  AddField4(&bWalkable);
  AddField4(&nImage);
  AddString(&strName);
  AddString(&strNote);
}

void cMapStageLink::BuildFields(int version) {
  ClearFieldList();
  // Unsigned, so a negative version counts as a new one and gets the later fields too.
  unsigned v = static_cast<unsigned>(version);
  AddField4(&bSkip);
  AddField4(&nIcon);
  AddField4(&nStageNo);
  AddField4(&bEnterByButton);
  AddField4(&bRepeat);
  AddField4(&nSetting6);
  AddField4(&nNeedFlag);
  AddField4(&nCondVar);
  AddField4(&nCondValue);
  AddField4(&nCondOp);
  if (v >= 209) AddField4(&nNeedScore);
  if (v >= 758) {
    AddField4(&bKeyed);
    AddField4(&nKey1);
    AddField4(&nKey2);
  }
  AddString(&strLabel);
  AddString(&strStageFile);
}

void cMapStageLink::SetDefaults() {
  Clear();
  nKey1 = 1;
}

void cMapStageLink::Read(cDataFile* file) {
  cDataRecord::Read(file);
  // The field list of such a file has no score, so it is set here; a leftover value could bar the
  // link in LinkCounts.
  if (static_cast<unsigned>(nLoadVersion) < 209) nNeedScore = 0;
}

cMapPoint::cMapPoint() {
  Clear();
  vecLink.assign(1, cMapStageLink());
}

void cMapPoint::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nX);
  AddField4(&nY);
  AddString(&strName);
}

void cMapPoint::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  ReadRecordList(file, vecLink);
}

void cMapPoint::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteRecordList(file, vecLink);
}

// --- the map ------------------------------------------------------------------------------------

cWorldMap::cWorldMap() { SetDefaults(); }

void cWorldMap::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nWidth);
  AddField4(&nHeight);
  AddField4(&nPitch);
  AddField4(&nPitch_Shift);
  AddField4(&nStartX);
  AddField4(&nStartY);
  AddField4(&nBackColor);
  AddField4(&bBackSwitch);
  AddString(&strName);
  AddString(&strBitmap);
}

void cWorldMap::SetDefaults() {
  Clear();
  strName = "ワールド";
  nStartX = 9;
  nStartY = 7;
  nBackColor = 16;
  bBackSwitch = 0;
  // Emptied first so that SetSize has no old cells to carry over: 20 x 15 gives pitch 32 and 480
  // zero cells.
  vecCell.clear();
  SetSize(20, 15);
  vecPoint.clear();
  cMapPoint def;
  def.strName = "デフォルト";
  vecPointSet.assign(1, def);
}

// Cells are copied by coordinates, since a new width can change the pitch: going from 20 to 40
// columns moves cell (3, 2) from index 67 to 131. The start cell and points stay as they are until
// Validate runs.
int cWorldMap::SetSize(int width, int height) {
  if (width == 0 || height == 0) {
    DebugBoxPrintf("SetSize()で 0 を指定しました！");
    return 0;
  }
  std::vector<std::int32_t> old;
  int oldWidth = nWidth, oldHeight = nHeight, oldShift = nPitch_Shift;
  if (!vecCell.empty()) {
    DebugBoxPrintf("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", nWidth, nPitch, nPitch_Shift);
    old.swap(vecCell);
  }
  nWidth = width;
  nHeight = height;
  nPitch_Shift = ShiftForWidth(width);
  nPitch = 1 << nPitch_Shift;
  vecCell.assign(static_cast<std::size_t>(nHeight) << nPitch_Shift, 0);
  if (!old.empty()) {
    int rows = std::min(oldHeight, nHeight), cols = std::min(oldWidth, nWidth);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x) {
        std::size_t from = static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << oldShift);
        if (from < old.size())
          vecCell[static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << nPitch_Shift)] = old[from];
      }
  }
  return 1;
}

void cWorldMap::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  if (!ReadRecordList(file, vecTile)) return;
  std::int32_t n = 0;
  if (!file->ReadInt32(n)) return;
  if (!file->CanHold(n, 4)) {
    file->Fail();
    return;
  }
  vecCell.assign(static_cast<std::size_t>(n), 0);
  if (n > 0 && !file->ReadBytes(vecCell.data(), static_cast<std::size_t>(n) * 4)) return;
  if (!ReadRecordList(file, vecPoint, kMinPointBytes)) return;
  if (!ReadRecordList(file, vecPointSet, kMinPointBytes)) return;

  // Older maps get ten fixed kinds, whatever tile list was read. This must come before Validate,
  // which resets cells whose index is not below the number of kinds.
  if (static_cast<unsigned>(nLoadVersion) < 812) {
    vecTile.resize(kOldTileKinds);
    for (int i = 0; i < kOldTileKinds; ++i) {
      cMapTile& t = vecTile[static_cast<std::size_t>(i)];
      t.nImage = i;
      t.bWalkable = i < 5 ? 1 : 0;
      t.strName = i < 5 ? "移動可" : "移動不可";
      t.strNote.clear();
    }
  }
  // An empty grid or one too large to hold cannot be a map the editor wrote.
  if (nWidth < 1 || nHeight < 1 || (static_cast<std::int64_t>(nHeight) << ShiftForWidth(nWidth)) > kMaxWorldMapCells) {
    // Validate relies on this check, as it clamps with nWidth - 1 and sizes the list. The pitch
    // counts, not the width: 4096 x 4096 just fits, but 4097 columns take pitch 8192 and are
    // refused with 4096 rows.
    file->Fail();
    return;
  }
  Validate();
}

void cWorldMap::Validate() {
  // The pitch follows from the width; a file that disagrees is corrected, and the cell list always
  // holds the whole grid.
  nPitch_Shift = ShiftForWidth(nWidth);
  nPitch = 1 << nPitch_Shift;
  // Cuts or pads with kind 0 at the end only; rows are not rearranged to the corrected pitch.
  vecCell.resize(static_cast<std::size_t>(nHeight) << nPitch_Shift, 0);

  nStartX = std::clamp(nStartX, 0, nWidth - 1);
  nStartY = std::clamp(nStartY, 0, nHeight - 1);
  const int tiles = static_cast<int>(vecTile.size());
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x) {
      std::int32_t& c = vecCell[static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << nPitch_Shift)];
      if (c < 0 || c >= tiles) c = 0;
    }
  // When a point goes, those behind it move down, so pointers from FindPoint and numbers stored by
  // SetPlayLink may no longer fit.
  vecPoint.erase(
      std::remove_if(vecPoint.begin(), vecPoint.end(),
                     [&](const cMapPoint& p) { return p.nX < 0 || p.nY < 0 || p.nX >= nWidth || p.nY >= nHeight; }),
      vecPoint.end());
}

void cWorldMap::Write(cDataFile* file) {
  Validate();
  cDataRecord::Write(file);
  WriteRecordList(file, vecTile);
  WriteValueList(file, vecCell);
  WriteRecordList(file, vecPoint);
  WriteRecordList(file, vecPointSet);
}

cMapPoint* cWorldMap::FindPoint(int x, int y) {
  for (auto& p : vecPoint)
    if (p.nX == x && p.nY == y) return &p;
  return nullptr;
}

// Columns from nWidth up to the pitch have storage but count as outside. 0 is also a real kind
// index, so the result alone does not tell the two apart.
int cWorldMap::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= nWidth || y >= nHeight) return 0;
  std::size_t i = static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << nPitch_Shift);
  return i < vecCell.size() ? vecCell[i] : 0;
}

// `name` must have StageSequenceName's form, with the link's folder and the closing ".". An
// unkeyed search passes over keyed links, and a keyed one needs both keys to match.
int cWorldMap::FindStageLink(const std::string& name, int keyed, int key1, int key2) const {
  for (const auto& p : vecPoint)
    for (const auto& l : p.vecLink) {
      if (l.bSkip) continue;
      if (StageSequenceName(l.strStageFile) != name) continue;
      if (!keyed) {
        if (!l.bKeyed) return 1;
      } else if (l.bKeyed && l.nKey1 == key1 && l.nKey2 == key2) {
        return 1;
      }
    }
  return 0;
}

int LoadWorldMap(const char* path) {
  // Read into a fresh map, so a broken file never leaves a half-read map behind.
  cWorldMap loaded;
  if (loaded.Load(path)) {
    WorldMap = loaded;
    return 1;
  }
  ErrBoxPrintf("%s のロードに失敗！", path);
  return 0;
}

// Builds the demo project: a small game project of our own, made from code. Records are written by
// the program's own record writers; bitmaps, waves and the music are drawn and composed here.
//
//   make_demo FOLDER
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/game_folder.h"
#include "records/database.h"
#include "records/movement.h"
#include "records/palette.h"
#include "records/record_lists.h"
#include "records/small_records.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "records/world_map.h"

namespace {

// ---- folders and files -------------------------------------------------------------------------

void MakeDirs(const std::string& path) {
  std::string cur;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!cur.empty()) mkdir(cur.c_str(), 0755);
    }
    if (i < path.size()) cur.push_back(path[i]);
  }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

void Le(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// ---- pictures -----------------------------------------------------------------------------------

struct Rgb {
  std::uint8_t r, g, b;
};

// The project's 256 colours: 0 the transparent green, 1..15 plain colours (1 black, 2 white), 16..207 twelve ramps of
// 16 (the colour schemes rotate them), 208..255 greys.
std::vector<Rgb> MakePalette() {
  std::vector<Rgb> p(256);
  p[0] = {0, 177, 0};
  const Rgb plain[15] = {{0, 0, 0},     {255, 255, 255}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},
                         {0, 0, 255},   {255, 255, 0},   {0, 255, 255},   {255, 0, 255},   {128, 64, 0},
                         {255, 128, 0}, {0, 128, 0},     {0, 0, 128},     {128, 0, 0},     {64, 64, 64}};
  for (int i = 0; i < 15; ++i) p[1 + i] = plain[i];
  const Rgb hues[12] = {{255, 64, 64},  {255, 160, 64}, {255, 255, 64}, {160, 255, 64}, {64, 255, 64},  {64, 255, 160},
                        {64, 255, 255}, {64, 160, 255}, {64, 64, 255},  {160, 64, 255}, {255, 64, 255}, {255, 64, 160}};
  for (int h = 0; h < 12; ++h)
    for (int k = 0; k < 16; ++k) {
      double t = (k + 1) / 16.0;
      p[16 + h * 16 + k] = {static_cast<std::uint8_t>(hues[h].r * t), static_cast<std::uint8_t>(hues[h].g * t),
                            static_cast<std::uint8_t>(hues[h].b * t)};
    }
  for (int i = 208; i < 256; ++i) {
    auto g = static_cast<std::uint8_t>((i - 208) * 255 / 47);
    p[i] = {g, g, g};
  }
  return p;
}

class Picture {
 public:
  Picture(int w, int h, std::uint8_t fill = 0) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}
  void Put(int x, int y, std::uint8_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
  }
  void Fill(int x, int y, int w, int h, std::uint8_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Put(i, j, c);
  }
  void Frame(int x, int y, int w, int h, std::uint8_t c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
  }
  void Disc(int cx, int cy, int r, std::uint8_t c) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r) Put(cx + i, cy + j, c);
  }
  // Text in a 5 × 7 pixel font, each font pixel drawn as scale × scale.
  void Text(int x, int y, const char* s, std::uint8_t c, int scale = 1);
  // An 8-bit BMP with the project palette, rows bottom-up as Windows writes them.
  std::string Bmp(const std::vector<Rgb>& pal) const {
    int stride = (w_ + 3) & ~3;
    std::string s = "BM";
    Le(s, static_cast<std::uint32_t>(54 + 1024 + stride * h_), 4);
    Le(s, 0, 4);
    Le(s, 54 + 1024, 4);
    Le(s, 40, 4);
    Le(s, static_cast<std::uint32_t>(w_), 4);
    Le(s, static_cast<std::uint32_t>(h_), 4);
    Le(s, 1, 2);
    Le(s, 8, 2);
    Le(s, 0, 4);
    Le(s, static_cast<std::uint32_t>(stride * h_), 4);
    Le(s, 2835, 4);
    Le(s, 2835, 4);
    Le(s, 256, 4);
    Le(s, 0, 4);
    for (const Rgb& c : pal) {
      s.push_back(static_cast<char>(c.b));
      s.push_back(static_cast<char>(c.g));
      s.push_back(static_cast<char>(c.r));
      s.push_back(0);
    }
    for (int y = h_ - 1; y >= 0; --y) {
      s.append(reinterpret_cast<const char*>(&px_[static_cast<std::size_t>(y) * w_]), static_cast<std::size_t>(w_));
      s.append(static_cast<std::size_t>(stride - w_), '\0');
    }
    return s;
  }
  int W() const { return w_; }
  int H() const { return h_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// Digits, capitals and a few signs, 5 columns × 7 rows, each row a 5-bit mask.
const std::uint8_t* Glyph(char ch) {
  static const struct {
    char c;
    std::uint8_t rows[7];
  } font[] = {
      {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},
      {'3', {30, 1, 1, 14, 1, 1, 30}},     {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
      {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}},
      {'9', {14, 17, 17, 15, 1, 2, 12}},   {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
      {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}},
      {'F', {31, 16, 16, 30, 16, 16, 16}}, {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
      {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}},
      {'L', {16, 16, 16, 16, 16, 16, 31}}, {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
      {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}},
      {'R', {30, 17, 17, 30, 20, 18, 17}}, {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
      {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}},
      {'X', {17, 17, 10, 4, 10, 17, 17}},  {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
      {'-', {0, 0, 0, 31, 0, 0, 0}},       {'!', {4, 4, 4, 4, 4, 0, 4}},        {':', {0, 12, 12, 0, 12, 12, 0}},
      {'.', {0, 0, 0, 0, 0, 12, 12}},      {'?', {14, 17, 1, 2, 4, 0, 4}},      {'/', {1, 1, 2, 4, 8, 16, 16}},
  };
  for (const auto& g : font)
    if (g.c == ch) return g.rows;
  return nullptr;
}

void Picture::Text(int x, int y, const char* s, std::uint8_t c, int scale) {
  for (; *s; ++s, x += 6 * scale) {
    const std::uint8_t* rows = Glyph(*s >= 'a' && *s <= 'z' ? static_cast<char>(*s - 32) : *s);
    if (!rows) continue;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 5; ++i)
        if (rows[j] & (16 >> i)) Fill(x + i * scale, y + j * scale, scale, scale, c);
  }
}

// A figure in a 32 × 32 cell: body, head and eyes in the given colour, facing right.
void DrawFigure(Picture& p, int x, int y, std::uint8_t body, int frame, std::uint8_t feet = 2) {
  p.Fill(x + 10, y + 12, 12, 14, body);
  p.Disc(x + 16, y + 8, 6, body);
  p.Put(x + 18, y + 7, 1);
  p.Put(x + 19, y + 7, 1);
  int step = frame % 2 ? 3 : 0;
  p.Fill(x + 11 - step, y + 26, 4, 6, feet);
  p.Fill(x + 17 + step, y + 26, 4, 6, feet);
}

// The feet of a character sheet's row tell the row: white in row 0 (standing), then cyan and
// magenta in rows 1 and 2 (walking), then the other plain colours, so a frame shows which picture
// of the animations is drawn.
std::uint8_t FeetOfRow(int row) { return static_cast<std::uint8_t>(row == 0 ? 2 : 8 + (row - 1) % 7); }

void DrawBlock(Picture& p, int x, int y, std::uint8_t base) {
  p.Fill(x, y, 32, 32, base);
  p.Frame(x, y, 32, 32, 1);
  p.Fill(x + 2, y + 2, 28, 2, 3);
  p.Frame(x + 8, y + 8, 16, 16, static_cast<std::uint8_t>(base + 5));
}

// A shot in a 16 x 16 cell: a ball whose size tells the graphic; the second frame glows at its
// centre, so a flying shot flickers.
void DrawShot(Picture& p, int x, int y, int graphic, int frame) {
  p.Disc(x + 8, y + 8, 3 + graphic % 4, static_cast<std::uint8_t>(16 + 16 * (graphic % 12) + 14));
  if (frame) p.Disc(x + 8, y + 8, 1 + graphic % 4 / 2, 2);
}

// The goal of every demo stage: the item graphic its goal item shows.
constexpr int kGoalGraphic = 10;

// An item in a 32 x 32 cell, in one of its two animation frames: a coin whose shine moves from one
// side to the other, or for the goal a flag that waves.
void DrawItem(Picture& p, int x, int y, int graphic, int frame) {
  if (graphic == kGoalGraphic) {
    p.Fill(x + 3, y + 29, 10, 3, 15);  // the foot
    p.Fill(x + 7, y + 3, 2, 27, 4);    // the pole
    p.Disc(x + 8, y + 2, 2, 11);
    for (int i = 0; i < 20; ++i) {
      const int wave = ((i / 5) + frame) % 2;
      p.Fill(x + 9 + i, y + 4 + wave, 1, 12, 5);
    }
    p.Fill(x + 13, y + 8 + frame, 6, 4, 2);
    return;
  }
  p.Disc(x + 16, y + 16, 10, static_cast<std::uint8_t>(16 + 16 * (graphic % 12) + 15));
  p.Disc(x + (frame ? 19 : 13), y + 13, 3, 1);
}

// The walking figure of the world map, 32 × 32, facing 0 down, 1 up, 2 left, 3 right; frame 1 has
// the other foot forward.
void DrawWalker(Picture& p, int x, int y, int facing, int frame) {
  const std::uint8_t body = 16 + 16 * 8 + 12;
  p.Fill(x + 10, y + 12, 12, 13, body);
  p.Disc(x + 16, y + 8, 6, body);
  switch (facing) {
    case 0:
      p.Fill(x + 13, y + 7, 2, 2, 1);
      p.Fill(x + 18, y + 7, 2, 2, 1);
      break;
    case 2: p.Fill(x + 12, y + 7, 2, 2, 1); break;
    case 3: p.Fill(x + 18, y + 7, 2, 2, 1); break;
    default: p.Fill(x + 12, y + 3, 8, 3, 10); break;  // the back of the head
  }
  const int step = frame ? 3 : 0;
  p.Fill(x + 11, y + 25, 4, 7 - step, 2);
  p.Fill(x + 17, y + 25, 4, 4 + step, 2);
}

// Cursors, signs, the world map's walking figure and the heads-up display's icons and gauges, at
// the places the scenes take them from.
Picture Accessory() {
  Picture a(256, 208, 0);
  // (0, 0): the 32 × 32 list cursor, an arrow pointing right.
  for (int i = 0; i < 12; ++i) a.Fill(8 + i, 4 + i, 2, 24 - 2 * i, 7);
  // (64, 0) and (80, 0): the 16 × 16 menu cursor and the marker of a chosen row.
  for (int i = 0; i < 6; ++i) a.Fill(64 + 3 + i, 2 + i, 1, 12 - 2 * i, 7);
  for (int i = 0; i < 6; ++i) a.Fill(80 + 3 + i, 2 + i, 1, 12 - 2 * i, 11);
  // (96, 0): the 32 × 32 cleared sign, a tick on a disc.
  a.Disc(112, 16, 12, 7);
  for (int i = 0; i < 6; ++i) a.Fill(104 + i, 14 + i, 3, 3, 12);
  for (int i = 0; i < 10; ++i) a.Fill(110 + i, 20 - i, 3, 3, 12);
  // (0, 48): the lives icon; (16, 48): the highlight of a ranking row.
  a.Disc(8, 56, 6, 16 + 16 * 8 + 12);
  a.Fill(5, 54, 2, 2, 1);
  a.Fill(10, 54, 2, 2, 1);
  a.Disc(24, 56, 6, 5);
  a.Disc(24, 56, 3, 7);
  // From (0, 64): the walking figure: down (0, 64), up (64, 64), right (0, 96), left (64, 96), each
  // with its second frame 32 pixels to the right.
  const struct { int x, y, facing; } cells[] = {{0, 64, 0}, {64, 64, 1}, {0, 96, 3}, {64, 96, 2}};
  for (const auto& c : cells)
    for (int frame = 0; frame < 2; ++frame) DrawWalker(a, c.x + 32 * frame, c.y, c.facing, frame);
  // From (0, 32): the 16 x 16 icons of the result value, score, HP, SP and lives.
  const std::uint8_t iconColours[5] = {16 + 16 * 2 + 13, 16 + 16 * 1 + 13, 5, 6, 16 + 16 * 8 + 12};
  for (int i = 0; i < 5; ++i) {
    a.Disc(16 * i + 8, 40, 6, iconColours[i]);
    a.Disc(16 * i + 6, 38, 2, 2);
  }
  // From (0, 128) for HP and (64, 128) for SP, rows 16 apart: the 50-pixel gauge frame, its fill, the
  // fill at the warning level, and (2 pixels high) the trails of a loss and of a gain.
  for (int g = 0; g < 2; ++g) {
    const int x = 64 * g;
    a.Fill(x, 128, 50, 16, 1);
    a.Frame(x, 128, 50, 16, 2);
    a.Fill(x, 144, 50, 16,
           g == 0 ? static_cast<std::uint8_t>(16 + 16 * 4 + 11) : static_cast<std::uint8_t>(16 + 16 * 7 + 11));
    a.Fill(x, 160, 50, 16, 5);
    a.Fill(x, 176, 50, 2, 16 + 16 * 0 + 13);
    a.Fill(x, 192, 50, 2, 2);
  }
  return a;
}

// The world map's ground, five 32 × 32 pictures to a row: sea, grass, road, forest, mountain.
Picture WorldMapChip() {
  Picture c(160, 64, 0);
  c.Fill(0, 0, 32, 32, 16 + 16 * 7 + 9);
  for (int k = 0; k < 3; ++k) c.Fill(4 + 8 * k, 8 + 8 * k, 10, 1, 16 + 16 * 6 + 15);
  c.Fill(32, 0, 32, 32, 16 + 16 * 4 + 8);
  for (int k = 0; k < 4; ++k) c.Put(38 + 7 * k, 6 + 6 * k, 16 + 16 * 4 + 12);
  c.Fill(64, 0, 32, 32, 16 + 16 * 1 + 11);
  c.Frame(64, 0, 32, 32, 16 + 16 * 1 + 8);
  c.Fill(96, 0, 32, 32, 16 + 16 * 4 + 8);
  c.Disc(106, 12, 7, 16 + 16 * 4 + 4);
  c.Disc(119, 20, 8, 16 + 16 * 4 + 5);
  c.Fill(128, 0, 32, 32, 16 + 16 * 4 + 8);
  for (int i = 0; i < 14; ++i) c.Fill(144 - i, 4 + 2 * i, 2 * i + 1, 2, 220);
  c.Fill(141, 4, 6, 4, 2);
  return c;
}

// Stage icons, one row of 32 pixels per icon number: not cleared at x 0, cleared at x 32.
Picture WorldEvent() {
  Picture e(64, 128, 0);
  for (int icon = 0; icon < 4; ++icon) {
    const int y = 32 * icon;
    const auto colour = static_cast<std::uint8_t>(16 + 16 * (3 * icon % 12) + 13);
    for (int cleared = 0; cleared < 2; ++cleared) {
      const int x = 32 * cleared;
      e.Disc(x + 16, y + 16, 11, 1);
      e.Disc(x + 16, y + 16, 9, cleared ? static_cast<std::uint8_t>(220) : colour);
      if (cleared) e.Text(x + 14, y + 13, "!", 2);
    }
  }
  return e;
}

// A small island with a road and three stages: the first opens by itself when stepped on, the
// second opens after the first is cleared and asks for the decide button, the third opens after
// the second and cannot be played again once cleared.
cWorldMap DemoWorldMap() {
  cWorldMap map;
  map.SetSize(30, 20);
  map.strName = "デモワールド";
  map.nStartX = 6;
  map.nStartY = 10;
  map.nBackColor = 16 + 16 * 7 + 4;
  map.bBackSwitch = 0;
  const struct {
    const char* name;
    int walkable;
  } kinds[] = {{"海", 0}, {"草原", 0}, {"道", 1}, {"森", 0}, {"山", 0}};
  map.vecTile.clear();
  for (int i = 0; i < 5; ++i) {
    cMapTile t;
    t.nKind = i == 2 ? 1 : i == 0 ? 2 : 0;
    t.bWalkable = kinds[i].walkable;
    t.nImage = i;
    t.strName = kinds[i].name;
    map.vecTile.push_back(t);
  }
  auto set = [&](int x, int y, int kind) {
    map.vecCell[static_cast<std::size_t>(x) + (static_cast<std::size_t>(y) << map.nPitch_Shift)] = kind;
  };
  for (int y = 3; y <= 16; ++y)
    for (int x = 3; x <= 26; ++x) set(x, y, 1);
  for (int x = 4; x <= 12; ++x) set(x, 14, 3);
  for (int y = 4; y <= 8; ++y) set(5, y, 3);
  for (int x = 17; x <= 25; ++x) set(x, 8, 4);
  for (int x = 6; x <= 14; ++x) set(x, 10, 2);
  for (int y = 5; y <= 10; ++y) set(14, y, 2);
  for (int x = 14; x <= 22; ++x) set(x, 5, 2);
  for (int y = 5; y <= 12; ++y) set(22, y, 2);
  set(22, 8, 2);
  const struct {
    int x, y;
    const char* label;
    const char* file;
    int stageNo, needFlag, byButton, repeat, icon;
  } stages[] = {
      {10, 10, "はじまりの草原", "data\\stg4\\w1-1.stg4", 1, 0, 0, 1, 0},
      {18, 5, "いわやま", "data\\stg4\\w2-1.stg4", 2, 1, 1, 1, 1},
      {22, 12, "そらのしろ", "data\\stg4\\w3-1.stg4", 3, 2, 0, 0, 2},
  };
  map.vecPoint.clear();
  for (const auto& st : stages) {
    cMapPoint point;
    point.nX = st.x;
    point.nY = st.y;
    point.strName = st.label;
    cMapStageLink& link = point.vecLink[0];
    link.bSkip = 0;
    link.nIcon = st.icon;
    link.nStageNo = st.stageNo;
    link.bEnterByButton = st.byButton;
    link.bRepeat = st.repeat;
    link.nNeedFlag = st.needFlag;
    link.strLabel = st.label;
    link.strStageFile = st.file;
    map.vecPoint.push_back(point);
  }
  return map;
}

// ---- the demo stages ---------------------------------------------------------------------------

// A block of the block sheet at a map cell.
cEdBlock DemoBlock(int cx, int cy, int image) {
  cEdBlock b;
  b.nImage = static_cast<std::int16_t>(image);
  b.nImageKind = 0;
  b.nHitKind = 1;
  b.nCellX = static_cast<std::int16_t>(cx);
  b.nCellY = static_cast<std::int16_t>(cy);
  return b;
}

// "直線移動" in a direction (2 left, 3 right, 6 up, 7 down) at a speed in tenths of a pixel per frame
// for a time in tenths of a second.
cEdCmd MoveCmd(int direction, int speed, int tenths) {
  cEdCmd c;
  c.nKind = 2;
  c.pMove = NewEdMove();
  c.pMove->nPosMode = 0;
  c.pMove->nDirection = static_cast<std::int8_t>(direction);
  c.pMove->nSpeedMode = 0;
  c.pMove->nSpeed = static_cast<std::int16_t>(speed);
  c.nTime = static_cast<std::int16_t>(tenths);
  return c;
}

// A flow of the trigger "常時" that runs while one key (an entry of the key list: 1 left, 2 right,
// 11 button 1) is held.
cEdFlow KeyFlow(int key, bool repeat, const cEdCmd& cmd) {
  cEdFlow f;
  f.nTrigger = 0;
  f.bKeyHold = repeat ? 1 : 0;
  cEdKeyCond k;
  k.KeyStates[static_cast<std::size_t>(key)] = 1;
  k.bAnyDuration = 1;
  k.nMinFrames = 1;
  k.nMaxFrames = 999;
  f.KeyConds = {k};
  f.Cmds = {cmd};
  return f;
}

// The protagonist: walks with left and right, jumps with button 1.
cEdChara DemoHero(int cx, int cy) {
  cEdChara hero;
  hero.nImage = 1;
  hero.nImageKind = 1;
  hero.nOperator = 0;
  hero.nOpt9 = 0;   // force 0, the enemies' is 1
  hero.nOpt18 = 1;  // facing right
  hero.nMaxHp = 5;
  hero.nPower = 10;
  hero.nTag3 = -1;  // carries no item
  hero.nCellX = static_cast<std::int16_t>(cx);
  hero.nCellY = static_cast<std::int16_t>(cy);
  cEdCmd jump;
  jump.nKind = 10;
  jump.Params = {1, 0, 7, 0, 3};  // height held by the key: 3.5 cells, 1.5 when let go early
  hero.Flows = {KeyFlow(1, true, MoveCmd(2, 30, 1)), KeyFlow(2, true, MoveCmd(3, 30, 1)), KeyFlow(11, false, jump)};
  return hero;
}

// "ウエイト" for a time in tenths of a second.
cEdCmd WaitCmd(int tenths) {
  cEdCmd c;
  c.nKind = 1;
  c.nTime = static_cast<std::int16_t>(tenths);
  return c;
}

// An enemy placed on the map that paces to and fro (or up and down when it flies), `tenths` each way,
// and stands still for half a second at each end.
cEdChara DemoEnemy(int cx, int cy, int image, int tenths, bool flying) {
  cEdChara e;
  e.nImage = static_cast<std::int16_t>(image);
  e.nImageKind = 1;
  e.nOperator = 1;
  e.nOpt9 = 1;   // force 1
  e.nOpt18 = 0;  // facing left
  e.nOpt10 = flying ? 1 : 0;
  e.nOpt2 = 1;   // placed on the map
  e.nOpt1 = 0;   // no clones
  e.nTag3 = -1;  // carries no item
  e.nMaxHp = 10;
  e.nPower = 1;
  e.nScore = 100;
  e.nCellX = static_cast<std::int16_t>(cx);
  e.nCellY = static_cast<std::int16_t>(cy);
  cEdFlow pace;
  pace.nTrigger = 0;
  if (flying)
    pace.Cmds = {MoveCmd(6, 10, tenths), WaitCmd(5), MoveCmd(7, 10, tenths), WaitCmd(5)};
  else
    pace.Cmds = {MoveCmd(2, 10, tenths), WaitCmd(5), MoveCmd(3, 10, tenths), WaitCmd(5)};
  e.Flows = {pace};
  return e;
}

cEdItem DemoItem(int cx, int cy, int graphic) {
  cEdItem item;
  item.nGraphic = static_cast<std::int16_t>(graphic);
  item.nSound = 1;
  item.nCellX = static_cast<std::int16_t>(cx);
  item.nCellY = static_cast<std::int16_t>(cy);
  return item;
}

// A level of 48 x 15 cells: ground with a pit, three platforms, pacing enemies, a bonus item and, at
// the far end, the goal: an item whose command clears the stage. Variants 1 and 2 (the world map's
// later stages) add enemies and a flier.
cStage DemoStage(int variant) {
  constexpr int kWidth = 48, kHeight = 15;
  cStage stage;
  stage.SetDefaults();
  stage.nWidth = kWidth;
  stage.nHeight = kHeight;
  // Objects may go as far as the margins reach.
  stage.nScrollExtraX = kWidth * 32;
  stage.nScrollExtraY = kHeight * 32;
  stage.bTimeLimit = 1;
  stage.nTimeLimit = 300;
  stage.nBgm = 1;
  stage.nBgmSetting = 1;
  stage.bKeepBgm = 1;
  stage.vecBgLayer[0].nFillColor = 16 + 16 * 7 + 12;  // a sky blue behind the field

  std::vector<cEdBlock>& blocks = stage.vecPlacedBlock;
  for (int x = 0; x < kWidth; ++x) {
    if (x == 22 || x == 23) continue;  // a pit to jump
    blocks.push_back(DemoBlock(x, 13, 16));
    blocks.push_back(DemoBlock(x, 14, 17));
  }
  for (int x = 6; x <= 10; ++x) blocks.push_back(DemoBlock(x, 10, 26));
  for (int x = 13; x <= 16; ++x) blocks.push_back(DemoBlock(x, 7 + variant % 2, 26));
  for (int x = 28; x <= 32; ++x) blocks.push_back(DemoBlock(x, 9, 26));
  for (int y = 11; y <= 12; ++y) blocks.push_back(DemoBlock(40, y, 46));  // a step before the goal

  stage.vecPlacedChara = {DemoHero(2, 12), DemoEnemy(12, 12, 3, 15, false), DemoEnemy(30, 8, 5, 10, false)};
  if (variant >= 1) stage.vecPlacedChara.push_back(DemoEnemy(35, 12, 3, 20, false));
  if (variant >= 2) stage.vecPlacedChara.push_back(DemoEnemy(19, 6, 6, 12, true));

  cEdItem goal = DemoItem(45, 12, kGoalGraphic);
  cEdCmd clear;
  clear.bItem = 1;
  clear.nKind = 2;  // "ステージクリア": to the next stage
  clear.Params.assign(9, 0);
  goal.Cmds = {clear};
  stage.vecPlacedItem = {DemoItem(8, 9, 3), DemoItem(14, 5 + variant % 2, 3), goal};
  return stage;
}

// A flier whose flow, while its HP is at least a random number from 0 to 20, moves it in the
// direction the player holds ("入力方向"), so that what it does depends on both the random numbers
// and the input: a replay must reproduce both.
cEdChara RandomWalker(int cx, int cy) {
  cEdChara e = DemoEnemy(cx, cy, 6, 10, true);
  cEdCond chance;
  chance.nKind = 4;       // "ステータス条件"
  chance.nLeftType = 0;   // a status
  chance.nSubject = 0;    // of itself
  chance.nStatus = 1;     // HP (10)
  chance.nRightType = 1;  // against a random number
  chance.nRandMin = 0;
  chance.nRandMax = 20;
  chance.nOperator = 2;  // at least
  cEdFlow follow;
  follow.nTrigger = 0;
  follow.Conds = {chance};
  follow.Cmds = {MoveCmd(12, 20, 2)};
  e.Flows = {follow};
  return e;
}

// A short level for replays: the goal a few steps to the right of the protagonist, and two random
// walkers in the air between them.
cStage DemoReplayStage() {
  cStage stage = DemoStage(0);
  stage.vecPlacedChara = {DemoHero(2, 12), RandomWalker(6, 8), RandomWalker(9, 6)};
  for (cEdItem& item : stage.vecPlacedItem) {
    if (item.Cmds.empty()) continue;
    item.nCellX = 12;  // the goal
    item.nCellY = 12;
  }
  return stage;
}

struct Demo {
  std::string root;
  std::vector<Rgb> pal = MakePalette();
  bool ok = true;

  std::string Path(const std::string& rel) const { return root + "/" + rel; }
  // A file that could not be written is named, so that a failed run says which.
  void Written(bool done, const std::string& rel) {
    if (done) return;
    std::fprintf(stderr, "make_demo: cannot write %s\n", Path(rel).c_str());
    ok = false;
  }
  void Save(const std::string& rel, const std::string& bytes) { Written(WriteFile(Path(rel), bytes), rel); }
  // A record that saves itself (the system data, the world map, a palette, a stage).
  template <class T>
  void SaveRecord(T& record, const std::string& rel) {
    Written(record.Save(Path(rel).c_str()), rel);
  }
  void SaveBmp(const std::string& rel, const Picture& p) { Save(rel, p.Bmp(pal)); }

  // The palette picture: its colour table is the palette of 8-bit colour; 16- and 32-bit colour read
  // the 256 colours from a 16 x 16 block of pixels at (0, 8), entry 16 r + c at column c of row 8 + r.
  // The top-left pixel, colour 0, is the transparent colour.
  static Picture PalettePicture() {
    Picture p(16, 24, 0);
    for (int i = 0; i < 256; ++i) p.Put(i % 16, 8 + i / 16, static_cast<std::uint8_t>(i));
    return p;
  }

  // The palette of colour scheme n (0 to 23) as the option screen offers them: schemes below 12 move
  // the twelve ramps (entries 16 to 207) down by n ramps; schemes 12 and above repeat ramp n - 11.
  std::vector<Rgb> SchemePalette(int n) const {
    std::vector<Rgb> p = pal;
    for (int k = 0; k < 192; ++k) p[16 + k] = n < 12 ? pal[16 + (k + 16 * n) % 192] : pal[16 * (n - 11) + k % 16];
    return p;
  }

  // The colour-mixing tables of 8-bit colour, one per scheme ("bmp/hbt/hbt00.dat" to "hbt23.dat"):
  // entry 256 a + b is the first entry nearest to the half-and-half mix of colours a and b.
  void BlendTables() {
    for (int n = 0; n < 24; ++n) {
      const std::vector<Rgb> p = SchemePalette(n);
      std::unordered_map<std::uint32_t, std::uint8_t> nearest;
      auto find = [&](int r, int g, int b) {
        const std::uint32_t key = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        auto it = nearest.find(key);
        if (it != nearest.end()) return it->second;
        int best = 0, bestDist = 1 << 30;
        for (int i = 0; i < 256 && bestDist > 0; ++i) {
          const int dr = p[i].r - r, dg = p[i].g - g, db = p[i].b - b;
          const int d = dr * dr + dg * dg + db * db;
          if (d < bestDist) {
            best = i;
            bestDist = d;
          }
        }
        return nearest[key] = static_cast<std::uint8_t>(best);
      };
      std::string table(65536, '\0');
      for (int a = 0; a < 256; ++a)
        for (int b = a; b < 256; ++b) {
          const char m =
              static_cast<char>(find((p[a].r + p[b].r) >> 1, (p[a].g + p[b].g) >> 1, (p[a].b + p[b].b) >> 1));
          table[static_cast<std::size_t>(256 * a + b)] = m;
          table[static_cast<std::size_t>(256 * b + a)] = m;
        }
      char name[32];
      std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", n);
      Save(name, table);
    }
  }

  void Bitmaps() {
    SaveBmp("bmp/plt/Palette.bmp", PalettePicture());
    BlendTables();

    Picture debug(128, 96, 0);
    for (int c = 32; c < 128; ++c) {
      char s[2] = {static_cast<char>(c), 0};
      debug.Text((c % 16) * 8 + 1, ((c - 32) / 16) * 16 + 4, s, 2);
    }
    SaveBmp("bmp/Debug.bmp", debug);

    // Blocks: 15 cells to a column, as the block sheet is addressed.
    Picture block(256, 480, 0);
    for (int cell = 1; cell < 120; ++cell)
      DrawBlock(block, 32 * (cell / 15), 32 * (cell % 15), static_cast<std::uint8_t>(16 + 16 * (cell % 12) + 9));
    SaveBmp("bmp/Block.bmp", block);

    // Character sheets: 15 cells to a row, a row for each picture row of the animations. Each cell
    // number has its own colour, so the protagonist and the enemies tell apart.
    // The protagonist (cell 1) is orange, the enemies (cells 3, 5, 6) red, magenta and violet.
    const int hues[15] = {4, 1, 6, 0, 7, 10, 9, 3, 11, 5, 8, 2, 4, 1, 6};
    for (int n = 1; n <= 8; ++n) {
      Picture chara(15 * 32, 20 * 32, 0);
      for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 15; ++col)
          DrawFigure(chara, 32 * col, 32 * row, static_cast<std::uint8_t>(16 + 16 * ((hues[col] + n - 1) % 12) + 12),
                     row, FeetOfRow(row));
      SaveBmp("bmp/Character" + std::to_string(n) + ".bmp", chara);
    }

    // Shots: 16 x 16 cells, 30 graphics to a column and each graphic's two frames side by side,
    // graphic g's frame f at column 2 (g / 30) + f, row g % 30: four column pairs, 120 graphics.
    Picture shot(128, 480, 0);
    for (int g = 0; g < 120; ++g)
      for (int frame = 0; frame < 2; ++frame) DrawShot(shot, 16 * (2 * (g / 30) + frame), 16 * (g % 30), g, frame);
    SaveBmp("bmp/Shot.bmp", shot);

    // Items: 15 graphics to a row, each 32 wide and 64 high with its two frames one above the
    // other; 8 rows, 120 graphics.
    Picture item(15 * 32, 8 * 64, 0);
    for (int g = 0; g < 120; ++g)
      for (int frame = 0; frame < 2; ++frame) DrawItem(item, 32 * (g % 15), 64 * (g / 15) + 32 * frame, g, frame);
    SaveBmp("bmp/Item.bmp", item);
    Picture mini(128, 128, 0);
    for (int cell = 0; cell < 64; ++cell)
      mini.Disc(16 * (cell % 8) + 8, 16 * (cell / 8) + 8, 5, static_cast<std::uint8_t>(16 + 16 * (cell % 12) + 15));
    SaveBmp("bmp/Item_Mini.bmp", mini);

    // Marks: 32 x 32 cells, 15 to a column as blocks are, 120 marks.
    Picture mark(256, 480, 0);
    for (int m = 0; m < 120; ++m)
      mark.Frame(32 * (m / 15) + 4, 32 * (m % 15) + 4, 24, 24, static_cast<std::uint8_t>(4 + m % 10));
    SaveBmp("bmp/Mark.bmp", mark);

    // The window pattern behind menus and the option screen, as large as the screen, so that
    // every window shows it whole.
    Picture window(640, 480, 13);
    for (int y = 0; y < 480; y += 4) window.Fill(0, y, 640, 1, 15);
    SaveBmp("bmp/Window.bmp", window);

    Picture status(640, 20, 12);
    status.Frame(0, 0, 640, 20, 3);
    SaveBmp("bmp/StatusWindow.bmp", status);

    // The title picture leaves the middle of its lower half to the title menu (at (192, 240)).
    Picture title(640, 480, 208);
    for (int y = 0; y < 480; ++y) title.Fill(0, y, 640, 1, static_cast<std::uint8_t>(16 + 8 * 16 + (y * 16) / 480));
    title.Text(120, 80, "DEMO GAME", 7, 7);
    for (int i = 0; i < 8; ++i) DrawFigure(title, 80 + 64 * i, 170, static_cast<std::uint8_t>(16 + 16 * i + 12), i);
    SaveBmp("bmp/Title.bmp", title);

    // The title items as pictures, one 32-pixel row per item, for a project that shows them so.
    Picture mode(256, 7 * 32, 0);
    const char* items[7] = {"NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTION", "QUIT"};
    for (int i = 0; i < 7; ++i) mode.Text(8, 32 * i + 6, items[i], 7, 3);
    SaveBmp("bmp/GameMode.bmp", mode);

    SaveBmp("bmp/Accessory.bmp", Accessory());

    Picture symbol(256, 64, 0);
    for (int c = 0; c < 16; ++c) symbol.Frame(16 * c + 2, 2, 12, 12, static_cast<std::uint8_t>(4 + c % 10));
    SaveBmp("bmp/Symbol.bmp", symbol);

    // The play scene's banners: the stage banner (128 x 32 at (0, 0)) with its number from the digit
    // strip at (0, 128), the replay banner (0, 32), the clear banner (0, 64), the game-over banner
    // (144 x 32 at (0, 96)) and the second start banner (80 x 32 at (160, 0)); the digits of the
    // time display (32 x 32 digit d at (32 d, 160)).
    Picture word(320, 192, 0);
    word.Text(4, 8, "STAGE", 7, 3);
    word.Text(4, 40, "REPLAY", 7, 3);
    word.Text(4, 72, "CLEAR!", 7, 3);
    word.Text(4, 104, "GAME OVER", 4, 2);
    word.Text(164, 10, "START", 7, 2);
    for (int d = 0; d < 10; ++d) {
      char s[2] = {static_cast<char>('0' + d), 0};
      word.Text(32 * d + 4, 130, s, 7, 4);
      word.Text(32 * d + 4, 162, s, 2, 4);
    }
    SaveBmp("bmp/Word.bmp", word);

    SaveBmp("bmp/WorldMapChip.bmp", WorldMapChip());
    SaveBmp("bmp/WorldEvent.bmp", WorldEvent());

    Picture back(640, 480, 0);
    for (int y = 0; y < 480; ++y) back.Fill(0, y, 640, 1, static_cast<std::uint8_t>(16 + 7 * 16 + (y * 16) / 480));
    SaveBmp("bmp/WorldBack.bmp", back);
  }

  // ---- sounds and music -------------------------------------------------------------------------

  // A short 16-bit mono PCM tone that falls off, 22050 Hz.
  static std::string Wave(double freq, double seconds) {
    const int rate = 22050;
    int n = static_cast<int>(rate * seconds);
    std::string data;
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / rate;
      double env = 1.0 - static_cast<double>(i) / n;
      auto v = static_cast<std::int16_t>(std::sin(2 * M_PI * freq * t) * env * 12000);
      Le(data, static_cast<std::uint16_t>(v), 2);
    }
    std::string s = "RIFF";
    Le(s, static_cast<std::uint32_t>(36 + data.size()), 4);
    s += "WAVEfmt ";
    Le(s, 16, 4);
    Le(s, 1, 2);
    Le(s, 1, 2);
    Le(s, rate, 4);
    Le(s, rate * 2, 4);
    Le(s, 2, 2);
    Le(s, 16, 2);
    s += "data";
    Le(s, static_cast<std::uint32_t>(data.size()), 4);
    return s + data;
  }

  // A format-0 Standard MIDI File: a melody over a bass line, looping well.
  static std::string Midi() {
    std::string track;
    auto var = [&](std::uint32_t v) {
      char buf[5];
      int n = 0;
      buf[n++] = static_cast<char>(v & 0x7F);
      while ((v >>= 7)) buf[n++] = static_cast<char>((v & 0x7F) | 0x80);
      while (n) track.push_back(buf[--n]);
    };
    auto ev = [&](std::uint32_t delta, std::initializer_list<int> bytes) {
      var(delta);
      for (int b : bytes) track.push_back(static_cast<char>(b));
    };
    ev(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 120 beats per minute
    ev(0, {0xC0, 0x00});                          // piano
    ev(0, {0xC1, 0x21});                          // bass
    const int melody[] = {60, 64, 67, 72, 71, 67, 64, 62, 60, 64, 67, 69, 67, 64, 62, 60};
    const int bass[] = {36, 36, 43, 43, 41, 41, 43, 43};
    for (int i = 0; i < 16; ++i) {
      ev(0, {0x90, melody[i], 96});
      if (i % 2 == 0) ev(0, {0x91, bass[i / 2], 80});
      ev(240, {0x80, melody[i], 0});
      if (i % 2 == 1) ev(0, {0x81, bass[i / 2], 0});
    }
    ev(0, {0xFF, 0x2F, 0x00});
    std::string s = "MThd";
    auto be = [&](std::uint32_t v, int n) {
      for (int i = n - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    be(6, 4);
    be(0, 2);
    be(1, 2);
    be(480, 2);
    s += "MTrk";
    be(static_cast<std::uint32_t>(track.size()), 4);
    return s + track;
  }

  void Sounds() {
    for (int i = 0; i < kSystemSounds; ++i) {
      char name[64];
      std::snprintf(name, sizeof(name), "wave/se%02d.wav", i);
      Save(name, Wave(440.0 * std::pow(2.0, i / 12.0), 0.12 + 0.01 * i));
    }
    Save("wave/hit.wav", Wave(220.0, 0.2));
    Save("bgm/Title.mid", Midi());
  }

  // ---- records ----------------------------------------------------------------------------------

  template <class T>
  void SaveList(const char* path, std::vector<T>& list) {
    cDataFile* f = CreateDataFile(Path(path).c_str());
    if (!f) {
      Written(false, path);
      return;
    }
    WriteRecordList(f, list);
    Written(CloseDataFile(f), path);
  }

  void Records() {
    cDatabase& db = Database;
    db.Reset();
    // The basic animations every character takes: standing shows row 0 of its sheet, walking rows
    // 1 and 2 by turns, a fifth of a second each; floating and flying alike.
    cDbAnimeSet& set = db.m_AnimeSet[0];
    auto rows = [](std::vector<int> cells) {
      std::vector<cDbAnimeFrame> frames(cells.size());
      for (std::size_t i = 0; i < cells.size(); ++i) {
        frames[i].nCell = cells[i];
        frames[i].nTime = 2;
      }
      return frames;
    };
    set.Animes[0].Frames = set.Animes[2].Frames = rows({0});
    set.Animes[1].Frames = set.Animes[3].Frames = rows({1, 2});
    db.m_Sound.resize(2);
    db.m_Sound[1].strName = "ヒット";
    db.m_Sound[1].strFile = "wave\\hit.wav";
    db.m_Bgm.resize(2);
    db.m_Bgm[1].strName = "タイトル";
    db.m_Bgm[1].strFile = "bgm\\Title.mid";
    const char* files[kDatabaseFileCount] = {"data/database/AnimeSet.dat",     "data/database/Anime.dat",
                                             "data/database/Bmp_CharaExc.dat", "data/database/SwordType.dat",
                                             "data/database/Effect.dat",       "data/database/CharaEffect.dat",
                                             "data/database/ScrEffect.dat",    "data/database/Picture.dat",
                                             "data/database/Sound.dat",        "data/database/Bgm.dat"};
    SaveList(files[0], db.m_AnimeSet);
    SaveList(files[1], db.m_Anime);
    SaveList(files[2], db.m_BmpCharaExc);
    SaveList(files[3], db.m_SwordType);
    SaveList(files[4], db.m_Effect);
    SaveList(files[5], db.m_CharaEffect);
    SaveList(files[6], db.m_ScrEffect);
    SaveList(files[7], db.m_Picture);
    SaveList(files[8], db.m_Sound);
    SaveList(files[9], db.m_Bgm);

    cSystemData& sd = SystemData;
    sd.SetDefaults();
    sd.strTitle = "デモゲーム";
    sd.bPictureTitle = 0;
    for (int i = 0; i < kSystemSounds; ++i) {
      char name[64];
      std::snprintf(name, sizeof(name), "wave\\se%02d.wav", i);
      sd.SeFiles[static_cast<std::size_t>(i)] = name;
    }
    sd.BgmNo = {1, 0, 0, 0};
    // Two challenge stages, and the story counts lives, so the world map shows them.
    sd.nChallengeStages = 2;
    sd.InfiniteLives[0] = 0;
    sd.InitialLives[0] = 3;
    SaveRecord(sd, "data/System.dat");

    // The story's world map, the common palette and the stages with their protagonist placed.
    WorldMap = DemoWorldMap();
    SaveRecord(WorldMap, "data/WorldMap.dat");
    CommonPalette = cPalette();
    SaveRecord(CommonPalette, "data/CommonPalette.cplt4");
    const struct {
      const char* name;
      int variant;
    } stages[] = {{"demo", 0}, {"w1-1", 0}, {"w2-1", 1}, {"w3-1", 2}, {"c01-1", 1}, {"c02-1", 2}};
    for (const auto& st : stages) {
      cStage stage = DemoStage(st.variant);
      SaveRecord(stage, std::string("data/stg4/") + st.name + ".stg4_000");
    }
    cStage replayStage = DemoReplayStage();
    SaveRecord(replayStage, "data/stg4/rnd.stg4_000");

    // Play in a window with Direct3D and no start-up question.
    Save("System.ini",
         "Direct3D=1\r\nWindowMode=1\r\nBpp=32\r\nVSync=2\r\nD3D_FontCache=0\r\nDD_FontCache=1\r\n"
         "DD_VideoStretch=0\r\nShowFps=0\r\nFreeStage=\r\nEnglish=0\r\nExit\r\n");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo FOLDER\n");
    return 2;
  }
  Demo demo;
  demo.root = argv[1];
  const std::string named = demo.root;
  for (const char* dir : {"data/database", "data/stg4", "bmp/plt", "bmp/hbt", "wave", "bgm", "user_data"})
    MakeDirs(demo.root + "/" + dir);
  // The records are written as the player writes its files, into the game folder: the project's.
  char* real = realpath(demo.root.c_str(), nullptr);
  if (!real || chdir(real) != 0 || !plat::FixGameFolder()) {
    std::fprintf(stderr, "make_demo: cannot enter %s\n", demo.root.c_str());
    std::free(real);
    return 1;
  }
  demo.root = real;
  std::free(real);
  demo.Bitmaps();
  demo.Sounds();
  demo.Records();
  if (!demo.ok) return 1;
  std::printf("demo project written to %s\n", named.c_str());
  return 0;
}

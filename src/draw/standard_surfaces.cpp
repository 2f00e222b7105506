/*
 * Describes the standard surfaces by index and ties duplicates together. BuildStdSurfaceInfo fills
 * a table with picture names or blank sizes plus flags, and LinkMirrorSurfaces later sets the
 * pointers between the surface records. Both take the sharing from StdSurfaceAliasOf, so the
 * bAlias flag and the lpAliasSD pointer agree as long as the index layout here and there is
 * changed together.
 */
#include "draw/standard_surfaces.h"

#include <cstdio>
#include <cstring>


int StdSurfaceAliasOf(int i) {
  if (i == 3) return 2;
  // Odd entries 5 to 19 share the even entry just before them.
  if (i >= 5 && i <= 19 && i % 2 == 1) return i - 1;  // mirrored character sheets
  if (i == 21) return 20;
  // Integer division sends both entries of a pair to the same unmirrored sheet: 26 and 27 give 4 +
  // 2 * 2 = 8, the entry for Character3.bmp. No target is itself an alias, so one step always
  // reaches the shared entry.
  if (i >= 22 && i <= 37) return 4 + 2 * ((i - 22) / 2);
  if (i == 38 || i == 39) return 20;
  if (i == 41) return 40;
  if (i == 44) return 43;
  if (i == 68) return 67;
  return -1;
}

namespace {

// Clears the whole record first, so mirror width, bMayFail and memory type must be set after this
// call.
void Row(DDSURFACEINFO& r, const char* name, int colorKey = 1, int sysMem = 0) {
  std::memset(&r, 0, sizeof r);
  DDCopyName(r.szName, name);
  r.bColorKey = colorKey;
  r.nSysMem = sysMem;
}

// Row zeroes the size, so width and height are stored after it.
void Empty(DDSURFACEINFO& r, int w, int h, int colorKey = 1, int sysMem = 0) {
  Row(r, "E", colorKey, sysMem);
  r.nWidth = w;
  r.nHeight = h;
}

}  // namespace

void BuildStdSurfaceInfo(DDSURFACEINFO* t) {
  char name[64];
  Row(t[0], "bmp\\plt\\Palette.bmp", 0, 1);
  Row(t[1], "bmp\\Debug.bmp");
  Row(t[2], "bmp\\Block.bmp");
  Row(t[3], "bmp\\Block.bmp", 1, 1);
  for (int n = 1; n <= 8; ++n) {
    std::snprintf(name, sizeof name, "bmp\\Character%d.bmp", n);
    // Sheet n takes entries 4 + 2(n - 1) and the next one: n = 3 gives 8 and 9, with 26 and 27 as
    // the system-memory pair.
    const int i = 4 + 2 * (n - 1);
    Row(t[i], name);
    Row(t[i + 1], name);
    t[i + 1].nMirrorWidth = 32;
    if (n >= 2) t[i].bMayFail = t[i + 1].bMayFail = 1;
    // The system-memory pair of the same sheet.
    const int k = 22 + 2 * (n - 1);
    Row(t[k], name, 1, 1);
    Row(t[k + 1], name, 1, 1);
    t[k + 1].nMirrorWidth = 32;
    if (n >= 2) t[k].bMayFail = t[k + 1].bMayFail = 1;
  }
  Row(t[20], "bmp\\Shot.bmp");
  Row(t[21], "bmp\\Shot.bmp");
  t[21].nMirrorWidth = 16;
  Row(t[38], "bmp\\Shot.bmp", 1, 1);
  Row(t[39], "bmp\\Shot.bmp", 1, 1);
  t[39].nMirrorWidth = 16;
  Row(t[40], "bmp\\Item.bmp");
  Row(t[41], "bmp\\Item.bmp", 1, 1);
  Row(t[42], "bmp\\Item_Mini.bmp");
  Row(t[43], "bmp\\Mark.bmp");
  Row(t[44], "bmp\\Mark.bmp", 1, 1);
  Row(t[45], "bmp\\Window.bmp", 0);
  Row(t[46], "bmp\\StatusWindow.bmp");
  Row(t[47], "bmp\\Title.bmp", 0);
  Row(t[48], "bmp\\GameMode.bmp");
  t[48].bMayFail = 1;
  Row(t[49], "bmp\\Accessory.bmp");
  Row(t[50], "bmp\\Symbol.bmp");
  Row(t[51], "bmp\\Word.bmp");
  Row(t[52], "bmp\\WorldMapChip.bmp");
  Row(t[53], "bmp\\WorldEvent.bmp", 1, 1);
  Row(t[54], "bmp\\WorldBack.bmp", 0, 1);
  t[54].bMayFail = 1;
  for (int n = 1; n <= 8; ++n) {
    std::snprintf(name, sizeof name, "背景その%d.bmp", n);
    Row(t[54 + n], name);
    t[54 + n].bMayFail = 1;
  }
  Empty(t[63], 256, 960, 1, 1);
  Empty(t[64], 256, 960, 1, 1);
  Empty(t[65], 640, 480, 1, 1);
  Empty(t[66], 640, 480, 0, 1);
  Empty(t[67], 640, 480);
  Empty(t[68], 640, 480, 1, 1);
  Empty(t[69], 1024, 1024);
  t[69].nDTMemType = 2;
  Empty(t[70], 1024, 1024, 1, 1);
  t[70].nDTMemType = 1;
  // Runs last because Row would clear the flag again.
  for (int i = 0; i < STD_SURFACE_COUNT; ++i) t[i].bAlias = StdSurfaceAliasOf(i) >= 0 ? 1 : 0;
}

void LinkMirrorSurfaces(DDSURFACEDATA* s) {
  for (int i = 0; i < STD_SURFACE_COUNT; ++i) {
    const int target = StdSurfaceAliasOf(i);
    if (target >= 0) s[i].lpAliasSD = &s[target];
  }
}

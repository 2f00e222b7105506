/*
 * Checks the table that describes the standard surfaces, the links made between their records, and
 * the copying of names into a record. The table test compares each entry's alias flag with the
 * index lookup, then spot-checks chosen rows field by field. The linking test needs no pictures
 * loaded: it runs on zeroed records and looks only at the pointers set. Both expect the same
 * number of aliases, so adding or removing one changes both tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/standard_surfaces.h"

TEST(StandardSurfaces, TableRowsAndTheirAliases) {
  // The array starts uninitialised, so the builder has to write every field read below, zeros
  // included.
  DDSURFACEINFO t[STD_SURFACE_COUNT];
  BuildStdSurfaceInfo(t);
  int aliases = 0;
  for (int i = 0; i < STD_SURFACE_COUNT; ++i) {
    EXPECT_EQ(t[i].bAlias != 0, StdSurfaceAliasOf(i) >= 0) << i;
    if (t[i].bAlias) {
      ++aliases;
      const int a = StdSurfaceAliasOf(i);
      // An alias shares the picture of the entry it names.
      EXPECT_STREQ(t[i].szName, t[a].szName) << i;
      // Aliases go one level deep: the entry named is never an alias itself, so one lookup reaches
      // the sheet.
      EXPECT_EQ(t[a].bAlias, 0) << i;
    }
  }
  EXPECT_EQ(aliases, 31);
  struct Row {
    int i;
    const char* name;
    int key, sys, mem, mayFail, mirror, w, h;
  };
  // clang-format off
  const Row rows[] = {
      {0, "bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0}, {1, "bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0},
      {3, "bmp\\Block.bmp", 1, 1, 0, 0, 0, 0, 0},         {4, "bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0},
      {5, "bmp\\Character1.bmp", 1, 0, 0, 0, 32, 0, 0},   {6, "bmp\\Character2.bmp", 1, 0, 0, 1, 0, 0, 0},
      {19, "bmp\\Character8.bmp", 1, 0, 0, 1, 32, 0, 0},  {21, "bmp\\Shot.bmp", 1, 0, 0, 0, 16, 0, 0},
      {22, "bmp\\Character1.bmp", 1, 1, 0, 0, 0, 0, 0},   {23, "bmp\\Character1.bmp", 1, 1, 0, 0, 32, 0, 0},
      {37, "bmp\\Character8.bmp", 1, 1, 0, 1, 32, 0, 0},  {39, "bmp\\Shot.bmp", 1, 1, 0, 0, 16, 0, 0},
      {42, "bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0},    {45, "bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0},
      {47, "bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0},        {48, "bmp\\GameMode.bmp", 1, 0, 0, 1, 0, 0, 0},
      {53, "bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0},   {54, "bmp\\WorldBack.bmp", 0, 1, 0, 1, 0, 0, 0},
      {55, "背景その1.bmp", 1, 0, 0, 1, 0, 0, 0},         {62, "背景その8.bmp", 1, 0, 0, 1, 0, 0, 0},
      {63, "E", 1, 1, 0, 0, 0, 256, 960},                 {66, "E", 0, 1, 0, 0, 0, 640, 480},
      {67, "E", 1, 0, 0, 0, 0, 640, 480},                 {68, "E", 1, 1, 0, 0, 0, 640, 480},
      {69, "E", 1, 0, 2, 0, 0, 1024, 1024},               {70, "E", 1, 1, 1, 0, 0, 1024, 1024},
  };
  // clang-format on
  for (const Row& r : rows) {
    const DDSURFACEINFO& e = t[r.i];
    EXPECT_STREQ(e.szName, r.name) << r.i;
    EXPECT_EQ(e.bColorKey, r.key) << r.i;
    EXPECT_EQ(e.nSysMem, r.sys) << r.i;
    EXPECT_EQ(e.nDTMemType, r.mem) << r.i;
    EXPECT_EQ(e.bMayFail, r.mayFail) << r.i;
    EXPECT_EQ(e.nMirrorWidth, r.mirror) << r.i;
    EXPECT_EQ(e.nWidth, r.w) << r.i;
    EXPECT_EQ(e.nHeight, r.h) << r.i;
  }
  // The distance to the target is not fixed: 36 and 38 lie 18 after theirs, 68 only one.
  EXPECT_EQ(StdSurfaceAliasOf(36), 18);
  EXPECT_EQ(StdSurfaceAliasOf(38), 20);
  EXPECT_EQ(StdSurfaceAliasOf(68), 67);
  EXPECT_EQ(StdSurfaceAliasOf(4), -1);
}

TEST(StandardSurfaces, LinkingPointsAliasesAtTheirSheets) {
  static DDSURFACEDATA s[STD_SURFACE_COUNT];
  // Clears links left by an earlier run in the same process, since the count below takes every
  // non-null pointer.
  std::memset(s, 0, sizeof s);
  LinkMirrorSurfaces(s);
  EXPECT_EQ(s[5].lpAliasSD, &s[4]);
  EXPECT_EQ(s[25].lpAliasSD, &s[6]);
  EXPECT_EQ(s[44].lpAliasSD, &s[43]);
  EXPECT_EQ(s[4].lpAliasSD, nullptr);
  int linked = 0;
  for (auto& e : s) linked += e.lpAliasSD != nullptr;
  EXPECT_EQ(linked, 31);
}

TEST(SurfaceRecords, NamesAreCutToTheirFields) {
  DDSURFACEDATA sd{};
  const std::string longName(400, 'a');
  DDCopyName(sd.szFileName, longName.c_str());
  // 259 characters and the terminator take 260 bytes.
  EXPECT_EQ(std::strlen(sd.szFileName), 259u);
  // A double-byte character is not split at the end.
  std::string dbcs(258, 'a');
  // The lead byte lands at index 258 and the trail byte at 259. A plain cut to 259 would keep the
  // lead byte alone, so both go and 258 remain.
  dbcs += "\x82\xa0";
  DDCopyName(sd.szName, dbcs.c_str());
  EXPECT_EQ(std::strlen(sd.szName), 258u);
}

// Prints a project's database: the entries of the ten files in data\database\ and the frame
// sequences the player derives from them, so the data of a real project can be inspected.
//
//   dbdump [PROJECT_DIR] [--counts] [--stage STAGE_FILE]
//
// PROJECT_DIR is the folder that holds data\ (default: the current folder). --counts prints only
// the number of entries per file and of the frame tables. --stage also reads a stage file (a path
// relative to PROJECT_DIR, read against the project's database and common palette) and prints its
// settings and the sizes of its lists. Names are printed as UTF-8.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/message_box.h"
#include "records/database.h"
#include "records/frame_tables.h"
#include "records/palette.h"
#include "records/stage.h"
#include "shell/log.h"

namespace {

std::string U(const std::string& cp932) { return plat::Cp932ToUtf8(cp932); }

const char* Base(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  return slash ? slash + 1 : path;
}

void Header(int file, std::size_t count) { std::printf("%-18s %6zu entries\n", Base(DatabaseFilePaths[file]), count); }

void PrintSequences(const char* title, const SequenceTable& table, bool steps) {
  std::printf("%-18s %6zu sequences\n", title, table.size());
  if (!steps) return;
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::printf("  [%zu]", i);
    for (const auto& s : table[i]) std::printf(" {%d,%d,%d}", s.nValue, s.nFrames, s.bLock);
    std::printf("\n");
  }
}

template <class List>
void PrintKindEffects(int file, const List& list) {
  Header(file, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::printf("  [%zu] \"%s\" kind %d params %d %d %d %d %d\n", i, U(e.strName).c_str(), e.nKind, e.anParam[0],
                e.anParam[1], e.anParam[2], e.anParam[3], e.anParam[4]);
  }
}

template <class List>
void PrintMedia(int file, const List& list) {
  Header(file, list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    std::printf("  [%zu] \"%s\" file \"%s\"\n", i, U(list[i].strName).c_str(), U(list[i].strFile).c_str());
}

void PrintEntries(const cDatabase& db) {
  Header(0, db.m_AnimeSet.size());
  for (std::size_t i = 0; i < db.m_AnimeSet.size(); ++i) {
    const auto& s = db.m_AnimeSet[i];
    std::printf("  [%zu] \"%s\" offsets %d %d %d, %zu animations:", i, U(s.strName).c_str(), s.nCellOffset1,
                s.nCellOffset2, s.nCellOffset3, s.Animes.size());
    for (const auto& a : s.Animes) std::printf(" \"%s\"(%zu frames)", U(a.strName).c_str(), a.Frames.size());
    std::printf("\n");
  }
  Header(1, db.m_Anime.size());
  for (std::size_t i = 0; i < db.m_Anime.size(); ++i)
    std::printf("  [%zu] \"%s\" %zu frames\n", i, U(db.m_Anime[i].strName).c_str(), db.m_Anime[i].Frames.size());
  Header(2, db.m_BmpCharaExc.size());
  for (std::size_t i = 0; i < db.m_BmpCharaExc.size(); ++i) {
    const auto& e = db.m_BmpCharaExc[i];
    std::printf("  [%zu] \"%s\" file \"%s\" large cells %d scale %d\n", i, U(e.strName).c_str(), U(e.strFile).c_str(),
                e.bLargeCells, e.nCellScale);
  }
  Header(3, db.m_SwordType.size());
  for (std::size_t i = 0; i < db.m_SwordType.size(); ++i) {
    const auto& e = db.m_SwordType[i];
    std::printf("  [%zu] \"%s\" files \"%s\" \"%s\", %zu parts\n", i, U(e.strName).c_str(), U(e.strFile).c_str(),
                U(e.strFile2).c_str(), e.Parts.size());
  }
  Header(4, db.m_Effect.size());
  for (std::size_t i = 0; i < db.m_Effect.size(); ++i) {
    const auto& e = db.m_Effect[i];
    std::printf("  [%zu] \"%s\" file \"%s\" cell %dx%d scalable %d, %zu frames\n", i, U(e.strName).c_str(),
                U(e.strFile).c_str(), e.nWidth, e.nHeight, e.bScalable, e.Frames.size());
  }
  PrintKindEffects(5, db.m_CharaEffect);
  PrintKindEffects(6, db.m_ScrEffect);
  PrintMedia(7, db.m_Picture);
  PrintMedia(8, db.m_Sound);
  Header(9, db.m_Bgm.size());
  for (std::size_t i = 0; i < db.m_Bgm.size(); ++i)
    std::printf("  [%zu] \"%s\" file \"%s\" volume %d\n", i, U(db.m_Bgm[i].strName).c_str(),
                U(db.m_Bgm[i].strFile).c_str(), db.m_Bgm[i].nVolume);
}

void PrintCounts(const cDatabase& db) {
  const std::size_t counts[kDatabaseFileCount] = {db.m_AnimeSet.size(),  db.m_Anime.size(),   db.m_BmpCharaExc.size(),
                                                  db.m_SwordType.size(), db.m_Effect.size(),  db.m_CharaEffect.size(),
                                                  db.m_ScrEffect.size(), db.m_Picture.size(), db.m_Sound.size(),
                                                  db.m_Bgm.size()};
  for (int i = 0; i < kDatabaseFileCount; ++i) Header(i, counts[i]);
}

void PrintStage(const char* path, const cStage& s) {
  std::printf("stage %s (file version %d)\n", path, nLoadVersion);
  std::printf("  size %d x %d cells, frame rate %d, hit level %d (%d steps per frame), gravity %g\n", s.nWidth,
              s.nHeight, s.nFrameRate, s.nHitLevel, s.nHitStep, s.dGravity);
  std::printf("  scroll limits x %d..%d (%s/%s), y %d..%d (%s/%s), modes %d %d, auto speed %d %d\n", s.nScrollMinX,
              s.nScrollMaxX, s.bScrollMinX ? "on" : "off", s.bScrollMaxX ? "on" : "off", s.nScrollMinY, s.nScrollMaxY,
              s.bScrollMinY ? "on" : "off", s.bScrollMaxY ? "on" : "off", s.nScrollModeX, s.nScrollModeY, s.nAutoSpeedX,
              s.nAutoSpeedY);
  std::printf("  time limit %s %d (warning %d), music %d, keep music %d, carry over take %d give %d\n",
              s.bTimeLimit ? "on" : "off", s.nTimeLimit, s.nTimeWarning, s.nBgm, s.bKeepBgm, s.bTakeCarryOver,
              s.bGiveCarryOver);
  std::printf("  result switches:");
  for (auto v : s.vecResultSwitch) std::printf(" %d", v);
  std::printf("\n  erase ranges:");
  for (const auto& r : s.Ranges)
    std::printf(" [%d%d%d%d %d %d %d %d]", r.bLeft, r.bRight, r.bTop, r.bBottom, r.nLeft, r.nRight, r.nTop, r.nBottom);
  std::printf("\n  palette: %zu blocks, %zu characters, %zu items\n", s.vecPaletteBlock.size(),
              s.vecPaletteChara.size(), s.vecPaletteItem.size());
  std::size_t flows = 0;
  for (const auto& c : s.vecPlacedChara) flows += c.Flows.size();
  std::printf("  placed: %zu blocks, %zu characters (%zu flows), %zu items\n", s.vecPlacedBlock.size(),
              s.vecPlacedChara.size(), flows, s.vecPlacedItem.size());
  std::printf("  %zu background layers, %zu variable names, protagonist %d\n", s.vecBgLayer.size(), s.vecVarName.size(),
              s.FindProtagonist());
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  const char* stage = nullptr;
  bool countsOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--counts") == 0) {
      countsOnly = true;
    } else if (std::strcmp(argv[i], "--stage") == 0 && i + 1 < argc) {
      stage = argv[++i];
    } else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: dbdump [PROJECT_DIR] [--counts] [--stage STAGE_FILE]\n");
      return 0;
    } else {
      dir = argv[i];
    }
  }
  if (dir && chdir(dir) != 0) {
    std::fprintf(stderr, "dbdump: cannot enter %s\n", dir);
    return 2;
  }
  // A failure is reported as the player reports it, into a report of our own and with no box on screen.
  setenv("PLAYER_HEADLESS", "1", 1);
  char report[] = "/tmp/dbdump-report-XXXXXX";
  int fd = mkstemp(report);
  if (fd >= 0) close(fd);
  ReportOpen(report);
  bStripCR = 1;

  int ok = Database.LoadDatabase();
  std::remove(report);
  if (!ok) {
    // The error box has said on stderr which file it was. Without a report to write in (the player
    // then shows no box either) the failure is still said.
    if (plat::GetMessageBoxLog().empty()) std::fprintf(stderr, "dbdump: the database could not be read\n");
    return 1;
  }
  BuildAnimeFrameTable(AnimeFrameTable);
  BuildEffectFrameTable(EffectFrameTable);
  if (countsOnly)
    PrintCounts(Database);
  else
    PrintEntries(Database);
  PrintSequences("AnimeFrameTable", AnimeFrameTable, !countsOnly);
  PrintSequences("EffectFrameTable", EffectFrameTable, !countsOnly);
  if (!stage) return 0;
  // Stage definitions inherit from the common palette; without one they read against the defaults.
  cPalette palette;
  if (palette.Load("data\\CommonPalette.cplt4"))
    CommonPalette = std::move(palette);
  else
    std::fprintf(stderr, "dbdump: no common palette read; definitions read against the default one\n");
  cStage s;
  if (!s.Load(stage)) {
    std::fprintf(stderr, "dbdump: cannot read the stage %s%s\n", stage, bLoadTooNew ? " (newer version)" : "");
    return 1;
  }
  PrintStage(stage, s);
  return 0;
}

// Writes the crafted files of the drawing checks into a copy of the demo project (run in nothing but
// a copy: it rewrites the project's effect databases):
//
//   draw_fixtures effects PROJECT
//     appends to data\database\ScrEffect.dat and CharaEffect.dat an entry for each case below, twice:
//     with values at the ends of int (as a stranger's project may hold them) and with moderate values
//     that show the same on the screen; and writes for each the demo stage whose protagonist starts
//     that effect at once, repeated, as data\stg4\CASE_int.stg4_000 and CASE_moderate.stg4_000;
//   draw_fixtures jpeg SIDE SCANS FILE
//     a flat progressive JPEG of SIDE x SIDE pixels whose last scan repeats until it has SCANS scans
//     (a few kilobytes of a file for thousands of scans).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/command.h"
#include "records/data_file.h"
#include "records/database.h"
#include "records/effect_records.h"
#include "records/record_lists.h"
#include "records/stage.h"
#include "support/picture_writers.h"

namespace {

struct Case {
  const char* name;
  bool chara;  // a character effect of the protagonist, else a screen effect
  std::vector<int> extreme, moderate;  // kind, then p1 .. p5 (p1: the time in tenths of a second)
};

// The pairs that show the same (see the end-to-end script for why).
const Case kCases[] = {
    {"shake", false, {2, 1, INT_MAX, 1, 0, 0}, {2, 1, 100000, 1, 0, 0}},
    {"split", false, {4, 1, INT_MAX, INT_MAX, 4, 0}, {4, 1, 640, 640, 4, 0}},
    {"wave", false, {6, 1, INT_MAX, INT_MAX, 4, 8}, {6, 1, 10000000, 10000000, 4, 8}},
    {"circle", false, {10, 1, INT_MAX, INT_MAX, 8, 0}, {10, 1, 1000, 1000, 8, 0}},
    {"lens", false, {12, 1, 5, 5, INT_MAX, 0}, {12, 1, 5, 5, 1000000, 0}},
    {"tint", true, {13, 1, INT_MAX, INT_MAX, 40, 0}, {13, 1, 967, 967, 40, 0}},
};

template <class Entry>
int Append(std::vector<Entry>& list, const std::vector<int>& values) {
  Entry e;
  e.strName = "crafted";
  e.nKind = values[0];
  for (int k = 0; k < 5; ++k) e.anParam[k] = values[static_cast<std::size_t>(k) + 1];
  list.push_back(e);
  return static_cast<int>(list.size()) - 1;
}

template <class T>
bool SaveList(const char* path, std::vector<T>& list) {
  cDataFile* f = CreateDataFile(path);
  if (!f) return false;
  WriteRecordList(f, list);
  return CloseDataFile(f);
}

// The demo stage whose protagonist starts effect `entry` (a character effect or a screen effect),
// repeated, and then waits out the run.
bool WriteStage(const std::string& name, bool chara, int entry) {
  cStage stage;
  if (!stage.Load("data\\stg4\\demo.stg4_000")) {
    std::fprintf(stderr, "draw_fixtures: cannot read the demo stage\n");
    return false;
  }
  cEdChara* hero = nullptr;
  for (cEdChara& c : stage.vecPlacedChara)
    if (c.nOperator == 0) hero = &c;
  if (!hero) {
    std::fprintf(stderr, "draw_fixtures: the demo stage has no protagonist\n");
    return false;
  }
  cEdCmd run;
  run.nKind = chara ? kCmdCharaEffect : kCmdScrEffect;
  run.Params.assign(static_cast<std::size_t>(CmdKindTable[run.nKind].nParams), 0);
  run.Params[0] = entry;
  run.Params[2] = 1;  // repeated
  cEdCmd wait;
  wait.nKind = 1;  // "ウエイト": the flow does not start again during the run
  wait.nTime = 6000;
  cEdFlow flow;
  flow.nTrigger = 0;
  flow.Cmds = {run, wait};
  hero->Flows.push_back(flow);
  const std::string path = "data\\stg4\\" + name + ".stg4_000";
  if (!stage.Save(path.c_str())) {
    std::fprintf(stderr, "draw_fixtures: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

int Effects(const char* project) {
  if (chdir(project) != 0) {
    std::perror(project);
    return 1;
  }
  if (!Database.LoadDatabase()) {
    std::fprintf(stderr, "draw_fixtures: cannot read the project's database\n");
    return 1;
  }
  struct Made {
    std::string name;
    bool chara;
    int entry;
  };
  std::vector<Made> made;
  for (const Case& c : kCases)
    for (bool extreme : {true, false}) {
      const std::vector<int>& v = extreme ? c.extreme : c.moderate;
      const int entry = c.chara ? Append(Database.m_CharaEffect, v) : Append(Database.m_ScrEffect, v);
      made.push_back({std::string(c.name) + (extreme ? "_int" : "_moderate"), c.chara, entry});
    }
  if (!SaveList(DatabaseFilePaths[5], Database.m_CharaEffect) || !SaveList(DatabaseFilePaths[6], Database.m_ScrEffect)) {
    std::fprintf(stderr, "draw_fixtures: cannot write the effect databases\n");
    return 1;
  }
  for (const Made& m : made)
    if (!WriteStage(m.name, m.chara, m.entry)) return 1;
  return 0;
}

int Jpeg(int side, int scans, const char* file) {
  const std::vector<unsigned char> jpeg = WithJpegScans(EncodeFlatJpeg(side, side, false, 90, true), scans);
  std::FILE* f = jpeg.empty() ? nullptr : std::fopen(file, "wb");
  if (!f) {
    std::fprintf(stderr, "draw_fixtures: cannot write %s\n", file);
    return 1;
  }
  const bool written = std::fwrite(jpeg.data(), 1, jpeg.size(), f) == jpeg.size();
  return std::fclose(f) == 0 && written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "effects" && argc == 3) return Effects(argv[2]);
  if (mode == "jpeg" && argc == 5) return Jpeg(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  std::fprintf(stderr, "usage: draw_fixtures effects PROJECT | draw_fixtures jpeg SIDE SCANS FILE\n");
  return 2;
}

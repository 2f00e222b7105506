// Writes stages whose commands make objects and evaluate code without end into a demo project that
// make_demo wrote: each is the demo stage with one flow added, read and written by the program's
// own record reader and writer.
//
//   make_object_stages FOLDER
//
// code_nested   the protagonist runs, every tick, a loop of code commands of 2,559 groups one
//               inside the other (5,119 bytes, the longest code text)
// code_long     the same with code of 1,280 sums, each "1 + " (the same length, no groups)
// shots_wide    the protagonist fires, every tick, a group of 127 x 128 shots that stand still
// summon_self   the second character summons a copy of itself, with that same flow, every tick
// summon_wide   the second character tries, every tick, to summon 127 x 32,767 characters in a
//               "落雷" formation (the editor offers up to 50 columns) moved far outside the stage,
//               where none can be made
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "records/database.h"
#include "records/shot.h"
#include "records/stage.h"

namespace {

constexpr int kTriggerAlways = 0;
constexpr int kKindShot = 11;
constexpr int kKindSummonChara = 14;
constexpr int kKindCode = 37;
constexpr int kKindLoop = 39;
constexpr int kPatternBurst = 4;    // "爆発": every object at the shooter's centre
constexpr int kPatternThunder = 3;  // "落雷"
constexpr int kRefSelf = 2;
constexpr int kStagePalette = 1;
constexpr int kSummoner = 1;  // the placed character that summons (the first enemy)

// A command that the flow does not wait for.
cEdCmd NoWait(int kind) {
  cEdCmd c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.bParallel = 1;
  return c;
}

cEdFlow Always(std::vector<cEdCmd> cmds) {
  cEdFlow f;
  f.nTrigger = static_cast<std::int8_t>(kTriggerAlways);
  f.Cmds = std::move(cmds);
  return f;
}

// A loop of a million repeats over one code command: the stage's budget cuts it.
cEdFlow CodeLoop(const std::string& text) {
  cEdCmd loop;
  loop.nKind = static_cast<std::int8_t>(kKindLoop);
  loop.Params = {1000000, 1};
  cEdCmd code = NoWait(kKindCode);
  code.strText = text;
  return Always({loop, code});
}

cEdFlow CodeNested() { return CodeLoop(std::string(2559, '(') + "1" + std::string(2559, ')')); }

cEdFlow CodeLong() {
  std::string text;
  for (int i = 0; i < 1279; ++i) text += "1 + ";
  return CodeLoop(text + "1");
}

cEdFlow ShotsWide() {
  cEdCmd shot = NoWait(kKindShot);
  shot.pShot = NewEdShot();
  cEdShot& s = *shot.pShot;
  s.nShotKind = kPatternBurst;
  s.nCount = 127;
  s.nExtraShots = 127;
  s.nSpeed = 0;         // they stand still and stay
  s.bInheritForce = 1;  // the protagonist's: they hit no one
  return Always({shot});
}

// A summon of the stage palette's first character.
cEdCmd Summon(int pattern, int count) {
  cEdCmd summon = NoWait(kKindSummonChara);
  summon.pShot = NewEdShot();
  cEdShot& s = *summon.pShot;
  s.nShotKind = static_cast<std::int8_t>(pattern);
  s.nCount = static_cast<std::int8_t>(count);
  s.nRefObject = kRefSelf;
  s.nSummonPalette = kStagePalette;
  s.nSummonIndex = 1;  // entry 0 of a palette is its empty head
  return summon;
}

// One copy a cell above the summoner, in the air (where the summoner stands, the copy would touch
// the ground's blocks and not be made); it falls back to where the others stand.
cEdFlow SummonSelf() {
  cEdCmd summon = Summon(kPatternBurst, 1);
  summon.pShot->nRowYBase = -32;
  return Always({summon});
}

cEdFlow SummonWide() {
  cEdCmd summon = Summon(kPatternThunder, 127);
  summon.pShot->nShotParam[1] = 32767;  // columns
  summon.pShot->nRowYBase = -30000;
  return Always({summon});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_object_stages FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  // The database's sizes bound the commands' references when they are read and written. From here
  // on the paths lead from the project folder, the working folder.
  if (chdir(root.c_str()) != 0 || !Database.LoadDatabase()) {
    std::fprintf(stderr, "make_object_stages: %s holds no project database\n", root.c_str());
    return 1;
  }
  const std::string demo = "data/stg4/demo.stg4_000";
  const struct {
    const char* name;
    cEdFlow (*flow)();
    bool summoner;  // the flow goes to the summoning character, which is also the summoned one
  } stages[] = {{"code_nested", CodeNested, false},
                {"code_long", CodeLong, false},
                {"shots_wide", ShotsWide, false},
                {"summon_self", SummonSelf, true},
                {"summon_wide", SummonWide, true}};
  for (const auto& s : stages) {
    cStage stage;
    if (!stage.Load(demo.c_str())) {
      std::fprintf(stderr, "make_object_stages: cannot read %s/%s\n", root.c_str(), demo.c_str());
      return 1;
    }
    const int hero = stage.FindProtagonist();
    if (hero < 0 || stage.vecPlacedChara.size() <= kSummoner || hero == kSummoner) {
      std::fprintf(stderr, "make_object_stages: %s/%s places no protagonist and enemy\n", root.c_str(), demo.c_str());
      return 1;
    }
    if (s.summoner) {
      // The summoner does nothing but summon, and what it summons is itself.
      cEdChara& summoner = stage.vecPlacedChara[kSummoner];
      summoner.Flows = {s.flow()};
      stage.vecPaletteChara.resize(1);
      stage.vecPaletteChara.push_back(summoner);
    } else {
      stage.vecPlacedChara[static_cast<std::size_t>(hero)].Flows.push_back(s.flow());
    }
    const std::string path = std::string("data/stg4/") + s.name + ".stg4_000";
    if (!stage.Save(path.c_str())) {
      std::fprintf(stderr, "make_object_stages: cannot write %s/%s\n", root.c_str(), path.c_str());
      return 1;
    }
  }
  return 0;
}

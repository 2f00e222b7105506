// Makes a file of a project hold flows nested DEPTH commands deep: a character of the file gets one
// more flow (one that no event starts), whose command carries a flow whose command carries a flow
// ..., as deep as asked. The file is read and written by the record classes, run in the project
// folder against its database and common palette as the player reads it; the nesting itself is
// written as a byte table of the record format in place of the new command's empty flow list
// (support/nested_flows.h).
//
//   nest_flows DEPTH FILE OUT
//
// FILE is a file of the project: a stage file (its protagonist gets the flow), the common palette
// (its character 1), a story or challenge save (its carried character) or a replay (the protagonist
// of its stage), told apart by their names. OUT may be FILE itself.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "records/database.h"
#include "records/palette.h"
#include "records/replay_record.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "shell/log.h"
#include "support/nested_flows.h"

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "nest_flows: %s\n", why.c_str());
  return 1;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

cEdChara* Protagonist(cStage& stage) {
  const int hero = stage.FindProtagonist();
  return hero < 0 ? nullptr : &stage.vecPlacedChara[static_cast<std::size_t>(hero)];
}

// The bytes of FILE with the marker flow added to its character; empty when it cannot be read.
std::string WithMarker(const std::string& name, std::string& why) {
  cDataFile* in = OpenDataFile(name.c_str());
  if (!in) {
    why = "cannot read " + name;
    return "";
  }
  cDataFile* out = CreateDataMemory();
  bool read = false;
  if (Has(name, ".stg4")) {
    cStage stage;
    stage.Read(in);
    cEdChara* hero = Protagonist(stage);
    if ((read = !in->Failed() && hero)) {
      hero->Flows.push_back(nested::MarkedFlow());
      stage.Write(out);
    }
  } else if (Has(name, ".cplt4")) {
    cPalette palette;
    palette.Read(in);
    if ((read = !in->Failed())) {
      palette.vecChara[1].Flows.push_back(nested::MarkedFlow());
      palette.Write(out);
    }
  } else if (Has(name, ".rpl4")) {
    cStage stage;
    cReplay replay;
    cSaveData snapshot;
    stage.Read(in);
    if (!in->Failed()) replay.Read(in);
    if (!in->Failed()) snapshot.Read(in);
    cEdChara* hero = Protagonist(stage);
    if ((read = !in->Failed() && hero)) {
      hero->Flows.push_back(nested::MarkedFlow());
      stage.WriteForReplay(out, stage);
      replay.Write(out);
      snapshot.Write(out);
    }
  } else {
    cSaveData save;
    save.Read(in);
    if ((read = !in->Failed() && !save.CharaList.empty())) {
      save.CharaList[0].Chara.Flows.push_back(nested::MarkedFlow());
      save.Write(out);
    }
  }
  const bool whole = in->BytesLeft() == 0;
  delete in;
  std::string bytes = out->Written();
  delete out;
  if (!read || !whole) {
    why = name + " is not a whole file of its kind";
    return "";
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: nest_flows DEPTH FILE OUT\n");
    return 2;
  }
  const int depth = std::atoi(argv[1]);
  const std::string name = argv[2];
  const std::string outName = argv[3];
  // As the player reads: a report of our own, no box on screen, the database and common palette
  // of the project that definitions refer to and inherit from.
  setenv("PLAYER_HEADLESS", "1", 1);
  char report[] = "/tmp/nest_flows-report-XXXXXX";
  const int fd = mkstemp(report);
  if (fd >= 0) {
    close(fd);
    ReportOpen(report);
  }
  bStripCR = 1;
  const bool dbRead = Database.LoadDatabase() != 0;
  cPalette common;
  const bool commonRead = common.Load("data\\CommonPalette.cplt4") != 0;
  if (commonRead) CommonPalette = std::move(common);
  std::remove(report);
  if (!dbRead || !commonRead) return Fail("the project's database or common palette cannot be read here");

  std::string why;
  std::string bytes = WithMarker(name, why);
  if (bytes.empty()) return Fail(why);
  const std::string nestedBytes = nested::Nest(bytes, depth);
  if (nestedBytes.empty()) return Fail("the new command is not where the record format puts it");

  std::FILE* f = std::fopen(outName.c_str(), "wb");
  if (!f) return Fail("cannot write " + outName);
  const bool written = std::fwrite(nestedBytes.data(), 1, nestedBytes.size(), f) == nestedBytes.size();
  if (std::fclose(f) != 0 || !written) return Fail("cannot write " + outName);
  return 0;
}

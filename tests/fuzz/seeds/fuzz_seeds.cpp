// Writes seeds that the fuzzer would not build by itself into BUILD/fuzz_NAME.seeds/ for the targets
// that read flows: flows nested as deep as the readers take, in each kind of input the target takes
// (its first byte picks the kind, then a version word and the body), and in one kind far deeper (a
// file of a megabyte and a half; only one, as each run of so large an input takes long). The same
// for the target that sets a stage up (a stage whose protagonist carries the nesting), and for the
// record reader's own records that nest in records of their kind. For the picture reader, progressive
// JPEGs of as many scans as a picture may start, and one more (a scan repeated). For the target that
// plays a stage a few frames, stages whose items, flows, code, shots, summons and effects ask for work
// or memory without end. The build runs it; scripts/test gives each target its folder as a corpus.
//
//   fuzz_seeds BUILD
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>
#include <system_error>
#include <vector>

#include "records/effect_records.h"
#include "records/item.h"
#include "records/palette.h"
#include "records/record_lists.h"
#include "records/save_chara.h"
#include "records/shot.h"
#include "records/stage.h"
#include "support/nested_flows.h"
#include "support/picture_writers.h"
#include "support/stage_builders.h"

namespace {

using stage_builders::AddVar;
using stage_builders::Character;
using stage_builders::Command;
using stage_builders::Flow;

constexpr int kDeepest = 256;     // as deep as the readers take
constexpr int kTooDeep = 20000;   // far deeper

std::string Version() { return ByteBuilder().I32(kDataVersion).bytes; }

// What a record writes, as a file: the version word and its body.
template <class Record>
std::string Written(Record& r) {
  cDataFile w;
  r.Write(&w);
  return Version() + w.Written();
}

bool Save(const std::string& dir, const std::string& name, const std::string& bytes) {
  const std::string path = dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// The record reader target's input (tests/fuzz/record_reader.cpp) as a byte table: the version word;
// its root record (a 2-byte field, one string) and the root's list of items, each item (a 4-, a 3-
// and an 8-byte field, one string) followed by the list of items it holds, `depth` items deep; then
// the root's three empty lists.
std::string RecordReaderInput(int depth) {
  ByteBuilder root;
  root.I32(kDataVersion).I32(1).I16(0).I32(1).I32(1);
  ByteBuilder item;
  item.I32(1);  // a list of one item
  item.I32(3).I32(0).I8(0).I8(0).I8(0).I32(0).I32(0).I32(1).I32(1);
  std::string s = root.bytes;
  s.reserve(s.size() + static_cast<std::size_t>(depth + 1) * item.bytes.size() + 16);
  for (int i = 0; i < depth; ++i) s += item.bytes;
  s += ByteBuilder().I32(0).bytes;  // the innermost item holds none
  s += ByteBuilder().I32(0).I32(0).I32(0).bytes;
  return s;
}

// The stages of the target that plays a few frames (tests/fuzz/stage_frames.cpp): a protagonist at
// the left with the flows of the case, on a stage of 40 x 30 cells, and the items and characters of
// the case in the stage's palette. Kinds and parameters as the commands' table gives them.
namespace frames {

constexpr int kTriggerAlways = 0;
constexpr int kTriggerStageStart = 21;
constexpr int kKindShot = 11;
constexpr int kKindSummonChara = 14;
constexpr int kKindFlowOp = 16;
constexpr int kKindGetItem = 25;
constexpr int kKindCharaEffect = 30;
constexpr int kKindScrEffect = 31;
constexpr int kKindCode = 37;
constexpr int kKindLoop = 39;
constexpr int kItemFlowChange = 1;
constexpr int kItemGetItem = 10;
constexpr int kStagePalette = 1;  // "ステージパレット" in the item and summon choices
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

cEdCmd ItemCommand(int kind, std::vector<std::int32_t> params) {
  cEdCmd c = Command(kind, std::move(params));
  c.bItem = 1;
  return c;
}

// "ループ" over the one command after it.
cEdCmd Loop(int repeats) { return Command(kKindLoop, {repeats, 1}); }

cEdItem Item(std::vector<cEdCmd> cmds) {
  cEdItem i;
  i.nGraphic = 1;
  i.Cmds = std::move(cmds);
  return i;
}

// A stage of 40 x 30 cells whose outer area reaches the end of its margins, so nothing leaves it in
// a few frames.
cStage Stage(std::vector<cEdFlow> hero) {
  cStage s;
  s.SetDefaults();
  s.nWidth = 40;
  s.nHeight = 30;
  s.nScrollExtraX = 40 * 32;
  s.nScrollExtraY = 30 * 32;
  s.vecPlacedChara = {Character(2, 10, 0, std::move(hero))};
  return s;
}

std::string File(cStage& s) { return Written(s); }

// The effect lists after the stage: the defaults but for entry 1 of one list.
std::string WithEffects(cStage& s, const cDbCharaEffect* chara, const cDbScrEffect* scr) {
  std::vector<cDbCharaEffect> charaList(2);
  std::vector<cDbScrEffect> scrList(2);
  if (chara) charaList[1] = *chara;
  if (scr) scrList[1] = *scr;
  cDataFile w;
  WriteRecordList(&w, charaList);
  WriteRecordList(&w, scrList);
  return Written(s) + w.Written();
}

template <class Effect>
Effect KindEffect(int kind, std::vector<std::int32_t> params) {
  Effect e;
  e.nKind = kind;
  for (std::size_t i = 0; i < params.size() && i < 5; ++i) e.anParam[i] = params[i];
  return e;
}

// Each case: its name and its input.
std::vector<std::pair<std::string, std::string>> Cases() {
  std::vector<std::pair<std::string, std::string>> out;
  const auto stageStart = [](std::vector<cEdCmd> cmds) { return Flow(kTriggerStageStart, 0, std::move(cmds)); };
  const auto always = [](std::vector<cEdCmd> cmds) { return Flow(kTriggerAlways, 0, std::move(cmds)); };
  const cEdCmd takeItem1 = Command(kKindGetItem, {kStagePalette, 1});

  {  // An item whose commands take that same item, taken at the stage start.
    cStage s = Stage({stageStart({takeItem1})});
    s.vecPaletteItem = {cEdItem(), Item({ItemCommand(kItemGetItem, {kStagePalette, 1})})};
    out.emplace_back("item_takes_itself", File(s));
  }
  {  // Two items that take each other.
    cStage s = Stage({stageStart({takeItem1})});
    s.vecPaletteItem = {cEdItem(), Item({ItemCommand(kItemGetItem, {kStagePalette, 2})}),
                        Item({ItemCommand(kItemGetItem, {kStagePalette, 1})})};
    out.emplace_back("items_take_each_other", File(s));
  }
  {  // A flow that runs at every tick restarting a stage-start flow of 100,000 commands 100,000 times.
    cStage s = Stage({Flow(kTriggerStageStart, 1, {Loop(100000), AddVar()}),
                      always({Loop(100000), Command(kKindFlowOp, {0, 2, 1, 0})})});
    out.emplace_back("always_restarts_long_flow", File(s));
  }
  {  // A flow that runs at every tick taking an item whose "フローの変更" adds that same flow, eight
     // times over.
    const cEdFlow adding = always({takeItem1});
    cEdCmd change = ItemCommand(kItemFlowChange, {0, 0});
    change.Flows.assign(8, adding);
    cStage s = Stage({adding});
    s.vecPaletteItem = {cEdItem(), Item({change})};
    out.emplace_back("flow_adds_itself", File(s));
  }
  {  // A loop of code commands, each 2,559 parentheses deep (the longest text a code command holds):
     // a hundred of them are half a million bytes of code a tick.
    cEdCmd code = Command(kKindCode, {});
    code.strText = std::string(2559, '(') + "1" + std::string(2559, ')');
    cStage s = Stage({always({Loop(100), code})});
    out.emplace_back("code_nested_parentheses", File(s));
  }
  {  // One no-wait shot command of 128 rows of 127 shots, in a flow that runs at every tick.
    cEdCmd shot = Command(kKindShot, {});
    shot.pShot = NewEdShot();
    shot.pShot->nCount = 127;
    shot.pShot->nExtraShots = 127;
    cStage s = Stage({always({shot})});
    out.emplace_back("shots_128_by_128", File(s));
  }
  {  // A character that summons eight of itself at every tick, placed beside the protagonist.
    cEdCmd summon = Command(kKindSummonChara, {});
    summon.pShot = NewEdShot();
    summon.pShot->nSummonPalette = kStagePalette;
    summon.pShot->nSummonIndex = 1;
    summon.pShot->nCount = 8;
    const cEdChara self = Character(0, 0, 1, {always({summon})});
    cStage s = Stage({});
    s.vecPaletteChara = {cEdChara(), self};
    cEdChara placed = self;
    placed.nCellX = 6;
    placed.nCellY = 10;
    s.vecPlacedChara.push_back(placed);
    out.emplace_back("summons_itself", File(s));
  }
  // Effect values at the largest int32: each screen effect that takes a position, a radius or a
  // distance, and the character effect that mixes colours, run at the stage start.
  const std::vector<std::int32_t> largest(5, kMaxInt);
  const struct {
    const char* name;
    int kind;
  } screen[] = {{"effect_shake", 2}, {"effect_split", 4}, {"effect_circle", 10}, {"effect_lens", 12}};
  for (const auto& e : screen) {
    cStage s = Stage({stageStart({Command(kKindScrEffect, {1, 0, 0})})});
    const auto fx = KindEffect<cDbScrEffect>(e.kind, largest);
    out.emplace_back(e.name, WithEffects(s, nullptr, &fx));
  }
  {
    cStage s = Stage({stageStart({Command(kKindCharaEffect, {1, 0, 0})})});
    const auto fx = KindEffect<cDbCharaEffect>(13, largest);
    out.emplace_back("effect_tint", WithEffects(s, &fx, nullptr));
  }
  return out;
}

}  // namespace frames

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds BUILD\n");
    return 2;
  }
  const std::string build = argv[1];
  const std::string stageDir = build + "/fuzz_stage_reader.seeds";
  const std::string flowDir = build + "/fuzz_flow_reader.seeds";
  const std::string setUpDir = build + "/fuzz_stage_flows.seeds";
  const std::string recordDir = build + "/fuzz_record_reader.seeds";
  const std::string pictureDir = build + "/fuzz_bitmap_reader.seeds";
  const std::string framesDir = build + "/fuzz_stage_frames.seeds";
  // The folders hold this program's seeds alone: what an earlier build wrote goes.
  for (const std::string& dir : {stageDir, flowDir, setUpDir, recordDir, pictureDir, framesDir}) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir, ignored);
  }

  // stage_reader: 0 a stage (a placed character), 1 the common palette (character 1), 3 a saved
  // character; each with the marked flow that the nesting replaces.
  cStage stage;
  stage.vecPlacedChara.resize(1);
  stage.vecPlacedChara[0].nOperator = 0;
  stage.vecPlacedChara[0].Flows = {nested::MarkedFlow()};
  cPalette palette;
  palette.vecChara.resize(2);
  palette.vecChara[1].Flows = {nested::MarkedFlow()};
  cSaveChara saved;
  saved.Chara.Flows = {nested::MarkedFlow()};
  const struct {
    const char* name;
    char kind;
    std::string file;
  } files[] = {{"stage", 0, Written(stage)}, {"palette", 1, Written(palette)}, {"saved_chara", 3, Written(saved)}};

  // flow_reader: 0 a list of commands, 1 a list of flows, 2 a list of items (one, its commands).
  cEdItem item;
  item.Cmds = nested::MarkedFlow().Cmds;
  cDataFile items;
  std::vector<cEdItem> itemList{item};
  WriteRecordList(&items, itemList);

  const std::string itemFile = Version() + items.Written();

  bool ok = true;
  auto seed = [&ok](const std::string& dir, const std::string& name, int depth, const std::string& bytes) {
    ok = ok && bytes.size() > 1 && Save(dir, "nested_" + name + "_" + std::to_string(depth), bytes);
  };
  for (const auto& f : files) seed(stageDir, f.name, kDeepest, f.kind + nested::Nest(f.file, kDeepest));
  seed(stageDir, files[0].name, kTooDeep, files[0].kind + nested::Nest(files[0].file, kTooDeep));
  seed(flowDir, "commands", kDeepest, '\0' + Version() + nested::CommandList(kDeepest));
  seed(flowDir, "item", kDeepest, '\2' + nested::Nest(itemFile, kDeepest));
  for (int depth : {kDeepest, kTooDeep}) seed(flowDir, "flows", depth, '\1' + Version() + nested::FlowList(depth));

  // stage_flows: a stage the set-up accepts, its protagonist carrying the nesting.
  cStage hero;
  hero.SetDefaults();
  hero.vecPlacedChara.resize(1);
  cEdChara& protagonist = hero.vecPlacedChara[0];
  protagonist.nImage = 1;
  protagonist.nOperator = 0;
  protagonist.nOpt2 = 0;
  protagonist.nMaxHp = 10;
  protagonist.Flows = {nested::MarkedFlow()};
  const std::string heroFile = Written(hero);
  for (int depth : {kDeepest, kTooDeep}) seed(setUpDir, "stage", depth, nested::Nest(heroFile, depth));

  // record_reader: its root record with one item, each item holding one of its kind, `depth` deep.
  for (int depth : {kDeepest, kTooDeep}) seed(recordDir, "items", depth, RecordReaderInput(depth));

  // bitmap_reader: a small progressive JPEG (grey and colour) of 100 scans, which it reads, and of
  // 101, which it gives up.
  for (bool grey : {true, false})
    for (int scans : {100, 101}) {
      const std::vector<unsigned char> jpeg = WithJpegScans(EncodeFlatJpeg(16, 16, grey, 90, true), scans);
      const std::string name = std::string(grey ? "grey" : "colour") + "_scans_" + std::to_string(scans) + ".jpg";
      ok = ok && !jpeg.empty() && Save(pictureDir, name, std::string(jpeg.begin(), jpeg.end()));
    }

  // stage_frames: the stages that ask for work or memory without end.
  for (const auto& [name, bytes] : frames::Cases()) ok = ok && Save(framesDir, name, bytes);
  if (!ok) {
    std::fprintf(stderr, "fuzz_seeds: the seeds could not be written into %s\n", build.c_str());
    return 1;
  }
  return 0;
}

// Writes seeds that the fuzzer would not build by itself into BUILD/fuzz_NAME.seeds/ for the targets
// that read flows: flows nested as deep as the readers take, in each kind of input the target takes
// (its first byte picks the kind, then a version word and the body), and in one kind far deeper (a
// file of a megabyte and a half; only one, as each run of so large an input takes long). The same
// for the target that sets a stage up (a stage whose protagonist carries the nesting), and for the
// record reader's own records that nest in records of their kind. For the picture reader, progressive
// JPEGs of as many scans as a picture may start, and one more (a scan repeated). The build runs it;
// scripts/test gives each target its folder as a corpus.
//
//   fuzz_seeds BUILD
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <system_error>

#include "records/item.h"
#include "records/palette.h"
#include "records/record_lists.h"
#include "records/save_chara.h"
#include "records/stage.h"
#include "support/nested_flows.h"
#include "support/picture_writers.h"

namespace {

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
  // The folders hold this program's seeds alone: what an earlier build wrote goes.
  for (const std::string& dir : {stageDir, flowDir, setUpDir, recordDir, pictureDir}) {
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
  if (!ok) {
    std::fprintf(stderr, "fuzz_seeds: the seeds could not be written into %s\n", build.c_str());
    return 1;
  }
  return 0;
}

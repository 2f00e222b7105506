// Commands nest through the flows they carry. A file may nest them 256 levels deep, counted from the
// commands of a character's flows or of an item (level 1): such a file reads whole and writes back
// byte for byte. One level more is refused as a broken file, with one report line however deep the
// file goes, and the reader goes no further down.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/messages.h"
#include "records/chara.h"
#include "records/item.h"
#include "records/palette.h"
#include "records/record_lists.h"
#include "stage_fixtures.h"
#include "support/nested_flows.h"
#include "support/temp_dir.h"

namespace deep_nesting {

// The deepest level of commands below a list of flows whose commands are at `level`; walked with a
// list of its own, so a tree of any depth can be measured.
int Depth(const std::vector<cEdFlow>& flows, int level = 1) {
  int deepest = 0;
  std::vector<std::pair<const std::vector<cEdFlow>*, int>> todo{{&flows, level}};
  while (!todo.empty()) {
    auto [list, at] = todo.back();
    todo.pop_back();
    for (const cEdFlow& f : *list)
      for (const cEdCmd& c : f.Cmds) {
        deepest = std::max(deepest, at);
        todo.push_back({&c.Flows, at + 1});
      }
  }
  return deepest;
}

int Depth(const std::vector<cEdCmd>& cmds) {
  int deepest = cmds.empty() ? 0 : 1;
  for (const cEdCmd& c : cmds) deepest = std::max(deepest, Depth(c.Flows, 2));
  return deepest;
}

// A record that holds the top of the nesting: its body with the nesting `depth` levels deep, how to
// read and write it, and the depth of what was read.
struct Holder {
  const char* name;
  std::string (*body)(int depth);
  bool (*read)(cDataFile* f, std::string& written, int& depth);
};

std::string CharaBody(int depth) {
  cEdChara c;
  std::string body = CharaAt(c, 819);
  return body.substr(0, body.size() - 4) + nested::FlowList(depth);  // in place of its flow count 0
}

// Two flows side by side, each `depth` levels deep: a level ends where its command ends.
std::string CharaBodyTwice(int depth) {
  cEdChara c;
  std::string body = CharaAt(c, 819);
  const std::string one = nested::FlowList(depth).substr(4);
  return body.substr(0, body.size() - 4) + ByteBuilder().I32(2).bytes + one + one;
}

std::string ItemBody(int depth) {
  cEdItem item;
  std::string body = ItemAt(item, 819);
  return body.substr(0, body.size() - 4) + nested::CommandList(depth);  // in place of its command count 0
}

template <class Record>
bool ReadRecord(cDataFile* f, std::string& written, int& depth) {
  Record r;
  r.Read(f);
  if (f->Failed()) return false;
  cDataFile w;
  r.Write(&w);
  written = w.Written();
  if constexpr (std::is_same_v<Record, cEdChara>)
    depth = Depth(r.Flows);
  else
    depth = Depth(r.Cmds);
  return true;
}

bool ReadCommands(cDataFile* f, std::string& written, int& depth) {
  std::vector<cEdCmd> cmds;
  if (!ReadCmdList(f, cmds)) return false;
  cDataFile w;
  WriteCmdList(&w, cmds);
  written = w.Written();
  depth = Depth(cmds);
  return true;
}

const Holder kHolders[] = {
    {"a character's flows", CharaBody, ReadRecord<cEdChara>},
    {"two flows side by side in a character", CharaBodyTwice, ReadRecord<cEdChara>},
    {"an item's commands", ItemBody, ReadRecord<cEdItem>},
    {"a list of commands", nested::CommandList, ReadCommands},
};

class DeepNesting : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override { StartFreshReport(); }
};

TEST_F(DeepNesting, TheDeepestFileThatReadsReadsWholeAndWritesBackTheSame) {
  for (const Holder& h : kHolders) {
    StartFreshReport();
    const std::string body = h.body(256);
    cDataFile* f = OpenDataMemory(ByteBuilder().I32(819).bytes + body);
    ASSERT_NE(f, nullptr);
    std::string written;
    int depth = 0;
    EXPECT_TRUE(h.read(f, written, depth)) << h.name << ": a file 256 levels deep was refused";
    EXPECT_EQ(f->BytesLeft(), 0u) << h.name;
    delete f;
    EXPECT_EQ(depth, 256) << h.name;
    EXPECT_TRUE(written == body) << h.name << ": written back as " << written.size() << " bytes, not the "
                                 << body.size() << " read";
    EXPECT_EQ(ReadReport(), "") << h.name;
  }
}

TEST_F(DeepNesting, ADeeperFileIsRefusedWithOneReportLine) {
  for (const Holder& h : kHolders)
    for (int depth : {257, 258, 20000}) {
      StartFreshReport();
      const std::string body = h.body(depth);
      cDataFile* f = OpenDataMemory(ByteBuilder().I32(819).bytes + body);
      ASSERT_NE(f, nullptr);
      std::string written;
      int read = 0;
      EXPECT_FALSE(h.read(f, written, read)) << h.name << ": a file " << depth << " levels deep was read";
      EXPECT_TRUE(f->Failed()) << h.name << " " << depth;
      // The reader stopped where the level beyond the bound begins: it read less than the whole of
      // a file at the bound.
      EXPECT_LE(body.size() - f->BytesLeft(), h.body(256).size()) << h.name << " " << depth;
      delete f;
      EXPECT_EQ(ReadReport(), "読み込みを中止しました！ : 入れ子が 256 段を超えています\r\n") << h.name << " " << depth;
      EXPECT_EQ(plat::ClosePostCount(), 0) << h.name << " " << depth;
    }
}

// The common palette refused: the report names the file, the load's box follows, and the palette in
// use stays as it was.
TEST_F(DeepNesting, ARefusedFileIsNamedInTheReportAndChangesNothing) {
  CommonPalette = cPalette();
  CommonPalette.vecChara[0].strText = "before";
  cPalette deep;
  cDataFile w;
  deep.Write(&w);
  std::string bytes = w.Written();
  // The palette's last item ends with its command count 0.
  bytes = ByteBuilder().I32(819).bytes + bytes.substr(0, bytes.size() - 4) + nested::CommandList(300);
  dir.Write("deep.cplt4", bytes);
  EXPECT_EQ(LoadCommonPalette("deep.cplt4"), 0);
  EXPECT_EQ(CommonPalette.vecChara[0].strText, "before");
  const std::string report = ReadReport();
  EXPECT_EQ(report.substr(0, report.find('\n') + 1),
            "「deep.cplt4」の読み込みを中止しました！ : 入れ子が 256 段を超えています\r\n");
  ASSERT_FALSE(plat::GetMessageBoxLog().empty());
  EXPECT_EQ(plat::GetMessageBoxLog().back().text, "deep.cplt4 のロードに失敗！");
  CommonPalette = cPalette();
}

}  // namespace deep_nesting

// Character definitions of files from before the property groups of defence (168), of the contact
// kind (201) and of the scroll synchronisation (210) existed: their inherit flags, which files store
// one per group of their time, take the new groups' flags (set) in the places the current numbering
// gives those groups, and the flags the file had keep their values on the groups they stood for, so
// an old definition inherits from its parent what it did before and the new properties as well.
// Each file is written from the hand-made table of the definition's fields and loaded by the real
// reader; the parent is the second character of a common palette loaded from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "records/chara.h"
#include "records/palette.h"
#include "support/record_tables.h"
#include "support/version_test.h"

namespace {

// The groups the current numbering gives the three properties, and the version each came with.
struct NewGroup {
  int group, since;
};
constexpr NewGroup kNewGroups[] = {{21, 210}, {25, 201}, {29, 168}};

// How many flags a file of the version stores: one per group of its time.
int FlagsAt(int version) {
  int n = 37;
  for (const NewGroup& g : kNewGroups) n -= version < g.since;
  return n;
}

// A member the test follows, with the group it belongs to, its parent's value and the value of the
// definition's own (in files that hold the member).
struct Member {
  const char* name;
  int group;
  std::function<double(const cEdChara&)> get;
  std::function<void(cEdChara&, int)> set;
  int parent, own;
};

template <class T>
Member M(const char* name, int group, T cEdChara::*member, int parent, int own) {
  return {name,
          group,
          [member](const cEdChara& c) { return static_cast<double>(c.*member); },
          [member](cEdChara& c, int v) { c.*member = static_cast<T>(v); },
          parent,
          own};
}

const std::vector<Member> kMembers = {
    M("nImage", 9, &cEdChara::nImage, 7, 3),
    M("nScale", 20, &cEdChara::nScale, 4, 2),
    M("bScrollSync", 21, &cEdChara::bScrollSync, 1, 0),
    M("nSight", 22, &cEdChara::nSight, 9, 3),
    M("nMaxHp", 23, &cEdChara::nMaxHp, 500, 20),
    M("nMaxSp", 24, &cEdChara::nMaxSp, 60, 6),
    M("nOpt17", 25, &cEdChara::nOpt17, 2, 1),
    M("nPower", 26, &cEdChara::nPower, 700, 7),
    M("nImpact", 27, &cEdChara::nImpact, 9, 1),
    M("nEffect", 28, &cEdChara::nEffect, 5, 2),
    M("nDefence", 29, &cEdChara::nDefence, 800, 80),
    M("nImpactResist", 30, &cEdChara::nImpactResist, 11, 4),
    M("nStop", 31, &cEdChara::nStop, 150, 15),
    M("nScore", 34, &cEdChara::nScore, 9000, 90),
};

class CharaInheritFlagsUpgrade : public rv::VersionTest {
 protected:
  void SetUp() override {
    VersionTest::SetUp();
    savedCommon = CommonPalette;
    cPalette common;
    common.vecChara.resize(2);
    for (const Member& m : kMembers) m.set(common.vecChara[1], m.parent);
    ASSERT_EQ(common.Save("common.cplt4"), 1);
    ASSERT_EQ(LoadCommonPalette("common.cplt4"), 1);
  }
  void TearDown() override {
    CommonPalette = savedCommon;
    VersionTest::TearDown();
  }

  // A definition with the common palette's second character as its parent and the flags given,
  // as a file of the version holds it, loaded.
  cEdChara Load(int version, const std::vector<int>& flags) {
    rv::Filling fill;
    fill.fixed = {{"nParentSrc", 1}, {"nParentIdx", 1}, {"nImageKind", 1}, {"nOperator", 1}};
    for (const Member& m : kMembers) fill.fixed[m.name] = m.own;
    for (std::size_t i = 0; i < flags.size(); ++i) fill.fixed["InheritFlags[" + std::to_string(i) + "]"] = flags[i];
    fill.lengths = {{"InheritFlags", static_cast<int>(flags.size())}, {"Conds", 0}, {"Flows", 0}};
    rv::Values written;
    dir.Write("chara.dat", rv::FileAt(rv::CharaRecord, version, fill, written));
    cEdChara c;
    EXPECT_EQ(c.Load("chara.dat"), 1);
    return c;
  }

  cPalette savedCommon;
};

constexpr int kVersions[] = {167, 168, 200, 201, 209, 210};

// Every flag of the file set, each to a value of its own: read, they stand in the file's order with
// a set flag for each group the file's version did not know, in that group's place.
TEST_F(CharaInheritFlagsUpgrade, TheFilesFlagsMoveAroundTheNewGroups) {
  for (int v : kVersions) {
    SCOPED_TRACE(v);
    std::vector<int> stored;
    for (int i = 0; i < FlagsAt(v); ++i) stored.push_back(40 + i);
    std::vector<int> want = stored;
    for (const NewGroup& g : kNewGroups)  // by place, lowest first
      if (v < g.since) want.insert(want.begin() + g.group, 1);
    ASSERT_EQ(want.size(), 37u);
    const cEdChara c = Load(v, stored);
    std::vector<int> got(c.InheritFlags.begin(), c.InheritFlags.end());
    EXPECT_EQ(got, want);
  }
}

// A few groups flagged where the file's own numbering has them: those and the groups new since the
// file come from the parent, the others stay the definition's.
TEST_F(CharaInheritFlagsUpgrade, AnOldDefinitionInheritsTheGroupsItFlaggedAndTheNewOnes) {
  struct Case {
    int version;
    std::vector<std::pair<int, int>> flagged;  // group in the current numbering, its place in the file
  };
  const Case cases[] = {
      {167, {{9, 9}, {23, 22}, {26, 24}, {34, 31}}},
      {200, {{9, 9}, {23, 22}, {26, 24}, {34, 32}}},
      {209, {{9, 9}, {23, 22}, {26, 25}, {34, 33}}},
      {210, {{9, 9}, {23, 23}, {26, 26}, {34, 34}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    std::vector<int> flags(static_cast<std::size_t>(FlagsAt(k.version)), 0);
    std::vector<int> inherited;
    for (auto [group, place] : k.flagged) {
      flags[static_cast<std::size_t>(place)] = 1;
      inherited.push_back(group);
    }
    for (const NewGroup& g : kNewGroups)
      if (k.version < g.since) inherited.push_back(g.group);
    const cEdChara c = Load(k.version, flags);
    for (const Member& m : kMembers) {
      const bool fromParent = std::find(inherited.begin(), inherited.end(), m.group) != inherited.end();
      EXPECT_EQ(m.get(c), fromParent ? m.parent : m.own) << m.name;
    }
  }
}

}  // namespace

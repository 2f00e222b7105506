// The fixture of the tests that read described files of every version with the real readers and
// write them again: a working folder, and the program's state that decides what a read keeps.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "records/database.h"
#include "records/flow.h"
#include "records/palette_context.h"
#include "records/stage.h"
#include "support/record_checks.h"
#include "support/temp_dir.h"

namespace rv {

// The object a version is read into: a fresh T, or for a stage the loaded stage, as the program
// reads stages.
template <class T>
T& Target(T& fresh) {
  if constexpr (std::is_same_v<T, cStage>)
    return LoadedStage;
  else
    return fresh;
}

class VersionTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Room in the database, so that references to it can hold values of their own, and the system
  // data's switch that keeps test-only flows, so that their flag can hold one too.
  void SetUp() override {
    UseProjectPalettes();  // as start-up leaves it
    Database.Reset();
    Database.m_AnimeSet.resize(100);
    Database.m_Anime.resize(100);
    Database.m_BmpCharaExc.resize(100);
    Database.m_SwordType.resize(100);
    Database.m_Effect.resize(100);
    Database.m_CharaEffect.resize(100);
    Database.m_ScrEffect.resize(100);
    Database.m_Sound.resize(100);
    Database.m_Bgm.resize(100);
    bSysKeepTestFlows = 1;
  }
  void TearDown() override {
    bSysKeepTestFlows = 0;
    Database.Reset();
    LoadedStage = cStage();
  }

  // Each version: the described file is loaded into a fresh T, which is saved again; `check` then
  // compares what it holds with what was written and what the current version's bytes hold.
  template <class T>
  void EveryVersion(const Record& r, const Filling& fill, std::vector<int> extra,
                    const std::function<void(int v, T&, const Values& written, const Values& parsed)>& check) {
    std::vector<int> versions = VersionsToTry(r);
    versions.insert(versions.end(), extra.begin(), extra.end());
    for (int v : versions) {
      SCOPED_TRACE(std::string(r.name) + " version " + std::to_string(v));
      Values written;
      dir.Write("in.dat", FileAt(r, v, fill, written));
      T fresh;
      T& obj = Target(fresh);
      obj = T();
      if constexpr (std::is_same_v<T, cStage>) {
        // The stage read before leaves switches of its own: what a file lacks must not come from it.
        for (cStageSub& r : obj.Ranges) r.bLeft = r.bRight = r.bTop = r.bBottom = 9;
      }
      ASSERT_EQ(obj.Load("in.dat"), 1);
      ASSERT_EQ(obj.Save("out.dat"), 1);
      const Values parsed = ParseWritten(r, dir.Read("out.dat"));
      check(v, obj, written, parsed);
    }
  }
};

}  // namespace rv

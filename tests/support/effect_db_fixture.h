// Effect databases made for a test: character, screen and animation effect entries, their working
// copies, the templates and frame tables built from them as at start-up; the database is put back
// to its defaults afterwards.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "draw/global_objects.h"
#include "platform/messages.h"
#include "records/database.h"
#include "records/frame_tables.h"
#include "stage/effect_states.h"

struct EffectDb {
  // Entry i + 1 of the list gets kind and parameters of element i (entry 0 stays "none").
  template <class T>
  static void Fill(std::vector<T>& list, std::initializer_list<std::vector<int>> entries) {
    list.assign(1, T());
    list[0].nKind = 0;
    for (const auto& e : entries) {
      T t;
      t.nKind = e[0];
      for (int k = 0; k < 5; ++k) t.anParam[k] = k + 1 < static_cast<int>(e.size()) ? e[k + 1] : 0;
      list.push_back(t);
    }
  }
  static void CharaEffects(std::initializer_list<std::vector<int>> entries) {
    Fill(Database.m_CharaEffect, entries);
    Prepare();
  }
  static void ScrEffects(std::initializer_list<std::vector<int>> entries) {
    Fill(Database.m_ScrEffect, entries);
    Prepare();
  }
  // An animation effect of cells w x h with frames {cell, tenths}; returns its entry number.
  static int AddEffect(int w, int h, std::vector<std::pair<int, int>> frames, int scalable = 0) {
    cDbEffect e;
    e.nWidth = w;
    e.nHeight = h;
    e.bScalable = scalable;
    e.Frames.clear();
    for (auto [cell, time] : frames) e.Frames.emplace_back(cell, time);
    Database.m_Effect.push_back(e);
    BuildEffectFrameTable(EffectFrameTable);
    return static_cast<int>(Database.m_Effect.size()) - 1;
  }
  // The start-up steps after loading: working copies, templates, frame tables.
  static void Prepare() {
    Database.MakeEffectWorkCopies();
    PrepareCharaEffects(CharaFxStates[0], CharaFxStates[1]);
    PrepareScrEffects(ScrFxStates[0], ScrFxStates[1]);
    BuildEffectFrameTable(EffectFrameTable);
  }
  static void Restore() {
    Database.Reset();
    Prepare();
    EffectSurfaces.clear();
  }
};

class EffectDbFixture : public ::testing::Test, public EffectDb {
 protected:
  void SetUp() override {
    plat::ResetClosePostCount();
    Database.Reset();
  }
  void TearDown() override { Restore(); }
};

// A stand-in for the game behind the code language: characters with their statuses, the stage-wide
// values, and a record of everything the code set going (boxes, gauge trails, sight, defeat checks,
// scroll speeds, random draws).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "stage/code_host.h"

// The statuses start at different non-zero values, so code that reads the wrong one gets a number
// that gives it away.
struct FakeChara {
  std::vector<std::int32_t> vars = std::vector<std::int32_t>(9, 0);
  std::int32_t hp = 30, sp = 20, maxHp = 50, maxSp = 40;
  std::int8_t cid = 1, layer = 2;
  std::int16_t mark = 3;
  std::int8_t sight = 4;
  std::int32_t power = 5;
  std::int8_t impact = 6;
  std::int32_t defence = 7;
  std::int8_t impactResist = 8;
  std::int16_t stopEase = 9;
  std::int32_t defeatScore = 10;
  std::int32_t control = 0;
  FakeChara* targets[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The language only hands characters back to the host, so a fake one can stand in for cChara.
inline cChara* AsChara(FakeChara& f) { return reinterpret_cast<cChara*>(&f); }
// Valid only for a non-null pointer that came from AsChara; a real cChara would be read with the
// wrong layout.
inline FakeChara& Fake(cChara* c) { return *reinterpret_cast<FakeChara*>(c); }

// Statuses and variables are handed out by reference, so what the code writes lands in these
// fields at once and a test can read it back. Effects are only recorded, in call order: starting a
// trail, for one, leaves hp and sp alone.
class FakeCodeHost : public cCodeHost {
 public:
  // Not owned, like the targets of a FakeChara: the test must keep the characters alive while the
  // host is in use.
  FakeChara* protagonist = nullptr;
  std::int32_t timeLeft = 100;
  std::int32_t scroll[2] = {0, 0};
  // Valid indexes run from 0 to 1000; the host itself checks none.
  std::vector<std::int32_t> stageVars = std::vector<std::int32_t>(1001, 0);
  std::vector<std::int32_t> commonVars = std::vector<std::int32_t>(1001, 0);
  std::int32_t score = 0, lives = 3;
  bool legacy = false, lifeReadsZero = false;

  std::vector<std::string> errors, debugs;
  std::vector<std::pair<FakeChara*, std::int32_t>> hpTrails, spTrails;
  std::vector<FakeChara*> sightApplied;
  int defeatChecks = 0;
  std::vector<int> scrollApplied;
  std::vector<std::pair<std::int32_t, std::int32_t>> randCalls;
  // One counter serves all ranges, so a draw's result depends on every draw before it.
  std::int32_t randStep = 0;  // each draw gives lo + the number of earlier draws, within the range

  // The slot must be 0 to 3. An empty one is returned as null before AsChara, which needs a real
  // object to refer to.
  cChara* Target(cChara* c, int slot) override {
    FakeChara* t = Fake(c).targets[slot];
    return t ? AsChara(*t) : nullptr;
  }
  cChara* Protagonist() override { return protagonist ? AsChara(*protagonist) : nullptr; }
  std::vector<std::int32_t>& CharaVars(cChara* c) override { return Fake(c).vars; }
  std::int32_t& Hp(cChara* c) override { return Fake(c).hp; }
  std::int32_t& Sp(cChara* c) override { return Fake(c).sp; }
  std::int32_t& MaxHp(cChara* c) override { return Fake(c).maxHp; }
  std::int32_t& MaxSp(cChara* c) override { return Fake(c).maxSp; }
  std::int8_t& CharaId(cChara* c) override { return Fake(c).cid; }
  std::int8_t& Layer(cChara* c) override { return Fake(c).layer; }
  std::int16_t& Mark(cChara* c) override { return Fake(c).mark; }
  std::int8_t& Sight(cChara* c) override { return Fake(c).sight; }
  std::int32_t& Power(cChara* c) override { return Fake(c).power; }
  std::int8_t& Impact(cChara* c) override { return Fake(c).impact; }
  std::int32_t& Defence(cChara* c) override { return Fake(c).defence; }
  std::int8_t& ImpactResist(cChara* c) override { return Fake(c).impactResist; }
  std::int16_t& StopEase(cChara* c) override { return Fake(c).stopEase; }
  std::int32_t& DefeatScore(cChara* c) override { return Fake(c).defeatScore; }
  // Returned by value, unlike the statuses above, so code can read it but only the test can set
  // it.
  std::int32_t Control(cChara* c) override { return Fake(c).control; }

  std::int32_t& TimeLeft() override { return timeLeft; }
  std::vector<std::int32_t>& StageVars() override { return stageVars; }
  std::int32_t& AutoScrollSpeed(int axis) override { return scroll[axis]; }
  std::vector<std::int32_t>& CommonVars() override { return commonVars; }
  std::int32_t& Score() override { return score; }
  std::int32_t& Lives() override { return lives; }
  bool LegacyReduce() override { return legacy; }
  bool InfiniteLifeReadsZero() override { return lifeReadsZero; }

  void StartHpTrail(cChara* c, std::int32_t delta) override { hpTrails.emplace_back(&Fake(c), delta); }
  void StartSpTrail(cChara* c, std::int32_t delta) override { spTrails.emplace_back(&Fake(c), delta); }
  void ApplySight(cChara* c) override { sightApplied.push_back(&Fake(c)); }
  void SetDefeatCheck() override { ++defeatChecks; }
  // Only the axis is kept; the speed itself stays in scroll, where a later write replaces it.
  void ApplyScrollSpeed(int axis) override { scrollApplied.push_back(axis); }
  // Needs lo <= hi, since hi = lo - 1 would make the span 0 and divide by it. The fifth draw,
  // asked for 5 to 7, has span 3 and gives 5 + 4 % 3 = 6.
  std::int32_t RandRange(std::int32_t lo, std::int32_t hi) override {
    randCalls.emplace_back(lo, hi);
    // Widened first, because the full 32-bit range has 2^32 values and would overflow an int32.
    std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    return static_cast<std::int32_t>(lo + (randStep++ % span));
  }
  // The text is copied into a string, so the caller's buffer may go away afterwards.
  void ErrorBox(const char* text) override { errors.emplace_back(text); }
  void DebugBox(const char* text) override { debugs.emplace_back(text); }
};

// The game behind the code of "コードの実行": the characters' fields and the play scene's values that
// the language reads and writes, and what an assignment sets going.
#pragma once
#include <cstdint>
#include <vector>

#include "stage/code_host.h"

// Most values are handed out as references, so the language reads and writes the game's own fields
// in place. Such a write triggers nothing by itself, which is why the trail, sight, defeat and
// scroll effects have calls of their own.
class cPlayCodeHost : public cCodeHost {
 public:
  cChara* Target(cChara* chara, int slot) override;
  cChara* Protagonist() override;
  std::vector<std::int32_t>& CharaVars(cChara* chara) override;
  std::int32_t& Hp(cChara* chara) override;
  std::int32_t& Sp(cChara* chara) override;
  std::int32_t& MaxHp(cChara* chara) override;
  std::int32_t& MaxSp(cChara* chara) override;
  // A store through this reference must fit eight bits: 300 would be kept as 44.
  std::int8_t& CharaId(cChara* chara) override;
  std::int8_t& Layer(cChara* chara) override;
  std::int16_t& Mark(cChara* chara) override;
  std::int8_t& Sight(cChara* chara) override;
  std::int32_t& Power(cChara* chara) override;
  std::int8_t& Impact(cChara* chara) override;
  std::int32_t& Defence(cChara* chara) override;
  std::int8_t& ImpactResist(cChara* chara) override;
  std::int16_t& StopEase(cChara* chara) override;
  std::int32_t& DefeatScore(cChara* chara) override;
  // Returned by value, unlike the fields above, so the language can read it but not assign to it.
  std::int32_t Control(cChara* chara) override;
  std::int32_t& TimeLeft() override;
  std::vector<std::int32_t>& StageVars() override;
  std::int32_t& AutoScrollSpeed(int axis) override;
  void StartHpTrail(cChara* chara, std::int32_t delta) override;
  void StartSpTrail(cChara* chara, std::int32_t delta) override;
  void ApplySight(cChara* chara) override;
  void SetDefeatCheck() override;
  void ApplyScrollSpeed(int axis) override;
  std::int32_t RandRange(std::int32_t lo, std::int32_t hi) override;
};

// What the code of the "コードの実行" command reads and writes in the game, and how it shows its
// errors. The language keeps no game state of its own: every value it names is a field that the
// host hands out by reference, so a token can remember where its value came from and an
// assignment writes straight into the game.
#pragma once
#include <cstdint>
#include <vector>

// The game's character. The language never looks inside one; it only passes it back to the host.
class cChara;

class cCodeHost {
 public:
  virtual ~cCodeHost() = default;

  // Objects a prefix names: target slot 0..3 of a character (null when the slot is empty) and the
  // protagonist (element 0 of the protagonist list).
  virtual cChara* Target(cChara* chara, int slot) = 0;
  virtual cChara* Protagonist() = 0;

  // A character's statuses, as stored: its variables (9 elements, 1..8 named "v1".."v8"), HP and SP,
  // and the statuses of its live definition.
  virtual std::vector<std::int32_t>& CharaVars(cChara* chara) = 0;
  virtual std::int32_t& Hp(cChara* chara) = 0;
  virtual std::int32_t& Sp(cChara* chara) = 0;
  virtual std::int32_t& MaxHp(cChara* chara) = 0;
  virtual std::int32_t& MaxSp(cChara* chara) = 0;
  virtual std::int8_t& CharaId(cChara* chara) = 0;
  virtual std::int8_t& Layer(cChara* chara) = 0;  // drawing layer "z"
  virtual std::int16_t& Mark(cChara* chara) = 0;
  virtual std::int8_t& Sight(cChara* chara) = 0;  // in 16-pixel units
  virtual std::int32_t& Power(cChara* chara) = 0;
  virtual std::int8_t& Impact(cChara* chara) = 0;
  virtual std::int32_t& Defence(cChara* chara) = 0;
  virtual std::int8_t& ImpactResist(cChara* chara) = 0;
  virtual std::int16_t& StopEase(cChara* chara) = 0;
  virtual std::int32_t& DefeatScore(cChara* chara) = 0;
  // Who controls the character: 0 a player, 1 the computer.
  virtual std::int32_t Control(cChara* chara) = 0;

  // Stage-wide values: the play scene's remaining time and stage variables, the stage's automatic
  // scroll speed of an axis (0 horizontal, 1 vertical; tenths of a pixel per frame).
  virtual std::int32_t& TimeLeft() = 0;
  virtual std::vector<std::int32_t>& StageVars() = 0;
  virtual std::int32_t& AutoScrollSpeed(int axis) = 0;

  // The progress record's common variables, score and lives; by default the live save record.
  virtual std::vector<std::int32_t>& CommonVars();
  virtual std::int32_t& Score();
  virtual std::int32_t& Lives();

  // The system data's switches that change how the code behaves; by default the loaded system data.
  virtual bool LegacyReduce();
  virtual bool InfiniteLifeReadsZero();

  // What an assignment sets going in the game.
  virtual void StartHpTrail(cChara* chara, std::int32_t delta) = 0;
  virtual void StartSpTrail(cChara* chara, std::int32_t delta) = 0;
  // The character's sight radius in pixels follows its sight, and the sight mask is rebuilt.
  virtual void ApplySight(cChara* chara) = 0;
  // Another character was left at 0 HP or less: the play frame is to check for defeats.
  virtual void SetDefeatCheck() = 0;
  // The play scene's scroll of the axis takes the stage's auto-scroll switch and speed again.
  virtual void ApplyScrollSpeed(int axis) = 0;

  // A random integer from lo to hi inclusive (lo <= hi), from the play's random sequence.
  virtual std::int32_t RandRange(std::int32_t lo, std::int32_t hi) = 0;

  // The error box captioned "エラー"; the debug box, shown only while the debug log is on.
  virtual void ErrorBox(const char* text);
  virtual void DebugBox(const char* text);
};

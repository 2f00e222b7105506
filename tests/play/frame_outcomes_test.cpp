// What a tick's events do to the rest of the play frame, on stages set up by SetStage (3 ticks a
// frame) and played as the game thread plays them: a cleared stage or a defeated protagonist ends
// the frame in the tick it happened; a character that is defeated or vanishes is removed or left to
// its defeat effect and the frame goes on, unless its death flows clear the stage; and each tick
// moves every character once, by its speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow_records.h"
#include "records/command.h"
#include "records/database.h"
#include "records/movement.h"
#include "stage/anime_player.h"
#include "stage/chara_def.h"
#include "support/effect_db_fixture.h"
#include "wait_fixture.h"

namespace frame_outcomes_test {

using namespace flowrec;

constexpr int kTrigDeath = 3;
constexpr int kCmdClearStage = 17;
constexpr int kProtagonistsForce = 1;  // a definition's default

class FrameOutcomes : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    for (cStageSub& r : LoadedStage.Ranges) r.Set(0, 0, 0, 0, 0, 0, 0, 0);
    LoadedStage.bTimeLimit = 0;
    SystemData.bCompat272 = 0;
    // The protagonist floats where it is placed, at cell (2, 10), with 1 HP.
    PlaceProtagonist(LoadedStage, 2, 10);
    DefFlying(LoadedStage.vecPlacedChara[0]) = 1;
    LoadedStage.vecPlacedChara[0].nMaxHp = 1;
  }
  void Play() {
    RunAsGameThread([this] { Frame(); });
  }
  void Start() {
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
    StandInWindow::sounds.clear();
  }
  // "ステータスの操作": the HP of the character itself (object 0) or of its first target (1) := 0.
  static cEdCmd HpToZero(int object = 0) {
    std::vector<std::int32_t> p(18, 0);
    p[3] = object;
    p[4] = 1;  // HP
    return Command(22, p);
  }
  // Flows that put the nearest character of `force` into the first target slot before the stage
  // starts and then take its HP to 0 in the first tick.
  static std::vector<cEdFlow> DefeatsTheNearestOf(int force) {
    return {Flow(kTrigStageStart, {SetTarget(0, 2, force)}), Flow(kTrigAlways, {HpToZero(1)})};
  }
  static int Count(const std::vector<int>& v, int value) {
    return static_cast<int>(std::count(v.begin(), v.end(), value));
  }
  // "直線移動" (2 left, 3 right, 6 up, 7 down) at `speed` tenths of a pixel a frame for a long time.
  static cEdCmd MoveFor(int dir, int speed) {
    cEdCmd c = Command(2, {}, 0, 30000);
    c.pMove = NewEdMove();
    c.pMove->nPosMode = 0;
    c.pMove->nDirection = static_cast<std::int8_t>(dir);
    c.pMove->nSpeedMode = 0;
    c.pMove->nSpeed = static_cast<std::int16_t>(speed);
    return c;
  }
  // A computer character of force 2 (HP 5), flying with the mode given (1 through blocks, 3 destroyed
  // by them), a block character when asked, with a defeat effect that lasts six frames and the flows
  // given, as its record reader reads it.
  static cEdChara Chara(int cx, int cy, int flying, bool block, std::vector<cEdFlow> flows) {
    cEdChara c = Flier(cx, cy, 2, 5, 1, std::move(flows));
    DefFlying(c) = static_cast<std::int8_t>(flying);
    DefBlockChara(c) = block ? 1 : 0;
    DefActiveRange(c) = 3;  // woken wherever it is
    DefDefeatFx(c) = 1;
    return c;
  }
  static cEdBlock Wall(int cx, int cy) {
    cEdBlock b;
    b.nImage = 1;
    b.nHitKind = 1;
    b.nCellX = static_cast<std::int16_t>(cx);
    b.nCellY = static_cast<std::int16_t>(cy);
    return b;
  }
  static cEdFlow ClearsTheStageWhenItDies() { return Flow(kTrigDeath, {Command(kCmdClearStage)}); }
  std::vector<int> Sounds() const { return StandInWindow::sounds; }

  struct PutBack {
    ~PutBack() { EffectDb::Restore(); }
  } putBack;
};

// The protagonist's play ends in the first tick: it meets an item whose command clears the stage,
// meets the body of an enemy that defeats it, or its HP is taken to 0 by its own flow or by a
// character's or a block character's flow (their targets set to the nearest character of its force
// before the stage starts). Each ends the frame in that tick; a cleared stage is tallied once, also
// when the goal item is carried by the floor the protagonist lands on.
TEST_F(FrameOutcomes, TheProtagonistsEndOfPlayEndsTheFrameInItsTick) {
  enum eHow { kGoalItem, kGoalFloor, kEnemyBody, kOwnFlow, kCharasFlow, kBlockCharasFlow };
  const struct {
    const char* what;
    eHow how;
  } rows[] = {{"a goal item", kGoalItem},          {"a floor carrying a goal item", kGoalFloor},
              {"an enemy's body", kEnemyBody},     {"its own flow", kOwnFlow},
              {"a character's flow", kCharasFlow}, {"a block character's flow", kBlockCharasFlow}};
  cEdItem goal;
  goal.nGraphic = 1;
  cEdCmd clear;
  clear.bItem = 1;
  clear.nKind = 2;  // "ステージクリア"
  clear.Params.assign(9, 0);
  goal.Cmds = {clear};
  const cEdChara hero = LoadedStage.vecPlacedChara[0];
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    LoadedStage.vecPlacedChara = {hero};
    LoadedStage.vecPlacedItem.clear();
    LoadedStage.vecPlacedBlock.clear();
    switch (r.how) {
      case kGoalItem:
        goal.nCellX = 2;
        goal.nCellY = 10;
        LoadedStage.vecPlacedItem = {goal};
        break;
      case kGoalFloor: {
        DefFlying(LoadedStage.vecPlacedChara[0]) = 0;  // stands on the floor below its cell
        LoadedStage.vecPaletteItem.resize(2);
        LoadedStage.vecPaletteItem[1] = goal;
        cEdBlock floor = Wall(2, 11);
        floor.nItemSrc = 2;  // the stage's palette
        floor.nItemIdx = 1;
        LoadedStage.vecPlacedBlock = {floor};
        break;
      }
      case kEnemyBody: {
        cEdChara enemy = Flier(2, 10, 3, 5, 1, {});
        enemy.nPower = 5;
        LoadedStage.vecPlacedChara.push_back(enemy);
        break;
      }
      case kOwnFlow: {
        cEdChara self = hero;
        self.Flows = {Flow(kTrigAlways, {HpToZero()})};
        LoadedStage.vecPlacedChara[0] = Reread(self);
        break;
      }
      case kCharasFlow:
      case kBlockCharasFlow:
        LoadedStage.vecPlacedChara.push_back(
            Chara(8, 10, 1, r.how == kBlockCharasFlow, DefeatsTheNearestOf(kProtagonistsForce)));
        break;
    }
    Start();
    Play();
    if (r.how == kGoalFloor) {
      // It falls onto the floor and takes its item in the first tick of the third frame.
      Play();
      ASSERT_EQ(scene->nState, kPlayPlaying);
      Play();
      EXPECT_EQ(scene->nStepTotal, 7);
    } else {
      EXPECT_EQ(scene->nStepTotal, 1);
    }
    if (r.how == kGoalItem || r.how == kGoalFloor) {
      EXPECT_EQ(scene->nState, kPlayClear);
      EXPECT_EQ(Count(Sounds(), 14), 1) << "tallied once";
    } else {
      EXPECT_EQ(scene->nState, kPlayPlaying);
      EXPECT_EQ(scene->Player().bDying, 1);
      EXPECT_EQ(Count(Sounds(), 8), 1);
      if (r.how == kEnemyBody) {
        EXPECT_EQ(Sounds(), (std::vector<int>{7, 8})) << "the hit, then the defeat";
      }
    }
  }
}

// A character defeated in the first tick (its own flow takes its HP to 0; destroyed by blocks, it
// stands in a wall; or the protagonist's flow takes its HP to 0): without the old behaviour's switch
// the one defeated by its flow goes at once, with it (and always, for the one defeated by the wall)
// it stays for its defeat effect with sound 9; the frame goes on to its third tick. A death flow
// that clears the stage takes the character away and ends the frame in that tick, the stage
// tallied once. Block characters, stepped first, alike.
TEST_F(FrameOutcomes, ADefeatedCharacterGoesOrStaysAndTheFrameGoesOnUnlessTheStageIsCleared) {
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
  enum eBy { kOwnFlow, kWall, kHerosFlow };
  struct {
    const char* what;
    eBy by;
    bool block, compat, clears;
    bool stays;
    int ticks;
  } rows[] = {
      {"its flow", kOwnFlow, false, false, false, false, 3},
      {"its flow, the old switch", kOwnFlow, false, true, false, true, 3},
      {"the wall", kWall, false, false, false, true, 3},
      {"its flow, clearing the stage", kOwnFlow, false, false, true, false, 1},
      {"its flow, the old switch, clearing the stage", kOwnFlow, false, true, true, false, 1},
      {"the wall, clearing the stage", kWall, false, false, true, false, 1},
      {"the protagonist's flow, clearing the stage", kHerosFlow, false, false, true, false, 1},
      {"a block character's flow", kOwnFlow, true, false, false, false, 3},
      {"a block character's flow, the old switch", kOwnFlow, true, true, false, true, 3},
      {"a block character's flow, clearing the stage", kOwnFlow, true, false, true, false, 1},
      {"a block character in a wall, clearing the stage", kWall, true, false, true, false, 1},
  };
  const cEdChara hero = LoadedStage.vecPlacedChara[0];
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    SystemData.bCompat272 = r.compat ? 1 : 0;
    LoadedStage.vecPlacedChara = {hero};
    LoadedStage.vecPlacedBlock.clear();
    std::vector<cEdFlow> flows;
    if (r.by == kOwnFlow) flows.push_back(Flow(kTrigAlways, {HpToZero()}));
    if (r.clears) flows.push_back(ClearsTheStageWhenItDies());
    if (r.by == kHerosFlow) {
      cEdChara h = hero;
      h.Flows = DefeatsTheNearestOf(2);
      LoadedStage.vecPlacedChara[0] = Reread(h);
    }
    LoadedStage.vecPlacedChara.push_back(Chara(8, 10, r.by == kWall ? 3 : 1, r.block, flows));
    if (r.by == kWall) LoadedStage.vecPlacedBlock = {Wall(8, 10)};
    Start();
    ASSERT_EQ(scene->lstChara.size(), 1u);
    Play();
    EXPECT_EQ(scene->nStepTotal, r.ticks);
    EXPECT_EQ(scene->nState, r.clears ? kPlayClear : kPlayPlaying);
    if (r.clears) {
      EXPECT_EQ(Count(Sounds(), 14), 1) << "tallied once";
    }
    ASSERT_EQ(scene->lstChara.size(), r.stays ? 1u : 0u);
    if (r.stays) {
      EXPECT_EQ(scene->lstChara.front().bDying, 1);
      EXPECT_EQ(Sounds(), std::vector<int>{9});
    }
  }
}

// Characters moved by "直線移動" at 3 pixels a frame: each tick moves a character and a block
// character once, so each frame by 3 pixels, unless it stands off screen where it is not woken. A flier destroyed by
// blocks (also as a block character, or five times its size meeting a wall of one cell at its middle), moving right or
// down into a wall, is defeated when it meets it and, while its defeat is shown, neither moves nor is defeated again. A
// flier moving left or up at the speed limit (20 pixels a tick) vanishes at the edge of the outer area, and the frames
// go on.
TEST_F(FrameOutcomes, EachTickMovesACharacterOnceByItsSpeed) {
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
  for (bool block : {false, true}) {
    for (bool woken : {true, false}) {
      SCOPED_TRACE(std::string(block ? "a block character" : "a character") + (woken ? "" : " not woken"));
      LoadedStage.vecPlacedChara.resize(1);
      cEdChara c = Chara(woken ? 8 : 30, 10, 1, block, {Flow(kTrigAlways, {MoveFor(3, 30)})});
      if (!woken) DefActiveRange(c) = 0;  // off screen, where it is not woken
      LoadedStage.vecPlacedChara.push_back(c);
      Start();
      const double x = scene->lstChara.front().dX;
      for (int i = 0; i < 5; ++i) Play();
      EXPECT_DOUBLE_EQ(scene->lstChara.front().dX, woken ? x + 5 * 3 : x);
    }
  }
  const struct {
    const char* what;
    int dir, scale;
    bool block;
    int wallX, wallY;
  } walls[] = {
      {"into a wall on its right", 3, 1, false, 10, 10},
      {"onto a floor below it", 7, 1, false, 8, 12},
      {"a block character, into a wall", 3, 1, true, 10, 10},
      {"five times its size, into a wall at its middle", 3, 5, false, 12, 8},
  };
  for (const auto& w : walls) {
    SCOPED_TRACE(w.what);
    LoadedStage.vecPlacedChara.resize(1);
    cEdChara c = Chara(8, 10, 3, w.block, {Flow(kTrigAlways, {MoveFor(w.dir, 30)})});
    DefScale(c) = static_cast<std::int8_t>(w.scale);
    LoadedStage.vecPlacedChara.push_back(c);
    LoadedStage.vecPlacedBlock = {Wall(w.wallX, w.wallY)};
    Start();
    for (int i = 0; i < 30 && !scene->lstChara.front().bDying; ++i) Play();
    ASSERT_EQ(scene->lstChara.front().bDying, 1);
    const double x = scene->lstChara.front().dX, y = scene->lstChara.front().dY;
    for (int i = 0; i < 4; ++i) Play();
    ASSERT_EQ(scene->lstChara.size(), 1u) << "its effect is still shown";
    EXPECT_EQ(scene->lstChara.front().dX, x);
    EXPECT_EQ(scene->lstChara.front().dY, y);
    EXPECT_EQ(Sounds(), std::vector<int>{9});
    LoadedStage.vecPlacedBlock.clear();
  }
  for (int dir : {2, 6}) {
    SCOPED_TRACE(dir == 2 ? "to the left edge" : "to the top edge");
    LoadedStage.vecPlacedChara.resize(1);
    LoadedStage.vecPlacedChara.push_back(Chara(0, 0, 1, false, {Flow(kTrigAlways, {MoveFor(dir, 600)})}));
    Start();
    int frames = 0;
    while (!scene->lstChara.empty() && frames < 60) {
      const double before = dir == 2 ? scene->lstChara.front().dX : scene->lstChara.front().dY;
      Play();
      ++frames;
      if (!scene->lstChara.empty()) {
        const double after = dir == 2 ? scene->lstChara.front().dX : scene->lstChara.front().dY;
        ASSERT_LT(after, before) << "moving on";
      }
    }
    EXPECT_TRUE(scene->lstChara.empty()) << "vanished";
    EXPECT_EQ(scene->nStepTotal, 3 * frames) << "every frame ran its three ticks";
    EXPECT_TRUE(Sounds().empty());
  }
}

// A stage drawn in one layer and one drawn in eight, its objects in draw layer 2: an item, a shot
// flying slowly right from its shooter and a character destroyed by the wall it stands in. Each is
// drawn once a frame either way: after four frames the item and the shot have stepped their
// animations four times, as their animation tables stepped four times do, and the character's
// defeat effect (six frames) is shown to its end in the seventh frame. (Four frames, as the item's
// animation of 30 steps and the shot's of 16 would not tell five steps from 35.)
TEST_F(FrameOutcomes, EachObjectIsDrawnOnceAFrameInItsDrawLayer) {
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
  constexpr int kLayer = 2;
  cAnimePlayer itemPeer, shotPeer;
  itemPeer.Load(ItemAnimeTable);
  itemPeer.Set(0, 1);
  shotPeer.Load(ShotAnimeTable);
  shotPeer.Set(1, 1);
  for (int i = 0; i < 4; ++i) {
    itemPeer.Step();
    shotPeer.Step();
  }
  for (int eight : {0, 1}) {
    SCOPED_TRACE(eight ? "eight layers" : "one layer");
    LoadedStage.bDrawLayers = eight;
    LoadedStage.vecPlacedChara.resize(1);
    LoadedStage.vecPlacedChara[0].nZ = kLayer;
    cEdChara doomed = Chara(8, 10, 3, false, {});
    doomed.nZ = kLayer;
    LoadedStage.vecPlacedChara.push_back(doomed);
    LoadedStage.vecPlacedBlock = {Wall(8, 10)};
    cEdCmd shot = Shoot(3, 10);
    shot.pShot->bInheritForce = 1;
    shot.pShot->nZ = kLayer;
    LoadedStage.vecPlacedChara.push_back(Chara(4, 6, 1, false, {Flow(kTrigAlways, {shot, Command(1, {}, 0, 30000)})}));
    cEdItem item;
    item.nGraphic = 1;
    item.byC = kLayer;
    item.nCellX = 6;
    item.nCellY = 12;
    LoadedStage.vecPlacedItem = {item};
    Start();
    for (int i = 0; i < 4; ++i) Play();
    ASSERT_EQ(scene->lstItem.size(), 1u);
    ASSERT_EQ(scene->lstShot.size(), 1u);
    EXPECT_EQ(scene->lstItem.front().anime.nFrame, itemPeer.nFrame);
    EXPECT_EQ(scene->lstItem.front().anime.nTimer, itemPeer.nTimer);
    EXPECT_EQ(scene->lstShot.front().anime.nFrame, shotPeer.nFrame);
    EXPECT_EQ(scene->lstShot.front().anime.nTimer, shotPeer.nTimer);
    Play();
    Play();
    EXPECT_EQ(scene->lstChara.size(), 2u) << "the defeat is still shown in the sixth frame";
    Play();
    EXPECT_EQ(scene->lstChara.size(), 1u) << "and ended in the seventh";
  }
}

// An effect started by the protagonist's flow ("エフェクトの実行" of an effect of two frames of a tenth
// of a second each, at the screen's centre) steps its frame table once in every frame it is drawn:
// the table's end comes with the twelfth step (the timer reaching the second frame's six steps), so
// the effect is drawn in eleven frames and goes in the twelfth.
TEST_F(FrameOutcomes, AnEffectStaysForItsFramesAndThenGoes) {
  Database.m_Effect.resize(1);
  const int effect = EffectDb::AddEffect(32, 32, {{0, 1}, {1, 1}});
  cEdChara hero = LoadedStage.vecPlacedChara[0];
  hero.Flows = {Flow(kTrigAlways, {Command(29, {effect, 0, 0, 0, 0, 0, 100, 0}), Command(1, {}, 0, 30000)})};
  LoadedStage.vecPlacedChara[0] = Reread(hero);
  Start();
  scene->LoadEffectBitmaps();
  int shown = 0;
  for (int frame = 1; frame <= 20; ++frame) {
    Play();
    if (!scene->lstEffect.empty()) ++shown;
    if (frame == 11) {
      EXPECT_EQ(scene->lstEffect.size(), 1u) << "after its eleventh frame";
    }
  }
  EXPECT_EQ(shown, 11);
  EXPECT_TRUE(scene->lstEffect.empty());
}

// A summoning command (of items or characters) of one object of palette entry 1, straight right,
// with a life of its own of a tenth of a second.
cEdCmd SummonForATenth(int kind) {
  cEdCmd summon = Command(kind, {}, 1);
  summon.pShot = NewEdShot();
  cEdShot& s = *summon.pShot;
  s.nCount = 1;
  s.nShotKind = 0;
  s.nDirection = 3;
  s.by41 = 1;  // a life of its own
  s.nTime = 1;
  s.nSummonPalette = 1;
  s.nSummonIndex = 1;
  return summon;
}

// An item summoned with a life of a tenth of a second, on a stage of one tick a frame (hit level
// 1): six ticks. Summoned in the first frame, it counts its life down in each later tick and goes
// when the count falls below 0: it is there after the seventh frame and gone after the eighth.
TEST_F(FrameOutcomes, ASummonedItemLivesItsTimeAndOneTickMore) {
  LoadedStage.SetHitLevel(1);
  cEdItem item;
  item.nGraphic = 1;
  LoadedStage.vecPaletteItem.resize(2);
  LoadedStage.vecPaletteItem[1] = item;
  const cEdCmd summon = SummonForATenth(kCmdSummonItem);
  LoadedStage.vecPlacedChara.push_back(Chara(8, 10, 1, false, {Flow(kTrigAlways, {summon, Command(1, {}, 0, 30000)})}));
  Start();
  Play();
  ASSERT_EQ(scene->lstItem.size(), 1u) << "summoned";
  for (int frame = 2; frame <= 7; ++frame) Play();
  EXPECT_EQ(scene->lstItem.size(), 1u) << "after the seventh frame";
  Play();
  EXPECT_TRUE(scene->lstItem.empty()) << "after the eighth";
}

// A character summoned in the first frame with a life of a tenth of a second, on a stage of one tick
// a frame (hit level 11, where a character may move up to 60 pixels a tick): six ticks, counted in
// frames 2 to 7. It flies right at 7.5 pixels a frame and is destroyed by the wall it meets in frame
// 7, the last frame of its life. While its defeat is shown its life no longer counts, so it is not
// taken away in frame 8 but shows its defeat effect (six frames) to its end, in frame 13.
TEST_F(FrameOutcomes, ASummonedCharacterDefeatedAsItsLifeEndsShowsItsDefeatToTheEnd) {
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
  LoadedStage.SetHitLevel(11);
  LoadedStage.vecPaletteChara.resize(2);
  LoadedStage.vecPaletteChara[1] = Chara(0, 0, 3, false, {Flow(kTrigAlways, {MoveFor(3, 75)})});
  const cEdCmd summon = SummonForATenth(kCmdSummonChara);
  LoadedStage.vecPlacedChara.push_back(Chara(8, 10, 1, false, {Flow(kTrigAlways, {summon, Command(1, {}, 0, 30000)})}));
  LoadedStage.vecPlacedBlock = {Wall(11, 10)};
  Start();
  Play();
  ASSERT_EQ(scene->lstChara.size(), 2u) << "summoned";
  const cStageChara& summoned = scene->lstChara.back();
  EXPECT_EQ(summoned.nLifeSteps, 6);
  for (int frame = 2; frame <= 6; ++frame) Play();
  ASSERT_EQ(summoned.bDying, 0) << "alive through frame 6";
  Play();
  ASSERT_EQ(summoned.bDying, 1) << "destroyed by the wall in frame 7";
  EXPECT_EQ(summoned.nLifeSteps, 0) << "its six ticks counted";
  for (int frame = 8; frame <= 12; ++frame) {
    Play();
    ASSERT_EQ(scene->lstChara.size(), 2u) << "its defeat is still shown in frame " << frame;
    EXPECT_EQ(summoned.nLifeSteps, 0) << "not counted while dying, frame " << frame;
  }
  Play();
  EXPECT_EQ(scene->lstChara.size(), 1u) << "its defeat effect ended in frame 13";
  EXPECT_EQ(Count(Sounds(), 9), 1) << "defeated once";
}

// A walking character's jump command plays its sound, entry 3 of the sound database (slot 3 + 16),
// as the jump starts, unless its on-screen switch is set and the character is off the screen.
TEST_F(FrameOutcomes, AJumpsSoundFollowsItsOnScreenSwitch) {
  // The reader drops a sound number past the end of the sound database, so the database has entry 3.
  const std::vector<cDbSound> savedSounds = Database.m_Sound;
  struct PutSoundsBack {
    const std::vector<cDbSound>& saved;
    ~PutSoundsBack() { Database.m_Sound = saved; }
  } putSoundsBack{savedSounds};
  Database.m_Sound.resize(4);
  const struct {
    const char* what;
    int cx, onScreenOnly;
    bool heard;
  } cases[] = {
      {"on the screen, with the switch", 8, 1, true},
      {"off the screen, with the switch", 30, 1, false},
      {"off the screen, without it", 30, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cEdCmd jump = Command(10, {0, 0, 8, 0, 0});
    jump.nSound = 3;
    jump.bSoundFilter = static_cast<std::int8_t>(c.onScreenOnly);
    cEdChara walker = Placed(c.cx, 9);
    DefActiveRange(walker) = 3;
    walker.Flows = {Flow(kTrigAlways, {jump})};
    LoadedStage.vecPlacedChara.resize(1);
    LoadedStage.vecPlacedChara.push_back(Reread(walker));
    ASSERT_EQ(LoadedStage.vecPlacedChara.back().Flows[0].Cmds[0].nSound, 3) << "the sound number was read";
    LoadedStage.vecPlacedBlock = {Wall(c.cx, 10)};
    Start();
    ASSERT_EQ(scene->lstChara.size(), 1u);
    for (int i = 0; i < 6 && scene->lstChara.front().bJumping == 0; ++i) Play();
    ASSERT_EQ(scene->lstChara.front().bJumping, 1) << "the walker jumped";
    EXPECT_EQ(scene->lstChara.front().bOnScreen, c.cx == 8 ? 1 : 0) << "where the walker stands";
    EXPECT_EQ(Count(Sounds(), 3 + 16), c.heard ? 1 : 0) << "requests of the jump's sound";
  }
}

}  // namespace frame_outcomes_test

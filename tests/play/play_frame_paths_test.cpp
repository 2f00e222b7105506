// Paths of the play frame driven through whole frames of a stage set up by SetStage (3 ticks a
// frame unless a test says otherwise): objects that leave their allowed areas are taken on the first
// tick only, each kind by its own area, a shot in the tick its edge reaches the area's limit or the
// edge of the outer area, but nothing while the protagonist is dying and no character whose defeat
// is being shown; the time running out defeats the protagonist; the end of a replay's input starts the
// stage again; and a protagonist caught in blocks dies with the debug line that names the catch,
// unless its crush grace spares it. Frames run as the game thread runs them, so the sounds they ask
// for reach the stand-in main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flow_records.h"
#include "play/replay_requests.h"
#include "records/database.h"
#include "records/replay_record.h"
#include "platform/virtual_keys.h"
#include "records/shot.h"
#include "shell/log.h"
#include "stage/chara_def.h"
#include "stage/shot_object.h"
#include "support/effect_db_fixture.h"
#include "wait_fixture.h"

namespace play_frame_paths_test {

class PlayFramePaths : public WaitFixture {
 protected:
  void SetUp() override {
    WaitFixture::SetUp();
    LogSetFile(1, "EC_Game.txt");
    for (cStageSub& r : LoadedStage.Ranges) r.Set(0, 0, 0, 0, 0, 0, 0, 0);
    LoadedStage.bTimeLimit = 0;
  }
  void TearDown() override {
    LogSetFile(0, "EC_Game.txt");
    ReplayCurrent.Reset();
    ReplayPrevious.Reset();
    WaitFixture::TearDown();
  }
  void Play(std::uint16_t buttons = 0) {
    RunAsGameThread([this, buttons] { Frame(buttons); });
  }
  // The stage set up again with what the test placed, the scene in play.
  void SetUpStage() {
    scene->SetStage(0, 1);
    scene->nState = kPlayPlaying;
  }
  // A character at cell 24 (x 1088), a block character at 28 (1216) and an item at 27 (1184): with
  // the scroll at 320 each stands beyond its own area's limit (1024, 1152 and 1088 with the margins
  // 2, 6 and 4). The stage is set up with them.
  void SetUpStageWithOneOfEachKindOutside() {
    LoadedStage.vecPlacedChara.push_back(StillChara(24, 10));
    cEdChara block = StillChara(28, 10);
    DefBlockChara(block) = 1;
    LoadedStage.vecPlacedChara.push_back(block);
    cEdItem item;
    item.nCellX = 27;
    item.nCellY = 10;
    LoadedStage.vecPlacedItem = {item};
    SetUpStage();
    ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
    ASSERT_EQ(scene->lstChara.size(), 2u);
    ASSERT_EQ(scene->lstItem.size(), 1u);
  }
  std::string DebugLog() const { return dir->Read("EC_Game.txt"); }
  // A computer character that flies (so it stays where it was placed) at an authored cell.
  static cEdChara StillChara(int cx, int cy) {
    cEdChara c = Placed(cx, cy);
    DefFlying(c) = 1;
    return c;
  }
  // A 16 x 16 shot of force 0 at (x, y) moving right by `speed` pixels a tick, through blocks,
  // with neither a range nor a time of its own.
  cShot& AddShot(int control, double x, double y, double speed) {
    scene->lstShot.emplace_back();
    cShot& s = scene->lstShot.back();
    s.bShot = 1;
    s.nControl = control;
    s.nForce = 0;
    s.shot.by38 = 0;  // no range
    s.shot.by41 = 0;  // no time
    s.shot.by44 = 1;  // passes through blocks
    s.shot.nGuidance = 0;
    s.bFloat = 1;
    s.bScrollLock = 0;
    s.dOwnVx = speed;
    s.nHitW = s.nHitH = 16;
    s.dX = x;
    s.dY = y;
    s.dRight = x + 15;
    s.dBottom = y + 15;
    scene->vecShotForceList[0].push_back(&s);
    return s;
  }
  std::vector<double> ShotPlaces() const {
    std::vector<double> xs;
    for (const cShot& s : scene->lstShot) xs.push_back(s.dX);
    return xs;
  }
  std::vector<int> CharaCells() const {
    std::vector<int> cells;
    for (const cStageChara& c : scene->lstChara) cells.push_back(c.charDef.nCellX);
    return cells;
  }
  std::vector<int> ItemCells() const {
    std::vector<int> cells;
    for (const cItem& i : scene->lstItem) cells.push_back(static_cast<int>(i.dX) / 32 - 10);
    return cells;
  }
  // The block-map cell of an authored cell (the map is 60 cells wide in rows of 64).
  cBlockCell& MapCell(int cx, int cy) {
    return scene->vecBlockCell.at(static_cast<std::size_t>(((cy + 10) << 6) + cx + 10));
  }
  static cEdBlock Solid() {
    cEdBlock b;
    b.nImage = 1;
    b.nHitKind = 1;
    return b;
  }
  // A stage of one tick a frame (hit level 1): the protagonist floating at cell (2, 10) and, near
  // the four edges of the view, four computer characters whose first frame fires one shot at
  // `speed` outwards (left, right, up, down) and then waits for good. Each shot's box is recorded
  // after every frame until it is gone, and the view's place after the first and the last frame.
  struct cShotBox {
    double left, top, right, bottom;
  };
  std::map<int, std::vector<cShotBox>> FireFourWays(int speed, int frames) {
    LoadedStage.SetHitLevel(1);
    PlaceProtagonist(LoadedStage, 2, 10);
    DefFlying(LoadedStage.vecPlacedChara[0]) = 1;
    const struct { int cx, cy, dir; } shooters[] = {{1, 8, 2}, {18, 8, 3}, {10, 4, 6}, {10, 17, 7}};
    for (const auto& s : shooters) {
      cEdCmd shot = flowrec::Shoot(s.dir, speed);
      shot.pShot->bInheritForce = 1;  // of the shooters' force: they never meet each other's shots
      LoadedStage.vecPlacedChara.push_back(flowrec::Flier(
          s.cx, s.cy, 2, 5, 1, {flowrec::Flow(flowrec::kTrigAlways, {shot, flowrec::Command(1, {}, 0, 30000)})}));
    }
    SetUpStage();
    std::map<int, std::vector<cShotBox>> seen;
    for (int f = 0; f < frames; ++f) {
      Play();
      if (f == 0) firstView = {scene->ScrollX.dPos, scene->ScrollY.dPos};
      for (const cShot& s : scene->lstShot) seen[s.nId].push_back({s.dX, s.dY, s.dRight, s.dBottom});
    }
    EXPECT_EQ(firstView, std::make_pair(scene->ScrollX.dPos, scene->ScrollY.dPos)) << "the view stood still";
    return seen;
  }
  std::pair<double, double> firstView;
  // A block of the stage file at an authored cell.
  static cEdBlock PlacedBlock(int cx, int cy, int hitKind) {
    cEdBlock b = Solid();
    b.nHitKind = static_cast<std::int8_t>(hitKind);
    b.nCellX = static_cast<std::int16_t>(cx);
    b.nCellY = static_cast<std::int16_t>(cy);
    return b;
  }
};

// The view stands at x 320 (the stage's left edge). Out to the right of the view by the area's
// margin: characters (area 0, 2 cells) from x 320 + 64 + 640 = 1024, block characters (area 1,
// 6 cells) from 1152, items (area 2, 4 cells) from 1088. An authored cell cx starts at
// (cx + 10) x 32.
TEST_F(PlayFramePaths, OnTheFirstTickEachKindLeavesByItsOwnArea) {
  struct {
    bool switches;
    std::vector<int> charas, items;
  } cases[] = {
      {true, {20, 24, 26}, {23}},
      {false, {20, 24, 24, 28, 26}, {23, 27}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches ? "areas switched on" : "no area switched on");
    for (cStageSub& r : LoadedStage.Ranges) r.Set(0, 0, 0, 0, 0, 0, 0, 0);
    if (c.switches) {
      LoadedStage.Ranges[0].Set(0, 1, 0, 0, 0, 2, 0, 0);
      LoadedStage.Ranges[1].Set(0, 1, 0, 0, 0, 6, 0, 0);
      LoadedStage.Ranges[2].Set(0, 1, 0, 0, 0, 4, 0, 0);
    }
    PlaceProtagonist(LoadedStage, 2, 10);
    LoadedStage.vecPlacedChara.push_back(StillChara(20, 10));  // 960: inside
    LoadedStage.vecPlacedChara.push_back(StillChara(24, 10));  // 1088: out
    cEdChara block = StillChara(24, 10);                       // 1088: inside area 1
    DefBlockChara(block) = 1;
    LoadedStage.vecPlacedChara.push_back(block);
    block.nCellX = 28;  // 1216: out of area 1
    LoadedStage.vecPlacedChara.push_back(block);
    cEdChara idle = StillChara(26, 10);  // out, but its conditions fail: not active
    cEdCond never;
    never.nKind = 0;
    idle.Conds = {never};
    LoadedStage.vecPlacedChara.push_back(idle);
    cEdItem near, far;
    near.nCellX = 23;  // 1056: inside area 2 (though outside area 0)
    near.nCellY = 10;
    far.nCellX = 27;  // 1184: out
    far.nCellY = 10;
    LoadedStage.vecPlacedItem = {near, far};
    SetUpStage();
    ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
    ASSERT_EQ(scene->lstChara.size(), 5u);
    ASSERT_EQ(scene->lstItem.size(), 2u);
    Play();
    EXPECT_EQ(CharaCells(), c.charas) << "in placement order: 20, 24, block 24, block 28, inactive 26";
    EXPECT_EQ(ItemCells(), c.items);
  }
}

// One area switched on at a time, the other two off: a character (x 1088), a block character
// (1216) and an item (1184), each beyond every area's limit (1024, 1152 and 1088, as above), and only
// the kind whose own area is on is taken in the first frame.
TEST_F(PlayFramePaths, EachKindIsCulledByItsOwnAreasSwitchAlone) {
  const struct {
    int area;
    std::vector<int> charas, items;
  } cases[] = {
      {0, {28}, {27}},    // characters only
      {1, {24}, {27}},    // block characters only
      {2, {24, 28}, {}},  // items only
  };
  const int margins[3] = {2, 6, 4};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " alone");
    for (cStageSub& r : LoadedStage.Ranges) r.Set(0, 0, 0, 0, 0, 0, 0, 0);
    LoadedStage.Ranges[c.area].Set(0, 1, 0, 0, 0, margins[c.area], 0, 0);
    PlaceProtagonist(LoadedStage, 2, 10);
    SetUpStageWithOneOfEachKindOutside();
    if (HasFatalFailure()) return;
    Play();
    EXPECT_EQ(CharaCells(), c.charas);
    EXPECT_EQ(ItemCells(), c.items);
  }
}

// A computer character off screen (x 1088, woken there) draws a sword that lasts a second in front
// of it; the area of the other side's shots ends at the view's right edge (x 960), which the sword
// stands beyond. The area is for shots only: the sword stays for its second and then ends by itself.
// A shot fired there by the same character goes in the first frame.
TEST_F(PlayFramePaths, ASwordIsNotTakenByTheAreaOfShots) {
  const std::vector<cDbSwordType> savedSwords = Database.m_SwordType;
  struct PutBack {
    const std::vector<cDbSwordType>& swords;
    ~PutBack() { Database.m_SwordType = swords; }
  } putBack{savedSwords};
  cDbSwordType type;
  type.Parts.assign(1, cDbSwordPart());
  const std::int32_t front[10] = {0, 0, 0, 0, 0, 0, 0, 24, 12, 10};  // in front, 24 x 12, a second
  std::copy(front, front + 10, type.Parts[0].anValue);
  Database.m_SwordType.assign(2, cDbSwordType());
  Database.m_SwordType[1] = type;

  for (bool sword : {true, false}) {
    SCOPED_TRACE(sword ? "a sword" : "a shot");
    LoadedStage.Ranges[4].Set(0, 1, 0, 0, 0, 0, 0, 0);
    PlaceProtagonist(LoadedStage, 2, 10);
    DefFlying(LoadedStage.vecPlacedChara[0]) = 1;  // it stays where it is, alive, for the sword's second
    cEdCmd attack = flowrec::Shoot(3, 0);
    if (sword) {
      attack.nKind = 12;
      attack.pShot->nGuidance = 1;  // the sword type
    }
    cEdChara c = flowrec::Flier(24, 10, 2, 5, 1,
                                {flowrec::Flow(flowrec::kTrigAlways, {attack, flowrec::Command(1, {}, 0, 30000)})});
    DefActiveRange(c) = 3;  // woken off screen too
    LoadedStage.vecPlacedChara.push_back(c);
    SetUpStage();
    ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
    Play();
    if (!sword) {
      EXPECT_TRUE(scene->lstShot.empty()) << "the shot left its area";
      continue;
    }
    ASSERT_EQ(scene->lstShot.size(), 1u);
    const cShot& s = scene->lstShot.front();
    EXPECT_EQ(s.bShot, 0);
    EXPECT_GE(s.dX, 960) << "beyond the area's limit";
    EXPECT_EQ(s.bOnScreen, 0);
    int frames = 1;
    while (!scene->lstShot.empty() && frames < 120) {
      Play();
      ++frames;
    }
    EXPECT_EQ(scene->Player().bDying, 0);
    // Its frame lasts while its tick count does not exceed 10 x 6 x 3 = 180: it ends in tick 181,
    // the first of frame 61.
    EXPECT_EQ(frames, 61);
  }
}

// A character, a block character and an item outside their areas (as in the test above), and a
// protagonist standing in a cell that kills it: it dies in the first tick of the first frame, which
// ends that frame before anything is culled, and while its death is shown nothing is culled. The
// same stage with a harmless cell there culls all three in the first frame.
TEST_F(PlayFramePaths, NothingIsCulledWhileTheProtagonistIsDying) {
  for (bool fatal : {false, true}) {
    SCOPED_TRACE(fatal ? "the protagonist dies at once" : "the protagonist lives");
    LoadedStage.Ranges[0].Set(0, 1, 0, 0, 0, 2, 0, 0);
    LoadedStage.Ranges[1].Set(0, 1, 0, 0, 0, 6, 0, 0);
    LoadedStage.Ranges[2].Set(0, 1, 0, 0, 0, 4, 0, 0);
    PlaceProtagonist(LoadedStage, 2, 10);
    LoadedStage.vecPlacedBlock = {PlacedBlock(2, 10, fatal ? 2 : 0)};
    SetUpStageWithOneOfEachKindOutside();
    if (HasFatalFailure()) return;
    Play();
    if (!fatal) {
      EXPECT_TRUE(scene->lstChara.empty());
      EXPECT_TRUE(scene->lstItem.empty());
      continue;
    }
    ASSERT_EQ(scene->Player().bDying, 1);
    ASSERT_EQ(scene->nStepTotal, 1) << "the first tick ended the frame";
    for (int frame = 2; frame <= 4; ++frame) {
      Play();
      ASSERT_EQ(scene->Player().bDying, 1);
      EXPECT_EQ(scene->lstChara.size(), 2u) << frame;
      EXPECT_EQ(scene->lstItem.size(), 1u) << frame;
    }
    EXPECT_EQ(scene->nStepTotal, 1 + 3 * 3) << "the ticks ran all the same";
  }
}

// A protagonist dying in the first tick on a cell that kills it, without a defeat effect, stays on
// the field for a second of frames (60) drawn after its defeat and then the miss is resolved: in
// free play the stage starts again with the start banner, a life fewer; with the last life gone
// the game is over.
TEST_F(PlayFramePaths, AMissIsResolvedASecondAfterTheDefeat) {
  for (int lives : {3, 0}) {
    SCOPED_TRACE(lives);
    SaveData.nLives = lives;
    PlaceProtagonist(LoadedStage, 2, 10);
    LoadedStage.vecPlacedBlock = {PlacedBlock(2, 10, 2)};
    SetUpStage();
    Play();
    ASSERT_EQ(scene->Player().bDying, 1);
    for (int frame = 2; frame <= 61; ++frame) Play();
    ASSERT_EQ(scene->nState, kPlayPlaying) << "still shown";
    EXPECT_EQ(SaveData.nLives, lives);
    Play();
    EXPECT_EQ(scene->nState, lives ? kPlayReady : kPlayGameOver);
    EXPECT_EQ(SaveData.nLives, lives ? lives - 1 : 0);
  }
}

// A flier destroyed by blocks, placed in a wall outside its area but woken wherever it stands:
// in the first tick the wall defeats it, and its defeat effect (破裂 over six frames) is shown off
// screen to its end in the seventh frame; the cull of the first tick passes it by. The same flier
// passing through blocks lives and is culled in the first frame.
TEST_F(PlayFramePaths, ACharacterWhoseDefeatIsShownIsNotCulled) {
  struct PutBack {
    ~PutBack() { EffectDb::Restore(); }
  } putBack;
  EffectDb::CharaEffects({{1, 1, 0, 6, 0, 0}});
  for (int flying : {1, 3}) {
    SCOPED_TRACE(flying == 3 ? "destroyed by the wall" : "through the wall");
    LoadedStage.Ranges[0].Set(0, 1, 0, 0, 0, 2, 0, 0);
    PlaceProtagonist(LoadedStage, 2, 10);
    LoadedStage.vecPlacedBlock = {PlacedBlock(24, 10, 1)};
    cEdChara c = StillChara(24, 10);  // 1088: out of area 0, off screen
    DefFlying(c) = static_cast<std::int8_t>(flying);
    DefActiveRange(c) = 3;  // woken off screen too
    DefDefeatFx(c) = 1;
    LoadedStage.vecPlacedChara.push_back(c);
    SetUpStage();
    ASSERT_EQ(scene->lstChara.size(), 1u);
    Play();
    if (flying == 1) {
      EXPECT_TRUE(scene->lstChara.empty());
      continue;
    }
    ASSERT_EQ(scene->lstChara.size(), 1u) << "not culled in the tick of its defeat";
    EXPECT_EQ(scene->lstChara.front().bDying, 1);
    EXPECT_EQ(scene->lstChara.front().bOnScreen, 0);
    for (int frame = 2; frame <= 6; ++frame) {
      Play();
      EXPECT_EQ(scene->lstChara.size(), 1u) << frame;
    }
    Play();
    EXPECT_TRUE(scene->lstChara.empty()) << "gone when its effect ended";
  }
}

// The view scrolls by itself 36 pixels a frame, 12 a tick; the character's area is the view's left
// edge (area 0, the left side with no margin): the character whose box ends at x 343.5 is left
// behind once trunc(view x) >= 343.5, in the second tick of the first frame (view at 344), and is
// taken in the first tick of the next frame.
TEST_F(PlayFramePaths, ACharacterLeftBehindWithinAFrameGoesOnTheNextFirstTick) {
  LoadedStage.Ranges[0].Set(1, 0, 0, 0, 0, 0, 0, 0);
  LoadedStage.nScrollModeX = 1;
  LoadedStage.nAutoSpeedX = 360;  // tenths of a pixel a frame
  PlaceProtagonist(LoadedStage, 2, 10);
  LoadedStage.vecPlacedChara.push_back(StillChara(0, 10));
  SetUpStage();
  ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
  ASSERT_EQ(scene->lstChara.size(), 1u);
  ASSERT_DOUBLE_EQ(scene->lstChara.front().dRight, 343.5);
  Play();
  EXPECT_DOUBLE_EQ(scene->ScrollX.dPos, 356);
  EXPECT_EQ(scene->lstChara.size(), 1u) << "left behind in the second tick, but only the first one culls";
  Play();
  EXPECT_TRUE(scene->lstChara.empty());
}

// Shots by their shooter: area 3 for the protagonist's side (control 0, 2 cells: from x 1024),
// area 4 for the others (5 cells: from x 1120). A shot that crosses its limit on the second tick
// of a frame goes on the first tick of the next frame.
TEST_F(PlayFramePaths, ShotsLeaveTheirAreaOnTheFirstTickByTheirShooter) {
  LoadedStage.Ranges[3].Set(0, 1, 0, 0, 0, 2, 0, 0);
  LoadedStage.Ranges[4].Set(0, 1, 0, 0, 0, 5, 0, 0);
  SetUpStage();
  ASSERT_DOUBLE_EQ(scene->ScrollX.dPos, 320);
  const double y = 20 * 32;
  AddShot(0, 1030, y, 0);  // out of area 3
  AddShot(1, 1030, y, 0);  // inside area 4
  AddShot(1, 1130, y, 0);  // out of area 4
  AddShot(0, 1016, y, 4);  // 1020 after tick 1, 1024 after tick 2
  Play();
  EXPECT_EQ(ShotPlaces(), (std::vector<double>{1030, 1028})) << "the moving shot is tested on tick 1 only";
  Play();
  EXPECT_EQ(ShotPlaces(), (std::vector<double>{1030}));
}

// Shots of computer characters (area 4: one cell left and above, two right and below) flying a
// pixel a tick go in the first tick that puts their edge on the area's limit, the view standing
// still: the one flying left when its right edge reaches trunc(view x - 32), the one flying right
// when its left edge reaches trunc(view x + 64 + 640), up when its bottom reaches trunc(view y - 32),
// down when its top reaches trunc(view y + 64 + 480). Each was last seen a pixel short of it.
TEST_F(PlayFramePaths, AShotGoesInTheTickItsEdgeReachesTheLimitOfItsArea) {
  LoadedStage.Ranges[4].Set(1, 1, 1, 1, 1, 2, 1, 2);
  const auto seen = FireFourWays(10, 150);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(scene->lstShot.empty());
  auto trunc = [](double v) { return static_cast<double>(static_cast<int>(v)); };
  const double x = scene->ScrollX.dPos, y = scene->ScrollY.dPos;
  int sides = 0;
  for (const auto& [id, boxes] : seen) {
    SCOPED_TRACE(id);
    ASSERT_GE(boxes.size(), 2u);
    const cShotBox& first = boxes.front();
    const cShotBox& last = boxes.back();
    if (last.left < first.left) {
      EXPECT_EQ(last.right, trunc(x - 32) + 1) << "flying left";
      sides |= 1;
    } else if (last.left > first.left) {
      EXPECT_EQ(last.left, trunc(x + 64 + 640) - 1) << "flying right";
      sides |= 2;
    } else if (last.top < first.top) {
      EXPECT_EQ(last.bottom, trunc(y - 32) + 1) << "flying up";
      sides |= 4;
    } else {
      EXPECT_EQ(last.top, trunc(y + 64 + 480) - 1) << "flying down";
      sides |= 8;
    }
  }
  EXPECT_EQ(sides, 15);
}

// With no side of the area switched on, the same shots six pixels a tick fly to the edges of the
// outer area (the stage's extent plus 640: 1920 x 1600), which hold them there: a shot held at an
// edge goes in that same tick, and none is ever seen on the edge.
TEST_F(PlayFramePaths, AShotHeldAtTheEdgeOfTheOuterAreaGoesAtOnce) {
  const auto seen = FireFourWays(60, 200);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(scene->lstShot.empty());
  for (const auto& [id, boxes] : seen) {
    for (const cShotBox& b : boxes) {
      EXPECT_GT(b.left, 0) << id;
      EXPECT_LT(b.right, 1920 - 1) << id;
      EXPECT_GT(b.top, 0) << id;
      EXPECT_LT(b.bottom, 1600 - 1) << id;
    }
  }
}

// A time limit of 1 second runs out in the 60th frame: sound 8 and the protagonist's defeat end
// that frame before its ticks; death flows that clear the stage lead to the stage clear instead.
TEST_F(PlayFramePaths, TheTimeRunningOutDefeatsTheProtagonist) {
  for (bool clearingDeathFlow : {false, true}) {
    SCOPED_TRACE(clearingDeathFlow ? "death flow clears the stage" : "plain defeat");
    PlaceProtagonist(LoadedStage, 2, 10);
    if (clearingDeathFlow)
      LoadedStage.vecPlacedChara[0] = flowrec::Reread([] {
        cEdChara hero = LoadedStage.vecPlacedChara[0];
        hero.Flows = {flowrec::Flow(3, {flowrec::Command(17)})};  // "死亡した時": "ステージクリア"
        return hero;
      }());
    LoadedStage.bTimeLimit = 1;
    LoadedStage.nTimeLimit = 1;
    SetUpStage();
    for (int cx = 0; cx <= 5; ++cx) static_cast<cEdBlock&>(MapCell(cx, 11)) = Solid();  // a floor
    ASSERT_EQ(scene->nTimeLeft, 1);
    ASSERT_EQ(scene->bNoTimeLimit, 0);
    StandInWindow::sounds.clear();
    int frame = 0;
    while (!scene->Player().bDying && scene->nState == kPlayPlaying && frame < 200) {
      const int ticks = scene->nStepTotal;
      Play();
      ++frame;
      if (scene->Player().bDying || scene->nState != kPlayPlaying) {
        EXPECT_EQ(scene->nStepTotal, ticks) << "the frame ends before its ticks";
      }
    }
    EXPECT_EQ(frame, 60);
    EXPECT_EQ(scene->nTimeLeft, 0);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds()[0], 8);
    if (clearingDeathFlow) {
      EXPECT_EQ(scene->nState, kPlayClear);
      EXPECT_EQ(Sounds(), (std::vector<int>{8, 14}));
    } else {
      EXPECT_EQ(scene->nState, kPlayPlaying);
      EXPECT_EQ(scene->Player().bDying, 1);
      EXPECT_EQ(Sounds(), std::vector<int>{8});
    }
  }
}

// A time limit of 3 seconds with the warning from 2: the warning sound (13) sounds in the frames
// showing 2 and 1 seconds left, and not in those showing 3.
TEST_F(PlayFramePaths, TheTimeWarningSoundsFromTheWarningValueDownTo1) {
  PlaceProtagonist(LoadedStage, 2, 10);
  DefFlying(LoadedStage.vecPlacedChara[0]) = 1;
  LoadedStage.bTimeLimit = 1;
  LoadedStage.nTimeLimit = 3;
  LoadedStage.nTimeWarning = 2;
  SetUpStage();
  int warnings[4] = {};
  for (int frame = 0; frame < 200 && scene->nTimeLeft > 0; ++frame) {
    StandInWindow::sounds.clear();
    Play();
    if (scene->nTimeLeft >= 1 && scene->nTimeLeft <= 3)
      warnings[scene->nTimeLeft] += static_cast<int>(std::count(Sounds().begin(), Sounds().end(), 13));
  }
  EXPECT_EQ(warnings[3], 0);
  EXPECT_GT(warnings[2], 0);
  EXPECT_GT(warnings[1], 0);
}

// Each played frame counts towards the stage's elapsed time, in hundredths of a second: a second
// of frames (60) is 100.
TEST_F(PlayFramePaths, PlayedFramesCountTheElapsedTime) {
  PlaceProtagonist(LoadedStage, 2, 10);
  DefFlying(LoadedStage.vecPlacedChara[0]) = 1;
  SetUpStage();
  for (int frame = 0; frame < 90; ++frame) Play();
  EXPECT_EQ(scene->nElapsedFrames, 90);
  EXPECT_EQ(scene->nElapsedTime, 150);
}

// The pause key (Space) in play opens the pause menu with sound 4; button 2 there cancels with sound
// 2 and play goes on.
TEST_F(PlayFramePaths, ThePauseAndItsCancelSoundTheirSounds) {
  bool space = false;
  frameKeys.down = [&space](int, int vk) { return vk == plat::VK_SPACE && space; };
  space = true;
  Play();
  ASSERT_EQ(scene->nState, kPlayPause);
  EXPECT_EQ(Sounds(), std::vector<int>{4});
  space = false;
  Play();
  StandInWindow::sounds.clear();
  Play(2);
  EXPECT_EQ(scene->nState, kPlayPlaying);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
}

// A protagonist walking off into a pit falls below the stage's bottom and dies there, the debug
// line "Dead 2" naming the fall, with sound 8.
TEST_F(PlayFramePaths, AProtagonistFallingBelowTheStageDies) {
  PlaceProtagonist(LoadedStage, 2, 10);
  SetUpStage();
  int frames = 0;
  while (!scene->Player().bDying && frames < 600) {
    Play();
    ++frames;
  }
  ASSERT_EQ(scene->Player().bDying, 1);
  EXPECT_NE(DebugLog().find("Dead 2\r\n"), std::string::npos) << DebugLog();
  EXPECT_EQ(Sounds(), std::vector<int>{8});
}

// A protagonist already defeated when the time runs out (a fatal floor in the 59th frame, "Dead 4";
// the frame ends before its death is drawn) is not defeated a second time in the 60th.
TEST_F(PlayFramePaths, TheTimeRunningOutSparesAProtagonistAlreadyDying) {
  PlaceProtagonist(LoadedStage, 2, 10);
  LoadedStage.bTimeLimit = 1;
  LoadedStage.nTimeLimit = 1;
  SetUpStage();
  for (int cx = 0; cx <= 5; ++cx) static_cast<cEdBlock&>(MapCell(cx, 11)) = Solid();
  for (int frame = 1; frame <= 58; ++frame) Play();
  ASSERT_FALSE(scene->Player().bDying);
  for (int cx = 0; cx <= 5; ++cx) MapCell(cx, 11).nHitKind = 2;  // "主人公が当たると即死"
  StandInWindow::sounds.clear();
  Play();
  ASSERT_EQ(scene->Player().bDying, 1);
  ASSERT_EQ(scene->nTimeLeft, 1);
  EXPECT_NE(DebugLog().find("Dead 4\r\n"), std::string::npos);
  Play();
  EXPECT_EQ(scene->nTimeLeft, 0) << "the time ran out in this frame";
  EXPECT_EQ(Sounds(), std::vector<int>{8}) << "one defeat only";
}

// A replay recorded in live play and played back: each frame takes the recorded words; the frame
// after the last one puts the save record back to the stage start, sets the stage up again from the
// replay file and shows the start banner, and the replay then plays from its first frame again.
TEST_F(PlayFramePaths, TheEndOfAReplaysInputStartsTheStageAgain) {
  const std::uint16_t dirs[] = {8, 8, 0, 4};
  const std::uint16_t buttons[] = {1, 0, 1, 0};
  SystemData.bReplay = 1;
  SaveData.nScore = 40;
  SetUpStage();
  for (int i = 0; i < 4; ++i) {
    InputList[0].wDir = dirs[i];
    Play(buttons[i]);
  }
  dir->Write("user_data/rpl4/.keep", "");
  ASSERT_TRUE(SaveReplayService(0, "user_data\\rpl4\\run.rpl4_819"));

  SceneManager.nGameType = 4;
  ASSERT_TRUE(LoadReplayService("user_data\\rpl4\\run.rpl4_819"));
  SetUpStage();
  const int startScore = SaveData.nScore;
  for (int i = 0; i < 4; ++i) {
    InputList[0].wDir = 0;
    Play(0);
    EXPECT_EQ(InputList[0].wDir, dirs[i]) << i;
    EXPECT_EQ(InputList[0].wButton, buttons[i]) << i;
    SaveData.nScore = startScore + 100;  // as if the replay had scored
  }
  ASSERT_EQ(scene->nState, kPlayPlaying);
  const int ticks = scene->nStepTotal;
  Play();
  EXPECT_EQ(scene->nState, kPlayReady) << "the start banner again";
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(scene->nStepTotal, 0) << "the stage was set up again, and no tick ran after";
  EXPECT_EQ(scene->nPlayFrames, 0);
  EXPECT_EQ(SaveData.nScore, startScore) << "the save record of the stage start";
  EXPECT_EQ(LoadedStage.strFileName, "user_data\\rpl4\\run.rpl4_819");
  for (int i = 0; i < 200 && scene->nState == kPlayReady; ++i) Play();
  ASSERT_EQ(scene->nState, kPlayPlaying);
  Play();
  EXPECT_EQ(InputList[0].wDir, dirs[0]) << "from the first recorded frame";
  EXPECT_EQ(InputList[0].wButton, buttons[0]);
}

// The protagonist standing in a one-cell gap between two walls when the gap is filled: pushed out of
// the block on one side it meets the other, the contacts of both sides are set and it dies with
// "Dead SP", put back where the tick began. A block summoned over it gives it a crush grace of 2:
// the first tick lowers it to 1 and spares it, so that it is pushed up onto the block when the gap
// is open above; shut in, it dies in the second tick, when the grace is 0.
TEST_F(PlayFramePaths, SqueezedBetweenBlocksItDiesWithDeadSPOnceItsGraceIsOver) {
  struct {
    const char* what;
    bool summoned, roof;
    int ticks;  // of the frame, to its death; 0: it lives
  } cases[] = {
      {"a block put in the map", false, false, 1},
      {"a block summoned, the gap open above", true, false, 0},
      {"a block summoned, the gap shut above", true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceProtagonist(LoadedStage, 2, 10);
    SetUpStage();
    for (int cx = 1; cx <= 3; ++cx) static_cast<cEdBlock&>(MapCell(cx, 11)) = Solid();
    static_cast<cEdBlock&>(MapCell(1, 10)) = Solid();
    static_cast<cEdBlock&>(MapCell(3, 10)) = Solid();
    if (c.roof) static_cast<cEdBlock&>(MapCell(2, 9)) = Solid();
    for (int i = 0; i < 5; ++i) Play();
    cPlayer& p = scene->Player();
    ASSERT_FALSE(p.bDying) << "standing in the gap is safe";
    ASSERT_EQ(static_cast<int>(p.dX) >> 5, 12);
    ASSERT_EQ(static_cast<int>(p.dY) >> 5, 20);
    if (c.summoned)
      scene->SummonBlock((2 + 10) * 32, (10 + 10) * 32, cEdShot(), Solid());
    else
      static_cast<cEdBlock&>(MapCell(2, 10)) = Solid();
    ASSERT_EQ(p.nCrushGrace, c.summoned ? 2 : 0);
    const double x = p.dX, y = p.dY;
    const int ticks = scene->nStepTotal;
    StandInWindow::sounds.clear();
    Play();
    const std::string log = DebugLog();
    if (c.ticks == 0) {
      EXPECT_EQ(p.bDying, 0);
      EXPECT_EQ(scene->nStepTotal - ticks, 3);
      EXPECT_EQ(static_cast<int>(p.dBottom), (10 + 10) * 32 - 1) << "standing on the summoned block";
      EXPECT_TRUE(Sounds().empty());
      EXPECT_EQ(log.find("Dead"), std::string::npos) << log;
    } else {
      EXPECT_EQ(p.bDying, 1);
      EXPECT_EQ(scene->nStepTotal - ticks, c.ticks) << "the tick it died in ended the frame";
      EXPECT_EQ(Sounds(), std::vector<int>{8});
      EXPECT_NE(log.find("Dead SP\r\n"), std::string::npos) << log;
      EXPECT_EQ(log.find("Dead 9"), std::string::npos) << log;
      if (c.ticks == 1) {
        EXPECT_EQ(p.dX, x) << "back where the tick began";
        EXPECT_EQ(p.dY, y);
      }
    }
    std::filesystem::remove(dir->Path() + "/EC_Game.txt");
  }
}

// A protagonist inside a block character, every corner held: "Dead 6".
TEST_F(PlayFramePaths, HeldInsideABlockCharacterItDiesWithDead6) {
  PlaceProtagonist(LoadedStage, 2, 10);
  cEdChara block = StillChara(2, 10);
  DefBlockChara(block) = 1;
  LoadedStage.vecPlacedChara.push_back(block);
  SetUpStage();
  cPlayer& p = scene->Player();
  ASSERT_EQ(scene->lstChara.size(), 1u);
  const cStageChara& b = scene->lstChara.front();
  ASSERT_LE(b.dX, p.dX);
  ASSERT_GE(b.dRight, p.dRight);
  ASSERT_LE(b.dY, p.dY);
  ASSERT_GE(b.dBottom, p.dBottom);
  StandInWindow::sounds.clear();
  const int ticks = scene->nStepTotal;
  Play();
  EXPECT_EQ(p.bDying, 1);
  EXPECT_EQ(scene->nStepTotal - ticks, 1);
  EXPECT_EQ(Sounds(), std::vector<int>{8});
  const std::string log = DebugLog();
  EXPECT_NE(log.find("Dead 6\r\n"), std::string::npos) << log;
}

// A floating protagonist that blocks stop meets a block character (doubled in size, 64 x 64) that
// wakes when stage variable 1 becomes 1, after the crush grace of the protagonist's set-up has run
// out. Its push does not crush a floater by itself; what the rechecks find afterwards does:
// - pushed right from 388.5 to 400.5, its right edge (24 wide) reaches a fatal cell: "Dead 7";
// - pushed down from 664 to 672, its feet (40 tall, on the cell's bottom) reach a fatal floor:
//   "Dead 8";
// - held from above and below by the block character around it: "Player[P1].LRUD = 0,0,1,1",
//   then "Dead 9", put back where the tick began.
// Woken while the grace of the set-up still holds, the block character around it only pushes it up
// and out.
TEST_F(PlayFramePaths, CaughtByABlockCharactersPushItDiesWithDead7Dead8OrDead9) {
  struct {
    const char* line;
    int heroRow, width, height, bottomPlaced, blockColumn;
    int fatalX, fatalY;  // authored cell of a fatal block, -1 for none
    bool waitForGrace;
  } cases[] = {
      {"Dead 7\r\n", 10, 24, 16, 0, 1, 3, 10, true},
      {"Dead 8\r\n", 11, 16, 40, 1, 2, 2, 12, true},
      {"Player[P1].LRUD = 0,0,1,1\r\nDead 9\r\n", 10, 16, 16, 0, 2, -1, -1, true},
      {nullptr, 10, 16, 16, 0, 2, -1, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "within the grace");
    PlaceProtagonist(LoadedStage, 2, c.heroRow);
    DefFlying(LoadedStage.vecPlacedChara[0]) = 2;  // floats, stopped by blocks
    LoadedStage.anPlayerBox1[2] = c.width;
    LoadedStage.anPlayerBox1[3] = c.height;
    LoadedStage.anPlayerPlace1[1] = c.bottomPlaced;
    cEdChara block = StillChara(c.blockColumn, 10);
    DefBlockChara(block) = 1;
    DefScale(block) = 2;
    block.Conds = {flowrec::StageVar(1, 1, 0)};
    LoadedStage.vecPlacedChara.push_back(block);
    SetUpStage();
    if (c.fatalX >= 0) {
      MapCell(c.fatalX, c.fatalY).nImage = 1;
      MapCell(c.fatalX, c.fatalY).nHitKind = 2;
    }
    cPlayer& p = scene->Player();
    ASSERT_EQ(p.nCrushGrace, 2) << "the set-up made it float";
    if (c.waitForGrace) {
      Play();
      ASSERT_EQ(p.nCrushGrace, 0);
    }
    scene->vecStageVar[1] = 1;
    const double y = p.dY;
    const int ticks = scene->nStepTotal;
    StandInWindow::sounds.clear();
    Play();
    const std::string log = DebugLog();
    if (c.line) {
      EXPECT_EQ(p.bDying, 1);
      EXPECT_EQ(scene->nStepTotal - ticks, 1);
      EXPECT_EQ(Sounds(), std::vector<int>{8});
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
      EXPECT_EQ(log.find("Dead 6"), std::string::npos) << log;
      if (std::string(c.line).find("Dead 9") != std::string::npos) {
        EXPECT_EQ(p.dY, y) << "back where the tick began";
      }
    } else {
      EXPECT_EQ(p.bDying, 0);
      EXPECT_LT(p.dY, y) << "pushed up";
      EXPECT_EQ(log.find("Dead"), std::string::npos) << log;
    }
    scene->vecStageVar[1] = 0;
    std::filesystem::remove(dir->Path() + "/EC_Game.txt");
  }
}

}  // namespace play_frame_paths_test

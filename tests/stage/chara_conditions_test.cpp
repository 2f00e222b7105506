/*
 * Tests the conditions that can be asked about a character: status bytes through TestStatusCond2,
 * states through TestStatusCond3 and distances through TestDistanceCond, with the span arithmetic
 * of CondSpan on its own. Conditions are built by hand and passed straight to the method, so no
 * flow has to run. Subject 0 is the character itself for status and state but the protagonist for
 * distance; subjects 1 and 2 read target slots 0 and 1, and 5 in a status condition is the system.
 * An empty slot fails the test whichever operator is used, except for the negated question whether
 * it exists.
 */
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "stage/chara_conditions.h"
#include "stage/chara_def.h"

using namespace flowfix;

namespace {

cEdCond Cond(int kind, int subject, int item, int op, int value = 0) {
  cEdCond c;
  c.nKind = static_cast<std::int8_t>(kind);
  c.nSubject = static_cast<std::int8_t>(subject);
  c.nStatus = static_cast<std::int8_t>(item);
  c.nOperator = static_cast<std::int8_t>(op);
  c.nVarIndex = static_cast<std::int16_t>(value);
  return c;
}

// A distance condition of a shape, its size in half-cells and pixels, inside (0) or outside (1).
cEdCond Distance(int shape, int halfCells, int pixels, int op = 0, int subject = 0) {
  // The reach is halfCells * 16 + pixels, so 1 and 12 give 28, and 6 and 4 give 100.
  cEdCond c = Cond(7, subject, 0, op);
  c.nShape = static_cast<std::int8_t>(shape);
  c.nValue = halfCells;
  c.nRightVarIndex = static_cast<std::int16_t>(pixels);
  return c;
}

// Gives the tests two characters without flows; self can refer to other only after a test has put
// it in a target slot.
class CharaConds : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    self = MakeChara({});
    other = MakeChara({});
  }
  // A 32 x 32 walker whose box starts at the stage pixel (x, y); the view is at (320, 320).
  static void Place(cChara& c, double x, double y, int facing = 1) {
    c.bFloat = 0;
    c.nHitW = c.nHitH = c.nDispW = c.nDispH = 32;
    c.nDispOffX = c.nDispOffY = 0;
    c.dX = x;
    c.dY = y;
    // Right and bottom name the last pixel inside the box, hence 31 and not 32: from 400 the box
    // ends at 431.
    c.dRight = x + 31;
    c.dBottom = y + 31;
    c.nFacing = facing;
  }
  // self goes first: its targets point at other without a link back, as the tests set them by hand.
  std::unique_ptr<cChara> other, self;
};

TEST_F(CharaConds, StatusFlagsOfTheCharacterATargetOrTheSystem) {
  // 200 does not fit a signed byte and is stored as -56; the condition has to turn it back into
  // 200 before comparing.
  self->charDef.bTransparent = static_cast<std::int8_t>(200);
  DefFlying(self->charDef) = 2;
  DefScrollSync(self->charDef) = 1;
  DefScale(self->charDef) = 1;
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 0, 1, 0, 200))) << "transparency reads unsigned";
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 0, 3, 2, 2)));
  EXPECT_FALSE(self->TestStatusCond2(Cond(5, 0, 3, 4, 2)));
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 0, 6, 0, 1)));
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 0, 5, 0, 1))) << "the giant scale";
  for (int op = 0; op < 8; ++op) {
    EXPECT_FALSE(self->TestStatusCond2(Cond(5, 0, 0, op, 0))) << "消滅 never holds, operator " << op;
    EXPECT_FALSE(self->TestStatusCond2(Cond(5, 2, 1, op, 0))) << "an empty slot, operator " << op;
  }
  EXPECT_FALSE(self->TestStatusCond2(Cond(5, 0, 1, 8, 200))) << "no operator 8";
  self->vecTarget[1] = other.get();
  DefDamageMode(other->charDef) = 1;
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 2, 4, 0, 1)));
  LoadedStage.nScrollModeY = 1;
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 5, 1, 0, 1)));
  EXPECT_FALSE(self->TestStatusCond2(Cond(5, 5, 2, 0, 0)));
}

// Each item of "ステータス条件2" reads its own byte: with only that byte at 3, only its item is 3.
TEST_F(CharaConds, EachStatusFlagItemReadsItsOwnByte) {
  auto set = [this](int item, std::int8_t v) {
    cEdChara& d = self->charDef;
    switch (item) {
      case 1: d.bTransparent = v; break;
      case 2: DefFixedFacing(d) = v; break;
      case 3: DefFlying(d) = v; break;
      case 4: DefDamageMode(d) = v; break;
      case 5: DefScale(d) = v; break;
      default: DefScrollSync(d) = v; break;
    }
  };
  // All six bytes are cleared before one is set to 3, so an item that reads a neighbour's byte
  // fails twice: it misses its own 3 and sees the neighbour's.
  for (int item = 1; item <= 6; ++item) {
    for (int i = 1; i <= 6; ++i) set(i, 0);
    set(item, 3);
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(self->TestStatusCond2(Cond(5, 0, i, 0, 3)), i == item) << "item " << i << " with byte " << item;
  }
  // The system's items are the stage's horizontal and vertical automatic scroll.
  LoadedStage.nScrollModeX = 1;
  // The two scroll modes differ, so swapping them would fail both checks.
  LoadedStage.nScrollModeY = 0;
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 5, 0, 0, 1)));
  EXPECT_TRUE(self->TestStatusCond2(Cond(5, 5, 1, 0, 0)));
}

TEST_F(CharaConds, StatesAndTheirNegation) {
  struct Row {
    int subject, item, op;
    bool want;
    const char* what;
  };
  // Operator 1 negates the answer, but a facing question about an empty slot is false with or
  // without it. An unknown state counts as false and so becomes true when negated.
  const Row rows[] = {
      {3, 4, 1, true, "an empty slot does not exist"},
      {3, 4, 0, false, "an empty slot does not exist"},
      {3, 0, 1, false, "an empty slot faces nowhere, negated or not"},
      {0, 4, 0, true, "the character itself exists"},
      {1, 4, 0, true, "a living target exists"},
      {1, 0, 0, true, "the target faces left"},
      {1, 1, 1, true, "and so not right"},
      {0, 2, 0, true, "a walker on its feet stands"},
      {0, 7, 0, false, "no such state"},
      {0, 7, 1, true, "no such state, negated"},
  };
  self->vecTarget[0] = other.get();
  other->nFacing = 0;
  self->bAirborne = self->bJumping = 0;
  for (const Row& r : rows) EXPECT_EQ(self->TestStatusCond3(Cond(6, r.subject, r.item, r.op)) != 0, r.want) << r.what;
  other->bDying = 1;
  EXPECT_FALSE(self->TestStatusCond3(Cond(6, 1, 4, 0))) << "a dying target no longer exists";
}

TEST_F(CharaConds, StandingOnABlock) {
  struct Row {
    int flying, riding, jumping, airborne;
    bool want;
  };
  // Riding outweighs jumping and airborne, as the fourth row shows; without a ride, any one of
  // flying, jumping or airborne denies standing.
  const Row rows[] = {{0, 0, 0, 0, true}, {0, 0, 1, 0, false}, {0, 0, 0, 1, false},
                      {0, 1, 1, 1, true}, {1, 1, 0, 0, false}, {2, 0, 0, 0, false}};
  for (const Row& r : rows) {
    DefFlying(self->charDef) = static_cast<std::int8_t>(r.flying);
    self->bRiding = r.riding;
    self->bJumping = r.jumping;
    self->bAirborne = r.airborne;
    EXPECT_EQ(self->TestStatusCond3(Cond(6, 0, 2, 0)) != 0, r.want) << r.flying << r.riding << r.jumping << r.airborne;
  }
}

TEST_F(CharaConds, OnScreenIsMeasuredForPlayersAndTakenFromTheFrameForOthers) {
  Place(*self, 100, 100);  // far off the view at (320, 320)
  // The flag contradicts the real position in both halves of the test, so the answer reveals which
  // of the two was used.
  self->bOnScreen = 1;
  self->nControl = 1;
  EXPECT_TRUE(self->TestStatusCond3(Cond(6, 0, 3, 0)));
  self->nControl = 0;
  EXPECT_FALSE(self->TestStatusCond3(Cond(6, 0, 3, 0)));
  Place(*self, 400, 400);
  self->bOnScreen = 0;
  EXPECT_TRUE(self->TestStatusCond3(Cond(6, 0, 3, 0)));
}

TEST(CondSpan, OneAndBothSidedAreas) {
  struct Row {
    // back widens the span towards lower coordinates and front towards higher ones, so a front
    // area facing left passes its size as back.
    int back, front, both, lo, hi;
    const char* what;
  };
  // A span of 32 from 100: centre 116.
  const Row rows[] = {
      {0, 0, 1, 100, 132, "横 of size 0: the character's own width"},
      {0, 0, 0, 116, 116, "前 of size 0: the centre column"},
      {48, 48, 1, 52, 180, "横 of 3 half-cells: beyond both edges"},
      {0, 48, 0, 116, 180, "前 facing right: centre to the far edge and on"},
      {48, 0, 0, 52, 116, "前 facing left"},
  };
  for (const Row& r : rows) {
    int lo = 0, hi = 0;
    // Both sides with 48: 100 - 48 = 52 and 100 + 32 + 48 = 180. With one side, the opposite end
    // is the centre, 100 + 32 / 2 = 116.
    CondSpan(100, 32, r.back, r.front, r.both, lo, hi);
    EXPECT_EQ(lo, r.lo) << r.what;
    EXPECT_EQ(hi, r.hi) << r.what;
  }
}

TEST_F(CharaConds, DistanceAlongOneAxis) {
  Place(*self, 400, 400, 1);
  self->vecTarget[0] = other.get();
  struct Row {
    double x, y;
    cEdCond cond;
    bool want;
    const char* what;
  };
  // self covers 400 to 431. In front reaches 400 + 32 + 48 = 480, and touching that end counts, so
  // a left edge at 480 is inside. On the left side the other's right edge decides: from 341 it is
  // 372 = 400 - 28, from 340 it falls one short.
  const Row rows[] = {
      {480, 400, Distance(1, 3, 0, 0, 1), true, "in front: 48 beyond the right edge reaches 480"},
      {481, 400, Distance(1, 3, 0, 0, 1), false, "one pixel further"},
      {481, 400, Distance(1, 3, 0, 1, 1), true, "outside"},
      {340, 400, Distance(1, 3, 0, 0, 1), false, "behind is not in front"},
      {340, 400, Distance(2, 3, 0, 0, 1), true, "behind"},
      {341, 400, Distance(0, 1, 12, 0, 1), true, "横: 28 pixels beyond the left edge"},
      {340, 400, Distance(0, 1, 12, 0, 1), false, "横: not 29"},
      {400, 900, Distance(0, 1, 0, 0, 1), true, "横 looks at x only"},
      {400, 480, Distance(4, 3, 0, 0, 1), true, "前Y facing right: downwards"},
      {400, 320, Distance(4, 3, 0, 0, 1), false, "not upwards"},
      {400, 336, Distance(3, 3, 0, 0, 1), true, "縦"},
      {400, 400, Distance(1, 3, 0, 2, 1), false, "no operator 2"},
      {400, 400, Distance(9, 3, 0, 0, 1), false, "no shape 9"},
  };
  for (const Row& r : rows) {
    Place(*other, r.x, r.y);
    EXPECT_EQ(self->TestDistanceCond(r.cond) != 0, r.want) << r.what;
  }
}

TEST_F(CharaConds, DistanceAsACircleAndToTheProtagonist) {
  Place(*self, 400, 400);
  cPlayer& player = scene->vecPlayer[0];
  // Offsets of 60 and 80 make a distance of 100 by Pythagoras; both boxes have the same size, so
  // corners and centres give the same figure.
  Place(player, 400 + 60, 400 + 80);  // 100 pixels away
  EXPECT_TRUE(self->TestDistanceCond(Distance(6, 6, 4)));
  EXPECT_FALSE(self->TestDistanceCond(Distance(6, 6, 3)));
  EXPECT_FALSE(self->TestDistanceCond(Distance(6, 6, 4, 0, 2))) << "an empty slot: neither inside";
  EXPECT_FALSE(self->TestDistanceCond(Distance(6, 6, 4, 1, 2))) << "nor outside";
}

TEST_F(CharaConds, ABodyReachingTheBottomOfItsPictureIsMeasuredToTheBottom) {
  Place(*self, 400, 400);
  self->vecTarget[0] = other.get();
  // Above the character: a picture 32 high with an offset of 8 on each side, screen rows 8..39, its
  // box reaching the bottom of the picture.
  Place(*other, 400, 336);
  other->nDispOffY = 8;
  // The box is 24 high and ends at 336 + 23 = 359, which is row 39 of a view that starts at 320.
  other->dBottom = other->dY + 23;
  const cEdCond up = Distance(5, 3, 0, 0, 1);  // facing right, 後Y reaches up to row 80 - 48 = 32
  EXPECT_TRUE(self->TestDistanceCond(up));
  SystemData.bCompat733 = 1;
  EXPECT_FALSE(self->TestDistanceCond(up)) << "measured down to the bottom - 8 = 31 with the old rule";
}

}  // namespace

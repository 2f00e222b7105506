// The protagonist in the view and on its floor: the view following it and holding it while a window
// scrolls by itself, what the floor block does, the floor block's item, riding platforms and the
// items it touches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "block_map_fixture.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "records/command.h"
#include "shell/globals.h"
#include "shell/window_requests.h"
#include "stage/tick_values.h"

namespace {

constexpr int kTrigItem = 8;  // "アイテムに当たった時"

// A main window that records the sounds asked for while it lives.
class SoundRecorder {
 public:
  // The list of heard requests is static, so it is emptied here; otherwise a recorder built for a
  // second case would start with the first one's sounds. The global hWndMain is swapped for this
  // window, which is how requests made by the code under test arrive at Proc.
  SoundRecorder() {
    Heard().clear();
    plat::UnregisterClassA(kClass);
    plat::RegisterClassA(kClass, Proc, 0);
    m_hwnd = plat::CreateWindowExA(0, kClass, "sounds", 0, 0, 0, 64, 64, nullptr);
    m_saved = hWndMain;
    hWndMain = m_hwnd;
  }
  // hWndMain is put back before the window goes, so the global never names a destroyed window. The
  // queue is then emptied without dispatching, which keeps leftover messages from reaching a later
  // test, and the class is unregistered last because no window of it may still exist.
  ~SoundRecorder() {
    hWndMain = m_saved;
    if (plat::IsWindow(m_hwnd)) plat::DestroyWindow(m_hwnd);
    plat::MSG m;
    while (plat::PeekMessageA(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    plat::UnregisterClassA(kClass);
  }
  SoundRecorder(const SoundRecorder&) = delete;
  SoundRecorder& operator=(const SoundRecorder&) = delete;
  // Static because Proc is a plain callback without an object to store into. All recorders share
  // the one list, so two alive at once would mix their sounds.
  static std::vector<int>& Heard() {
    static std::vector<int> heard;
    return heard;
  }

 private:
  static constexpr const char* kClass = "FloorAndItemsSounds";
  // Keeps wParam, the request number, and swallows the message. The test reads Heard() without
  // pumping messages, so a request counts only if it has been delivered by the time ItemContact
  // returns.
  static plat::LRESULT Proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == WM_GAME_PLAYSE) {
      Heard().push_back(static_cast<int>(wParam));
      return 0;
    }
    return plat::DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  plat::HWND m_hwnd = nullptr;
  plat::HWND m_saved = nullptr;
};

class FloorAndItems : public BlockMapFixture {
 protected:
  // The protagonist standing on a floor cell (14, 15) whose effect is given.
  cPlayer& StandOn(int effect, int value) {
    // Cells are 32 pixels, so row 15 starts at y 480 and column 14 covers x 448 to 479. A
    // protagonist 16 wide at x 456 stands centred on it.
    cBlockCell& floor = Block(14, 15, 1);
    floor.nStandKind = static_cast<std::int8_t>(effect);
    floor.nStandParam = value;
    cPlayer& p = Hero(456, 456);  // feet at y 479, just above the floor cell
    p.bAirborne = 0;
    // The three floor pointers agree, so the protagonist does not seem to have just stepped over
    // from another floor; TakeGroundItem reacts to such a change.
    p.pFloorBlock = p.pFloorBlockNow = p.pFloorBlockPrev = &floor;
    return p;
  }
  // Builds an item that can be touched, with every condition for taking it met except what the
  // mode decides: 0 is taken on touch, 1 gives its effect but stays, 2 is never taken. Tests then
  // spoil one field at a time.
  cItem& AddItem(int id, int mode, double x, double y) {
    scene->lstItem.emplace_back();
    cItem& it = scene->lstItem.back();
    it.nId = id;
    it.nGraphic = 3;
    it.item.nGraphic = 3;
    it.item.nPickupRule = static_cast<std::int8_t>(mode);
    it.item.bPickupEffect = 1;
    it.bActive = 1;
    it.nHitW = it.nHitH = 16;
    Place(it, x, y);
    return it;
  }
  // Counts every message text in the scene, so the number adds up over a test unless the test
  // clears the list.
  std::size_t Popups() const { return scene->lstMsgText.size(); }
};

TEST_F(FloorAndItems, TheViewKeepsTheProtagonistCentredUntilItReachesALimit) {
  struct Case {
    const char* what;
    double x;
    int limitMax;
    int automatic;
    double wantPos;
  } cases[] = {
      {"near the start: the window's near limit", 400, 1600, 0, 320},
      {"in the middle: box centre at screen x 320", 1000, 1600, 0, 1000 + 8 - 320},
      {"near the end: the far limit", 1500, 1600, 0, 960},
      {"the window scrolls by itself: the view is left alone", 1000, 1600, 1, 500},
      {"a window narrower than the view: past its near limit, its far one", 700, 512, 0, 512 - 640},
      {"and before its near limit, the near one", 300, 512, 0, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cScroll& sx = scene->ScrollX;
    sx.nLimitMax = c.limitMax;
    sx.bAuto = c.automatic;
    // A starting value that no following case expects, so a view that failed to move is noticed;
    // only the automatic case must keep it.
    sx.dPos = 500;
    cPlayer& p = Hero(0, 456);
    p.dX = c.x;
    p.ClampX();
    EXPECT_DOUBLE_EQ(sx.dPos, c.wantPos);
  }
  cScroll& sy = scene->ScrollY;
  cPlayer& p = Hero(400, 0);
  p.dY = 700;
  p.ClampY();
  EXPECT_DOUBLE_EQ(sy.dPos, 700 + 12 - 240) << "box centre at screen y 240";
}

TEST_F(FloorAndItems, AWindowScrollingByItselfHoldsTheProtagonistAndLosesAWalkerAtTheBottom) {
  scene->ScrollY.bAuto = 1;
  cPlayer& walker = Hero(456, 790);
  // The view starts at y 320 and is 480 high. A walker 24 high is held at 775, and the result 2
  // reports it lost.
  EXPECT_EQ(scene->ClampToViewY(walker), 2);
  EXPECT_EQ(walker.bTouchDown, 1);
  EXPECT_DOUBLE_EQ(walker.dY, 320 + 480 - 24 - 1);
  // In mode 2 the box is 16 high, so the hold is at 783, and touching the bottom does not cost the
  // flyer its life.
  cPlayer& flyer = Hero(456, 790, 2);
  EXPECT_EQ(scene->ClampToViewY(flyer), 0);
  EXPECT_DOUBLE_EQ(flyer.dY, 320 + 480 - 16 - 1);

  scene->ScrollY.bAuto = 0;
  cPlayer& free = Hero(456, 790);
  EXPECT_EQ(scene->ClampToViewY(free), 0) << "without the automatic scroll the view does not hold a walker";
  EXPECT_DOUBLE_EQ(free.dY, 790);

  // The same hold sideways: 300 is pushed up to the left edge at 320, and 950 back to 943, where a
  // box 16 wide still fits. Neither side reports a loss.
  scene->ScrollX.bAuto = 1;
  cPlayer& left = Hero(300, 456);
  EXPECT_EQ(scene->ClampToViewX(left), 0);
  EXPECT_EQ(left.bTouchLeft, 1);
  EXPECT_DOUBLE_EQ(left.dX, 320);
  cPlayer& right = Hero(950, 456);
  scene->ClampToViewX(right);
  EXPECT_EQ(right.bTouchRight, 1);
  EXPECT_DOUBLE_EQ(right.dX, 320 + 640 - 16 - 1);
}

TEST_F(FloorAndItems, AConveyorMovesTheProtagonistByItsValuePerDisplayedFrameAtEveryHitLevel) {
  for (int level : {1, 3, 9}) {
    SCOPED_TRACE(level);
    // The hit level decides how many ticks make up a displayed frame, so it is set before
    // TicksPerFrame() is read.
    LoadedStage.SetHitLevel(level);
    for (int kind : {4, 5}) {
      cPlayer& p = StandOn(kind, 10);
      double moved = 0;
      for (int tick = 0; tick < TicksPerFrame(); ++tick) {
        p.dSpeedX = 0;  // the frame step clears the speed every tick
        // Kind 4 carries to the left and kind 5 to the right; the acceleration given here points
        // the other way each time.
        p.dAccelX = kind == 4 ? 0.5 : -0.5;
        EXPECT_EQ(scene->ApplyGroundEffect(p), 0);
        moved += p.dSpeedX;
        EXPECT_EQ(p.dAccelX, 0) << "acceleration against the belt is dropped";
      }
      // A value of 10 is one pixel per displayed frame, however many ticks share it. The tolerance
      // covers rounding when the ticks' shares are added up.
      EXPECT_NEAR(moved, kind == 4 ? -1.0 : 1.0, 1e-12);
      EXPECT_EQ(p.nFloorTicks, 0) << "re-armed once per displayed frame";
    }
  }
}

TEST_F(FloorAndItems, AFloorEffectThatEndsPullsTheWalkerOntoTheFloorBelow) {
  cPlayer& p = StandOn(5, 10);
  // The vertical speed is not cleared between ticks, yet after a whole frame it is a single pull
  // of 7 pixels per displayed frame, not a sum of several.
  for (int tick = 0; tick < TicksPerFrame(); ++tick) scene->ApplyGroundEffect(p);
  EXPECT_DOUBLE_EQ(p.dSpeedY, 7 / TicksPerFrameD());
  SystemData.bCompat793 = 1;
  // A start other than 0 shows that the old form adds to the speed: 0.25 + 1 = 1.25, once for the
  // whole frame of ticks.
  p.dSpeedY = 0.25;
  for (int tick = 0; tick < TicksPerFrame(); ++tick) scene->ApplyGroundEffect(p);
  EXPECT_DOUBLE_EQ(p.dSpeedY, 1.25) << "the old form adds one pixel";
}

TEST_F(FloorAndItems, SpringsNoJumpAndRateFloors) {
  cPlayer& spring = StandOn(1, 4);
  scene->ApplyGroundEffect(spring);
  // The spring's value counts steps of 16 pixels: 4 gives a height of 64. Upward speed is
  // negative.
  EXPECT_DOUBLE_EQ(spring.dSpeedY, spring.SpeedForHeight(64));
  EXPECT_LT(spring.dSpeedY, 0);
  EXPECT_EQ(spring.bJumping, 1);
  EXPECT_EQ(spring.bRiseEnded, 1);
  EXPECT_EQ(spring.bJumpArmed, 0);
  EXPECT_EQ(spring.nJumpHold, cChara::JumpRiseFrames(spring.dSpeedY));

  // A height of -3 steps has no real launch speed; a NaN here would spread into every position
  // worked out from it.
  cPlayer& broken = StandOn(1, -3);
  scene->ApplyGroundEffect(broken);
  EXPECT_TRUE(std::isfinite(broken.dSpeedY)) << "a negative height springs no higher than 0";

  cPlayer& noJump = StandOn(2, 0);
  scene->ApplyGroundEffect(noJump);
  EXPECT_EQ(noJump.bJumpLock, 1);
  // The same block changes its effect under the protagonist, so the lock must follow the current
  // effect at each call and not wait for a change of block.
  noJump.pFloorBlock->nStandKind = 0;
  scene->ApplyGroundEffect(noJump);
  EXPECT_EQ(noJump.bJumpLock, 0) << "any other floor lifts the lock";

  cPlayer& slow = StandOn(3, 50);
  slow.dSpeedX = 2;
  scene->ApplyGroundEffect(slow);
  // The value is a percentage: 2 * 50 / 100 = 1, with the rate kept as 0.5 in dFloorValue.
  EXPECT_DOUBLE_EQ(slow.dSpeedX, 1);
  EXPECT_DOUBLE_EQ(slow.dFloorValue, 0.5);

  cPlayer& flyer = StandOn(5, 10);
  flyer.SetPhysicsMode(2);
  scene->ApplyGroundEffect(flyer);
  EXPECT_EQ(flyer.nFloorTicks, 0);
  EXPECT_EQ(flyer.dSpeedX, 0);

  cPlayer& through = StandOn(5, 10);
  through.pFloorBlock->nHitExcept = static_cast<std::int8_t>(through.nForce);
  scene->ApplyGroundEffect(through);
  EXPECT_EQ(through.nFloorTicks, 0) << "a block that lets the protagonist through does nothing to it";
}

TEST_F(FloorAndItems, AnItemBlockGivesItsItemOnceASecondOrAfterAJumpOrAnotherFloor) {
  cEdItem gift;
  gift.nGraphic = 4;
  LoadedStage.vecPaletteItem.assign(1, gift);
  cPlayer& p = StandOn(0, 0);
  // Source 2 with index 0 leads to the stage's item palette, filled just above.
  p.pFloorBlock->nItemSrc = 2;
  p.pFloorBlock->nItemIdx = 0;
  const int second = 60 * TicksPerFrame();
  EXPECT_EQ(scene->TakeGroundItem(p), 0);
  EXPECT_EQ(Popups(), 1u);
  // The first call gave the item and started the wait; these second - 1 calls use it up without
  // giving anything, so the next call is the first that may give again.
  for (int i = 1; i < second; ++i) scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 1u);
  EXPECT_EQ(p.nFloorItemWait, 0);
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 2u) << "again after one second of standing";

  p.bAirborne = 1;
  scene->TakeGroundItem(p);
  p.bAirborne = 0;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 3u) << "at once after a jump";

  cBlockCell& other = Block(15, 15, 1);
  p.pFloorBlockNow = &other;
  scene->TakeGroundItem(p);
  p.pFloorBlockNow = p.pFloorBlockPrev;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 4u) << "at once after another floor block";

  p.SetPhysicsMode(2);
  // With the wait already over, only the flying mode can be what holds the item back.
  p.nFloorItemWait = 0;
  scene->TakeGroundItem(p);
  EXPECT_EQ(Popups(), 4u) << "nothing for a flyer";
}

TEST_F(FloorAndItems, ATouchItemIsTakenOncePerContactAndEveryStepFiresTheTouch) {
  cPlayer& h = Hero(456, 456);
  cItem& touch = AddItem(5, 1, 460, 460);
  scene->ItemContact(h);
  scene->ItemContact(h);
  EXPECT_EQ(Popups(), 1u);
  EXPECT_EQ(h.NotInContactList(5), 0);
  Place(touch, 600, 460);
  scene->ItemContact(h);
  EXPECT_EQ(h.NotInContactList(5), 1) << "leaving it forgets the contact";
  // The protagonist's box covers x 456 to 471, so the two boxes share a single column of pixels,
  // and that is already a contact. It counts as new because the step at x 600 cleared the old one.
  Place(touch, 471, 471);  // corners touch
  scene->ItemContact(h);
  EXPECT_EQ(Popups(), 2u);
  EXPECT_EQ(scene->lstItem.size(), 1u) << "a touch item stays";
}

TEST_F(FloorAndItems, ItemsThatCannotBeTakenStay) {
  cPlayer& h = Hero(456, 456);
  AddItem(1, 2, 460, 460);               // never
  AddItem(2, 1, 460, 460).bCarried = 1;  // carried by a character
  AddItem(3, 1, 460, 460).bActive = 0;   // not active
  AddItem(4, 1, 460, 460).nGraphic = 0;  // no picture
  EXPECT_EQ(scene->ItemContact(h), 0);
  EXPECT_EQ(Popups(), 0u);
  EXPECT_EQ(scene->lstItem.size(), 4u);
  EXPECT_EQ(h.ContactList.size(), 1u) << "only the item without a picture was touched";
  EXPECT_EQ(PickUpItem(nullptr, h), 0);

  // Nor does a floor block hand out an item that can never be taken.
  cEdItem never;
  // The picture is set so that the pick-up rule alone can refuse the item.
  never.nGraphic = 4;
  never.nPickupRule = 2;
  LoadedStage.vecPaletteItem.assign(1, never);
  cPlayer& p = StandOn(0, 0);
  p.pFloorBlock->nItemSrc = 2;
  p.pFloorBlock->nItemIdx = 0;
  EXPECT_EQ(scene->TakeGroundItem(p), 0);
  EXPECT_EQ(Popups(), 0u) << "the floor's item that can never be taken";
}

// The protagonist fires "アイテムに当たった時" on every step on which it overlaps an item that it may
// take, whether or not it takes it then; an item that can never be taken, one a character carries
// and one not active fire nothing. The protagonist's flow of that trigger shows each firing.
TEST_F(FloorAndItems, EveryStepOverAnItemItMayTakeFiresTheItemTouch) {
  const struct {
    const char* what;
    int mode, carried, active;
    std::vector<bool> fired;  // on each step
  } cases[] = {
      {"a touch item it stays on", 1, 0, 1, {true, true, true}},
      {"an item taken on touch", 0, 0, 1, {true, false, false}},
      {"an item that is never taken", 2, 0, 1, {false, false, false}},
      {"an item a character carries", 1, 1, 1, {false, false, false}},
      {"an item not active", 1, 0, 0, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one scene, and an item left from the case before would fire the trigger too.
    scene->lstItem.clear();
    cPlayer& h = Hero(456, 456);
    // A wait keeps the started flow running after ItemContact returns, which is what makes the
    // firing visible in bRunning.
    cEdCmd wait;
    wait.nKind = 1;
    wait.nTime = 10;
    wait.Params.resize(static_cast<std::size_t>(CmdKindTable[1].nParams), 0);
    cEdFlow touched;
    touched.nTrigger = kTrigItem;
    touched.Cmds = {wait};
    h.charDef.Flows = {touched};
    h.BuildFlows(h.charDef.Flows, 0, -1);
    ASSERT_EQ(h.vecFlowRun.size(), 1u);
    cItem& item = AddItem(5, c.mode, 460, 460);
    item.bCarried = c.carried;
    item.bActive = c.active;
    for (std::size_t step = 0; step < c.fired.size(); ++step) {
      scene->ItemContact(h);
      EXPECT_EQ(h.vecFlowRun[0].bRunning == 1, c.fired[step]) << "step " << step + 1 << ": the item touch fired";
      // Without the stop, a flow still waiting from this step would look like a new firing on the
      // next.
      if (h.vecFlowRun[0].bRunning) h.vecFlowRun[0].Stop(h);
      h.ResetFlowFlags();  // as a new frame does
    }
  }
}

// Taken, an item shows its icon rising over the protagonist when its pop-up switch is on, and plays
// its sound (sound n is request n + 16; 0 is none).
TEST_F(FloorAndItems, ATakenItemShowsItsIconByItsSwitchAndPlaysItsSound) {
  const struct {
    int popup, sound;
    std::size_t popups;
    std::vector<int> requests;
  } cases[] = {{1, 5, 1, {21}}, {0, 5, 0, {21}}, {1, 0, 1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pop-up switch " << c.popup << ", sound " << c.sound);
    // Built anew for each case, so that the list of requests starts empty; it must live through
    // ItemContact to hear the sound.
    SoundRecorder sounds;
    scene->lstMsgText.clear();
    scene->lstItem.clear();
    cPlayer& h = Hero(456, 456);
    cItem& item = AddItem(5, 0, 460, 460);
    item.item.bPickupEffect = static_cast<std::int8_t>(c.popup);
    item.item.nSound = static_cast<std::int16_t>(c.sound);
    scene->ItemContact(h);
    EXPECT_TRUE(scene->lstItem.empty()) << "the item is taken";
    EXPECT_EQ(Popups(), c.popups) << "icons rising over the protagonist";
    EXPECT_EQ(SoundRecorder::Heard(), c.requests) << "sound requests";
  }
}

TEST_F(FloorAndItems, AnItemTakenOnceGoesEvenWhenItsCommandsEndTheStep) {
  cPlayer& h = Hero(456, 456);
  AddItem(1, 0, 460, 460);
  AddItem(2, 0, 460, 460);
  h.nHP = 0;  // its commands leave the protagonist defeated
  // The result 2 ends the step early, but the first item is already off the list. Were it left
  // there, the next step would give it again.
  EXPECT_EQ(scene->ItemContact(h), 2);
  ASSERT_EQ(scene->lstItem.size(), 1u);
  EXPECT_EQ(scene->lstItem.front().nId, 2) << "the step ends after the first item";
  h.nHP = 10;
  EXPECT_EQ(scene->ItemContact(h), 0);
  EXPECT_TRUE(scene->lstItem.empty());
}

TEST_F(FloorAndItems, ARiderMovesWithItsPlatform) {
  scene->lstChara.resize(2);
  cStageChara& platform = scene->lstChara.back();
  platform.nId = 7;
  platform.dX = 502;
  platform.dY = 403;
  cPlayer& rider = Hero(456, 300);
  rider.bRiding = 1;
  rider.pRideChara = 7;
  // The platform's box as last recorded, with inclusive edges. Against its present place at (502,
  // 403) the platform has moved by 2 and 3, the amounts the rider receives.
  rider.rcAux = {500, 400, 563, 431};
  rider.dSpeedX = 0.5;
  rider.dSpeedY = 0.25;
  EXPECT_EQ(scene->RideFollow(rider, scene->lstChara), 0);
  // The sideways move is added to the rider's own speed: 0.5 + 2.
  EXPECT_DOUBLE_EQ(rider.dSpeedX, 2.5);
  EXPECT_DOUBLE_EQ(rider.dSpeedY, 0.25) << "a walking platform on the ground leaves the fall alone";
  platform.bAirborne = 1;
  rider.dSpeedX = 0;
  scene->RideFollow(rider, scene->lstChara);
  // Downward the move replaces the speed: 3, not 0.25 + 3. The recorded box is not renewed by
  // RideFollow, so each call here sees the same movement.
  EXPECT_DOUBLE_EQ(rider.dSpeedY, 3) << "a walking platform in the air takes its rider down with it";
  platform.bAirborne = 0;
  platform.SetPhysicsMode(2);
  rider.dSpeedX = 0;
  rider.dSpeedY = 0.25;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_DOUBLE_EQ(rider.dSpeedY, 3) << "so does a flying platform";

  rider.SetPhysicsMode(1);
  rider.dSpeedX = rider.dSpeedY = 0;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_EQ(rider.dSpeedX, 0) << "a flying rider is not carried";
  rider.SetPhysicsMode(0);
  // pRideChara holds a character's id, not a pointer, and is looked up in the list at each call,
  // so an id no character has simply finds no platform.
  rider.pRideChara = 8;
  scene->RideFollow(rider, scene->lstChara);
  EXPECT_EQ(rider.dSpeedX, 0) << "a platform that is gone carries nothing";
}

}  // namespace

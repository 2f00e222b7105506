/*
 * Drives the play scene one displayed frame at a time and checks which state it is in afterwards.
 * The fixture supplies the scene and a Frame call whose argument becomes the button word. The
 * tests steer the scene through shared globals (save data, system data, scene manager, loaded
 * stage) and often write nState directly instead of playing up to a situation. Where a state opens
 * with a set-up frame, nSubState goes back to 0 first, so that one frame builds the menu or banner
 * and a later one reacts to the button. The number of posted close requests stands for the program
 * ending.
 */
#include <gtest/gtest.h>

#include "frontend/scene_factory.h"
#include "play_fixture.h"
#include "records/replay_record.h"

namespace {

using PlayScene = PlayFixture;

// A result of 0 means there was no life to spend. Only the last row gives it, and the count stays
// at 0 instead of going negative. With 1 life the call still returns 1 and leaves 0, so spending
// the last life grants another attempt. A direct stage start and the count 999999 both leave the
// number untouched.
TEST_F(PlayScene, LivesRules) {
  struct {
    bool direct;
    int lives;
    int result;
    int after;
  } cases[] = {{true, 0, 1, 0},  {true, 5, 1, 5},  {false, 999999, 1, 999999},
               {false, 3, 1, 2}, {false, 1, 1, 0}, {false, 0, 0, 0}};
  for (auto c : cases) {
    bDirectStageStart = c.direct;
    cSaveData save;
    save.nLives = c.lives;
    EXPECT_EQ(scene->LoseLife(save), c.result) << c.direct << " " << c.lives;
    EXPECT_EQ(save.nLives, c.after) << c.direct << " " << c.lives;
  }
}

TEST_F(PlayScene, EnteringPlayStartsTheRunAfresh) {
  SaveData.nStartLives = 4;
  SaveData.nLives = 1;
  SaveData.nScore = 500;
  SaveData.nRankValue3 = 7;
  SaveData.bStartPosSet = 1;
  // With the link keyed, nLinkKey1 is the index of a variable and nLinkKey2 the value written to
  // it, so BeginPlay must leave 34 in Vars[12].
  SaveData.bLinkKeyed = 1;
  SaveData.nLinkKey1 = 12;
  SaveData.nLinkKey2 = 34;
  scene->nBannerTimer = 9;
  scene->bWaitRelease = 1;
  scene->lstMsgText.emplace_back();
  scene->BeginPlay();
  EXPECT_EQ(SaveData.nLives, 4);
  EXPECT_EQ(SaveData.nScore, 0);
  EXPECT_EQ(SaveData.nRankValue3, 0);
  EXPECT_EQ(SaveData.bStartPosSet, 0);
  EXPECT_EQ(SaveData.Vars[12], 34) << "the stage link's key variable";
  EXPECT_EQ(scene->nBannerTimer, 0);
  EXPECT_EQ(scene->bWaitRelease, 0);
  EXPECT_TRUE(scene->lstMsgText.empty());
  // The variable is cleared by hand so that a write by the second BeginPlay would show. Game type
  // 4 is the replay, where the link must not touch the variables.
  SaveData.Vars[12] = 0;
  SceneManager.nGameType = 4;
  scene->BeginPlay();
  EXPECT_EQ(SaveData.Vars[12], 0) << "not in a replay";
}

TEST_F(PlayScene, TheTimeLimitFallsOncePerSecondAndRunsOutRepeatedly) {
  scene->bNoTimeLimit = 0;
  scene->nTimeLeft = 2;
  FrameSkipCheck(0, 60);
  int first = -1, results = 0;
  // At 60 calls a second the limit goes 2 to 1 on call 60 and 1 to 0 on call 120, which is the
  // first report. Call 180 finds it at 0, reports again and does not go below 0, so 180 calls give
  // two results.
  for (int frame = 1; frame <= 180; ++frame) {
    if (scene->CountTimeLimit(-1)) {
      if (first < 0) first = frame;
      ++results;
    }
  }
  EXPECT_EQ(first, 120);
  EXPECT_EQ(results, 2) << "every second at 0 reports it again";
  EXPECT_EQ(scene->nTimeLeft, 0);
  scene->nTimeLeft = 999;
  FrameSkipCheck(0, 60);
  // Sixty calls make one full second, the point at which the +5 takes effect. A limit of 999 is
  // already the ceiling, so it must not move.
  for (int i = 0; i < 60; ++i) scene->CountTimeLimit(+5);
  EXPECT_EQ(scene->nTimeLeft, 999);
  scene->bNoTimeLimit = 1;
  scene->nTimeLeft = 0;
  // With the limit switched off, even a time of 0 reports nothing over two full seconds.
  for (int i = 0; i < 120; ++i) EXPECT_EQ(scene->CountTimeLimit(-1), 0);
}

TEST_F(PlayScene, ElapsedTimeInHundredthsStopsAtItsCap) {
  // The time is the frame count times 100 / 60, rounded down: 3 frames give 5 hundredths.
  for (int i = 0; i < 3; ++i) scene->CountElapsedTime();
  EXPECT_EQ(scene->nElapsedTime, 5);
  // The two fields are set to matching values, since 359997 * 100 / 60 is 599995. Two more frames
  // give 359999, which is 599998.33 and rounds down to 599998. Frame 360000 would give 600000, one
  // above the cap, so the time holds at 599999.
  scene->nElapsedFrames = 359997;
  scene->nElapsedTime = 599995;
  scene->CountElapsedTime();
  scene->CountElapsedTime();
  EXPECT_EQ(scene->nElapsedTime, 599998);
  scene->CountElapsedTime();
  scene->CountElapsedTime();
  EXPECT_EQ(scene->nElapsedTime, 599999);
  const int frames = scene->nElapsedFrames;
  scene->CountElapsedTime();
  EXPECT_EQ(scene->nElapsedFrames, frames) << "nothing counts at the cap";
}

TEST_F(PlayScene, AFrameRunsOneUpdatePerTick) {
  for (int level : {13, 5, 11}) {
    LoadedStage.SetHitLevel(level);
    // A hit level above 10 stands for the level less 10, so 13 runs 3 ticks, 5 runs 5 and 11 runs
    // 1. nStep holds the ticks of the latest frame, while nStepTotal goes on adding up across
    // frames, hence the difference from before.
    const int ticks = level > 10 ? level - 10 : level;
    const int before = scene->nStepTotal;
    Frame();
    EXPECT_EQ(scene->nStepTotal - before, ticks) << level;
    EXPECT_EQ(scene->nStep, ticks);
  }
  EXPECT_EQ(scene->nPlayFrames, 3);
  EXPECT_EQ(scene->nState, kPlayPlaying);
}

TEST_F(PlayScene, AResultRequestedByACommandEndsTheFrameAtItsTick) {
  LoadedStage.SetHitLevel(13);
  cPlayer& p = scene->Player();
  p.charDef.nMaxHp = p.nHP = 10;
  scene->nPendingResult = kStepClear;
  int before = scene->nStepTotal;
  Frame();
  // Hit level 13 would run 3 ticks. The pending result is acted on in the first, and the other two
  // are dropped.
  EXPECT_EQ(scene->nStepTotal - before, 1);
  EXPECT_EQ(scene->nState, kPlayClear);
  scene->nState = kPlayPlaying;
  scene->nPendingResult = kStepDefeat;
  before = scene->nStepTotal;
  Frame();
  EXPECT_EQ(scene->nStepTotal - before, 1);
  scene->nPendingResult = 3;  // not a result the frame acts on
  before = scene->nStepTotal;
  Frame();
  EXPECT_EQ(scene->nStepTotal - before, 3);
}

// An entry is removed when its count falls below 0, not when it reaches 0. With 3 ticks a frame, a
// count of 2 goes 1, 0, -1 and is gone, while a count of 3 ends the frame at 0 and lives until the
// next frame's first tick. kNoLifeLimit is never counted down.
TEST_F(PlayScene, LifetimesCountDownPerTick) {
  LoadedStage.SetHitLevel(13);
  scene->lstChara.resize(3);
  auto it = scene->lstChara.begin();
  it->nLifeSteps = 2;  // falls below 0 on the third tick
  (++it)->nLifeSteps = 3;
  (++it)->nLifeSteps = kNoLifeLimit;
  scene->lstItem.resize(2);
  scene->lstItem.front().nLifeSteps = 0;
  scene->lstItem.back().nLifeSteps = kNoLifeLimit;
  Frame();
  ASSERT_EQ(scene->lstChara.size(), 2u);
  EXPECT_EQ(scene->lstChara.front().nLifeSteps, 0);
  EXPECT_EQ(scene->lstChara.back().nLifeSteps, kNoLifeLimit);
  EXPECT_EQ(scene->lstItem.size(), 1u);
  Frame();
  EXPECT_EQ(scene->lstChara.size(), 1u);
}

TEST_F(PlayScene, ADyingProtagonistStopsTheLifetimes) {
  scene->lstChara.resize(1);
  // A count of 0 would be removed on the very first tick, so the entry's survival shows that no
  // lifetime was counted while the protagonist was dying.
  scene->lstChara.front().nLifeSteps = 0;
  scene->Player().bDying = 1;
  Frame();
  EXPECT_EQ(scene->lstChara.size(), 1u);
}

TEST_F(PlayScene, ButtonsStayReleasedAfterAMenuUntilLetGo) {
  scene->bWaitRelease = 1;
  // The button is physically down, but the scene hands on 0 while bWaitRelease is set. Only a
  // frame with the button up clears the flag, so a press that closed a menu cannot also act in
  // play.
  Frame(1);
  EXPECT_EQ(InputList[0].wButton, 0);
  EXPECT_EQ(scene->bWaitRelease, 1);
  Frame(0);
  EXPECT_EQ(scene->bWaitRelease, 0);
  Frame(1);
  EXPECT_EQ(InputList[0].wButton, 1);
}

TEST_F(PlayScene, ACloseRequestDuringAWaitOnlyClosesTheWindow) {
  scene->bClose = 1;
  Frame();
  Frame();
  EXPECT_EQ(plat::ClosePostCount(), 2);
  EXPECT_EQ(scene->nPlayFrames, 0);
}

TEST_F(PlayScene, ThePauseKeyOpensTheMenuAndCancelReturns) {
  keys.Press(plat::VK_SPACE);
  // An arbitrary sub-state that the pause has to store and give back, because the menu uses
  // nSubState for itself.
  scene->nSubState = 5;
  Frame();
  EXPECT_EQ(scene->nState, kPlayPause);
  EXPECT_EQ(scene->nResumeState, kPlayPlaying);
  EXPECT_EQ(scene->nResumeSubState, 5);
  EXPECT_EQ(scene->nPlayFrames, 0) << "the pause ends the frame at once";
  keys.ReleaseAll();
  Frame();
  EXPECT_EQ(MenuCursor.lpTop->nY, 1) << "the cursor starts on resume";
  // Button value 2 is the cancel button. It returns to the stored state and sets bWaitRelease, so
  // the same press does not reach the game.
  Frame(2);
  EXPECT_EQ(scene->nState, kPlayPlaying);
  EXPECT_EQ(scene->nSubState, 5);
  EXPECT_EQ(scene->bWaitRelease, 1);
}

// Story and challenge offer retry only when their setting is on and the stage has been cleared.
// Kinds 2 and 3 offer it regardless. The world map entry belongs to story alone and needs its own
// setting plus a cleared stage: row {0, 0, 1, 1} therefore gives no retry but a map entry.
TEST_F(PlayScene, PauseMenuEntriesByPlayKind) {
  struct {
    int kind;
    int retryAfterClear, mapAfterClear, cleared;
    int retry, map;
  } cases[] = {
      {0, 1, 1, 1, 1, 1}, {0, 1, 1, 0, 0, 0}, {0, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 0},
      {1, 1, 1, 0, 0, 0}, {2, 0, 0, 0, 1, 0}, {3, 0, 0, 0, 1, 0},
  };
  for (auto c : cases) {
    SceneManager.nPlayKind = c.kind;
    SystemData.bRetryAfterClearStory = SystemData.bRetryAfterClearChallenge = c.retryAfterClear;
    SystemData.bMapAfterClearStory = c.mapAfterClear;
    SaveData.nStageNo = 3;
    // Both clear records get the same flag, so the row's single cleared column holds whichever
    // record the kind of play looks at.
    SaveData.StageClear[3] = c.cleared;
    SaveData.ChallengeList.assign(5, cIntPair());
    SaveData.ChallengeList[2].nFirst = c.cleared;
    scene->nState = kPlayPause;
    // The scene is reused from row to row, so the sub-state must go back to 0 for the menu to be
    // built again with this row's settings.
    scene->nSubState = 0;
    Frame();
    ASSERT_EQ(scene->vecPauseMenu.size(), 4u);
    EXPECT_EQ(scene->vecPauseMenu[0].bEnabled, 1);
    EXPECT_EQ(scene->vecPauseMenu[1].bEnabled, 1);
    EXPECT_EQ(scene->vecPauseMenu[2].bEnabled, c.retry) << c.kind << c.retryAfterClear << c.cleared;
    EXPECT_EQ(scene->vecPauseMenu[3].bEnabled, c.map) << c.kind << c.mapAfterClear << c.cleared;
    EXPECT_EQ(scene->vecPauseMenu[1].strText, SystemData.Texts[20]);
  }
}

TEST_F(PlayScene, PauseMenuBackToTheTitle) {
  scene->nState = kPlayPause;
  Frame();
  MenuCursor.lpTop->nY = 0;
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_EQ(SceneManager.nNextMode, kModeTitle);
  EXPECT_EQ(plat::ClosePostCount(), 0);
  // A stage started from the command line ends the program instead.
  bDirectStageStart = true;
  scene->nState = kPlayPause;
  scene->nSubState = 0;
  // The button is still down from the previous choice. Clearing the latch and then running a frame
  // with the button up makes the next Frame(1) count as a new press.
  InputList[0].bTriggerLatch = 0;
  Frame();
  MenuCursor.lpTop->nY = 0;
  Frame(0);
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(PlayScene, PauseMenuRetryStartsTheStageAgain) {
  SceneManager.nPlayKind = 2;
  scene->nState = kPlayPause;
  Frame();
  MenuCursor.lpTop->nY = 2;
  // A marker value: only a fresh set-up of the stage brings it back to 0. Play kind 2 keeps the
  // retry entry enabled without a cleared stage.
  scene->nPlayFrames = 40;
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayReady);
  EXPECT_EQ(scene->nPlayFrames, 0) << "the stage was set up again";
  EXPECT_EQ(scene->bWaitRelease, 1);
}

// Only an editor's test play of a free stage from the command line goes without banners: a free
// stage started from the command line by a person, or a test play of another stage, shows them.
TEST_F(PlayScene, StartBanners) {
  // Each banner lasts 80 frames, and two run one after the other for 160. A replay (game type 4)
  // with both switched on shows only 80 frames' worth. The banners vanish entirely only when the
  // test play and direct start flags are both set; either one alone still gives 160.
  struct {
    int banner1, banner2, gameType;
    bool testPlay, direct;
    int frames;
  } cases[] = {{0, 1, 3, false, false, 80}, {1, 1, 3, false, false, 160}, {1, 0, 3, false, false, 80},
               {0, 0, 3, false, false, 0},  {1, 1, 4, false, false, 80},  {1, 1, 3, true, true, 0},
               {1, 1, 3, false, true, 160}, {1, 1, 3, true, false, 160}};
  for (auto c : cases) {
    LoadedStage.bStartBanner1 = c.banner1;
    LoadedStage.bStartBanner2 = c.banner2;
    SceneManager.nGameType = c.gameType;
    bTestPlay = c.testPlay;
    bDirectStageStart = c.direct;
    scene->nBannerTimer = scene->nBanner2Timer = 0;
    scene->nState = kPlayReady;
    int frames = 0;
    while (scene->nState == kPlayReady && frames < 1000) {
      Frame();
      ++frames;
    }
    // The loop also counts the frame that leaves the ready state, so it is taken off. Without
    // banners the loop runs once and the result is 0.
    EXPECT_EQ(frames - 1, c.frames) << c.banner1 << c.banner2 << c.gameType << c.testPlay << c.direct;
    EXPECT_EQ(scene->nState, kPlayPlaying);
    EXPECT_EQ(scene->nBannerTimer, 0);
  }
}

TEST_F(PlayScene, TheBannerStateStartsTheProtagonistsStandingAnimation) {
  LoadedStage.bStartBanner2 = 0;
  cPlayer& p = scene->Player();
  p.SetPhysicsMode(0);
  const std::int32_t stand[] = {1, 5, 1, -2, 0, 1};
  // Four sequences stand before the closing null pointer, numbered 0 to 3, so the sequence 3 set
  // below exists and differs from both expected standing sequences, 0 on the ground and 2 when
  // floating.
  const std::int32_t* const table[] = {stand, stand, stand, stand, nullptr};
  p.anime.Load(table);
  p.anime.Set(3, 1);
  p.anime.Step();
  scene->nState = kPlayReady;
  Frame();
  EXPECT_EQ(p.anime.nSeq, 0) << "locked frames give way";
  p.SetPhysicsMode(1);
  scene->nState = kPlayReady;
  Frame();
  EXPECT_EQ(p.anime.nSeq, 2) << "a floating protagonist";
}

TEST_F(PlayScene, GameOverReactsToAButtonAlreadyHeld) {
  scene->nState = kPlayGameOver;
  // The first frame in this state already has the button down, and it counts: no release or new
  // press is needed. When the pause key is down in the same frame, the pause wins and game over
  // becomes the state to resume.
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_EQ(SceneManager.nNextMode, kModeTitle);
  scene->nState = kPlayGameOver;
  keys.Press(plat::VK_SPACE);
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayPause);
  EXPECT_EQ(scene->nResumeState, kPlayGameOver);
}

TEST_F(PlayScene, MissResolution) {
  struct {
    int gameType, playKind, missMenu, lives;
    int state, livesAfter;
  } cases[] = {
      {4, 2, 0, 3, kPlayReady, 3},     // a replay starts the attempt again
      {3, 2, 0, 0, kPlayGameOver, 0},  // no life left
      {3, 2, 0, 2, kPlayReady, 1},     // the stage again
      {0, 0, 1, 2, kPlayMissMenu, 1},  // story with the miss menu
      {1, 0, 0, 2, kPlayReady, 1},     // story without it
      {2, 1, 1, 2, kPlayReady, 1},     // the miss menu is story's only
      {3, 2, 0, 999999, kPlayReady, 999999},
  };
  for (auto c : cases) {
    SceneManager.nGameType = c.gameType;
    SceneManager.nPlayKind = c.playKind;
    SystemData.bMissMenu = c.missMenu;
    SaveData.nLives = c.lives;
    SaveData.StoreStageStart();
    scene->nState = kPlayPlaying;
    scene->ResolveMiss();
    EXPECT_EQ(scene->nState, c.state) << c.gameType << c.playKind << c.missMenu << c.lives;
    EXPECT_EQ(SaveData.nLives, c.livesAfter) << c.gameType << c.playKind << c.missMenu << c.lives;
  }
  bDirectStageStart = true;
  SceneManager.nGameType = 3;
  // The same 0 lives led to game over in the table above. The direct start makes the difference,
  // because LoseLife then succeeds without spending anything.
  SaveData.nLives = 0;
  scene->ResolveMiss();
  EXPECT_EQ(scene->nState, kPlayReady) << "a stage from the command line never loses a life";
}

// After a miss the game variables go back to their values at the stage's start only where the
// system data says so for the kind of play: a stage started from the command line by its own
// setting, story, challenge and free play by theirs; a replay always.
TEST_F(PlayScene, AMissRestoresTheVariablesByTheSettingOfItsKindOfPlay) {
  // The first four values must keep the order of the settings array below, since they are compared
  // with its index. kNone matches no index, so with others false every setting ends up off.
  enum { kStory, kChallenge, kFree, kDirect, kNone };
  struct {
    const char* what;
    int gameType, playKind;
    bool direct;
    int setting;  // the one setting that is on, or the one that is off with `others`
    bool others;
    bool restored;
  } cases[] = {
      {"story, its setting on", 1, 0, false, kStory, false, true},
      {"story, only the others on", 1, 0, false, kStory, true, false},
      {"challenge, its setting on", 2, 1, false, kChallenge, false, true},
      {"challenge, only the others on", 2, 1, false, kChallenge, true, false},
      {"free play, its setting on", 3, 2, false, kFree, false, true},
      {"free play, only the others on", 3, 2, false, kFree, true, false},
      {"from the command line, its setting on", 3, 2, true, kDirect, false, true},
      {"from the command line, only the others on", 3, 2, true, kDirect, true, false},
      {"replay kind, every setting off", 3, 3, false, kNone, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int* settings[] = {&SystemData.bRestoreVarsStory, &SystemData.bRestoreVarsChallenge,
                       &SystemData.bRestoreVarsFree, &SystemData.bRestoreVarsDirect};
    // Without others, only the row's own setting is on; with it, all but that one are on. For
    // kChallenge (1) that gives 0, 1, 0, 0 or 1, 0, 1, 1, so a scene reading the wrong setting
    // fails one of the two rows.
    for (int i = 0; i < 4; ++i) *settings[i] = (i == c.setting) != c.others;
    SceneManager.nGameType = c.gameType;
    SceneManager.nPlayKind = c.playKind;
    SystemData.bMissMenu = 0;
    bDirectStageStart = c.direct;
    SaveData.nLives = 3;
    // Vars[5] is 1 when the stage start is stored and 2 at the miss, so the value read afterwards
    // tells whether it was restored.
    SaveData.Vars[5] = 1;
    SaveData.StoreStageStart();
    SaveData.Vars[5] = 2;
    scene->nState = kPlayPlaying;
    scene->ResolveMiss();
    EXPECT_EQ(SaveData.Vars[5], c.restored ? 1 : 2);
    EXPECT_EQ(SaveData.nLives, c.direct ? 3 : 2) << "lives follow their own rule, whatever the variables do";
  }
  bDirectStageStart = false;
}

TEST_F(PlayScene, MissMenu) {
  scene->nState = kPlayMissMenu;
  scene->nSubState = 0;
  Frame();
  EXPECT_EQ(MenuCursor.lpTop->nY, 0);
  // Row 1 leads to the world map and row 0, where the cursor starts, is retry. The second half of
  // the test leaves the cursor alone and therefore retries.
  MenuCursor.lpTop->nY = 1;
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_EQ(SceneManager.nNextMode, kModeWorldMap);
  EXPECT_EQ(SaveData.bMapReturn, 1);
  scene->nState = kPlayMissMenu;
  scene->nSubState = 0;
  // This frame opens the menu and also lets go of the button held above, so the following Frame(1)
  // is a new press.
  Frame(0);
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayReady) << "retry";
}

TEST_F(PlayScene, StageClearWithoutConfirmationLeavesAfterTheBanner) {
  LoadedStage.nClearSetting31 = 1;
  LoadedStage.bClearBanner = 1;
  scene->nState = kPlayClear;
  scene->nSubState = 0;
  int frames = 0;
  while (scene->nState == kPlayClear && frames < 500) {
    Frame();
    ++frames;
  }
  // The banner needs 200 / 4 = 50 frames and one more leaves the state. With the banner off, two
  // frames are enough.
  EXPECT_EQ(frames, 51) << "4 per frame up to 200, then the leaving frame";
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  LoadedStage.bClearBanner = 0;
  scene->nState = kPlayClear;
  scene->nSubState = 0;
  frames = 0;
  while (scene->nState == kPlayClear && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 2);
}

TEST_F(PlayScene, StageClearWaitsForTheButton) {
  LoadedStage.nClearSetting31 = 0;
  LoadedStage.bClearBanner = 0;
  scene->nState = kPlayClear;
  scene->nSubState = 0;
  // Ten frames is well past the two that the unconfirmed clear takes without a banner, so staying
  // in this state is due to the wait for the button.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(scene->nState, kPlayClear);
  Frame(1);
  EXPECT_EQ(scene->nState, kPlayFadeOut);
  EXPECT_EQ(scene->nBannerTimer, 0);
}

TEST_F(PlayScene, FadeOutMakesTheRequestedModeCurrent) {
  SceneManager.nGameType = 0;
  SceneManager.nNextMode = kModeWorldMap;
  // Set to something other than 60 so that the fade-out's return to the normal rate can be seen.
  SceneManager.nFrameRate = 30;
  scene->nState = kPlayFadeOut;
  int frames = 0;
  while (scene->nState == kPlayFadeOut && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 10) << "a fade of step 10 draws ceil(90 / 10) + 1 frames";
  EXPECT_EQ(scene->nState, -1) << "the next entry runs Init again";
  EXPECT_EQ(SceneManager.nMode, kModeWorldMap);
  EXPECT_EQ(SceneManager.nPrevMode, kModePlay);
  EXPECT_EQ(SceneManager.nFrameRate, 60);
}

TEST_F(PlayScene, AFreeStageThatCannotBeReloadedClosesTheProgram) {
  SceneManager.nGameType = 3;
  SaveData.bSeries = 0;
  LoadedStage.strFileName = "no_such_stage.stg4_000";
  scene->nState = kPlayFadeOut;
  for (int i = 0; i < 100 && scene->nState == kPlayFadeOut; ++i) Frame();
  EXPECT_GE(plat::ClosePostCount(), 1);
  // The mode change goes through even though the reload failed and the close was posted.
  EXPECT_EQ(SceneManager.nMode, SceneManager.nNextMode);
}

// The fade-out reloads the free stage only in free play outside a numbered series, or for a stage
// from the command line: a story stage or a stage of a series leaves the loaded stage alone (here
// a stage file that does not exist, whose reload would close the program).
TEST_F(PlayScene, OnlyAFreeStageIsReloadedByTheFadeOut) {
  // A posted close serves as the sign that a reload was tried, since the missing file makes it
  // fail. The last row shows that a direct start reloads even with a story game type and the
  // series flag set, both of which prevent it otherwise.
  struct {
    int gameType, series;
    bool direct, reloads;
  } cases[] = {
      {3, 0, false, true}, {3, 1, false, false}, {0, 0, false, false}, {1, 0, false, false}, {0, 1, true, true}};
  for (auto c : cases) {
    // The count adds up over the whole test, so without this reset a close from an earlier row
    // would pass for a reload in this one.
    plat::ResetClosePostCount();
    SceneManager.nGameType = c.gameType;
    SaveData.bSeries = c.series;
    bDirectStageStart = c.direct;
    LoadedStage.strFileName = "no_such_stage.stg4_000";
    scene->nState = kPlayFadeOut;
    for (int i = 0; i < 100 && scene->nState == kPlayFadeOut; ++i) Frame();
    EXPECT_EQ(plat::ClosePostCount() > 0, c.reloads) << c.gameType << c.series << c.direct;
  }
}

TEST_F(PlayScene, InitWithoutTheStandardSurfacesClosesTheProgramBeforeTheSetUp) {
  cPlayScene fresh;
  // The global must point to the scene under test while Update runs. It is set back at the end,
  // because fresh is a local object and the pointer would otherwise outlive it.
  lpPlayScene = &fresh;
  SceneManager.nPrevMode = kModeTitle;
  fresh.Update();
  EXPECT_GE(plat::ClosePostCount(), 1);
  EXPECT_TRUE(fresh.vecPlayer.empty());
  EXPECT_EQ(fresh.nState, 0) << "the state goes on to the fade-in all the same";
  EXPECT_EQ(fresh.vecRank.size(), 5u);
  lpPlayScene = scene;
}

TEST_F(PlayScene, TheFrameDriverCreatesThePlaySceneForMode4) {
  lpPlayScene = nullptr;
  cScene* made = CreateSceneForMode(kModePlay);
  EXPECT_NE(dynamic_cast<cPlayScene*>(made), nullptr);
  // The test owns the scene made here and deletes it. The check before it is an EXPECT, not an
  // ASSERT, so a failure still reaches the delete and the restoring of the fixture's pointer.
  delete made;
  lpPlayScene = scene;
}

}  // namespace

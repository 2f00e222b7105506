// The object and presentation commands: vanish, graphics, animations, effects, pictures,
// backgrounds, sounds and code.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "command_fixture.h"
#include "draw/global_objects.h"
#include "records/frame_tables.h"
#include "records/stage.h"
#include "stage/action_executors.h"
#include "stage/command_impl.h"
#include "stage/play_code_host.h"
#include "stage/shot_object.h"

namespace {

// Runs single event commands straight on a prepared scene and checks what they leave in
// characters, shots, effects, pictures, layers and the sound log. A test fills a command's number
// list, hands it to the command's function with an acting character, then reads the scene, which
// the command reaches through globals as well as through its arguments. A shot stands in the
// scene's list, its shooter's links and its force's list, so removing one has to clear all three.
// Several tests run a command repeatedly on the same scene, so their later expectations depend on
// the earlier steps.
class ObjectCommands : public CommandFixture {
 protected:
  // A shot of a force, fired by a shooter (its owner link) and in the lists of the scene.
  cShot& Fire(cChara& shooter, int force, bool onScreen = true) {
    // The shot is built in place at the end of a linked list, so the reference and the pointers
    // stored below stay valid while other shots come and go. The force is used as an index and
    // needs a list of its own in the scene.
    cShot& s = *scene->lstShot.emplace(scene->lstShot.end());
    s.nForce = force;
    s.bActive = 1;
    s.bOnScreen = onScreen ? 1 : 0;
    s.pShooter = &shooter;
    shooter.vecShotLinks.push_back({&s, kSummonerSlot});
    scene->vecShotForceList[static_cast<std::size_t>(force)].push_back(&s);
    return s;
  }
  // Compares addresses only and reads nothing from the shot, so it can be asked about one that was
  // already erased. Ask before firing another shot, as a new one may get the same address.
  bool Alive(const cShot& s) {
    return std::any_of(scene->lstShot.begin(), scene->lstShot.end(), [&](const cShot& x) { return &x == &s; });
  }
};

TEST_F(ObjectCommands, VanishCharactersOfAForceOnScreen) {
  cStageChara& offScreen = NewChara(2, 2, 2000, 500);
  cStageChara& onScreen = NewChara(3, 2, 500, 500);
  cStageChara& steered = NewChara(4, 2, 520, 500, 0);
  cStageChara& otherForce = NewChara(5, 3, 540, 500);
  ASSERT_EQ(offScreen.bOnScreen, 0);
  // The numbers are what to vanish (0: characters of a force), the force, and the range (0: on the
  // screen only, 1: everywhere).
  cEdCmd cmd = Cmd(24, {0, 2, 0});
  CmdVanishRun(onScreen, cmd);  // the acting character is in the list too
  EXPECT_EQ(offScreen.bVanish, 0);
  EXPECT_EQ(onScreen.bVanish, 1);
  EXPECT_EQ(steered.bVanish, 0);
  EXPECT_EQ(steered.nHP, 0) << "a player-controlled character is defeated instead";
  EXPECT_EQ(otherForce.bVanish, 0);
  EXPECT_EQ(scene->bDefeatCheck, 1);

  // The first run raised the flag, so it is lowered here. With the player-controlled character out
  // of the force's list, only the acting character is left to vanish on the screen, and its going
  // alone must not ask for a defeat check.
  scene->bDefeatCheck = 0;
  scene->vecForceList[2].remove(&steered);
  onScreen.bVanish = 0;
  CmdVanishRun(onScreen, cmd);
  EXPECT_EQ(onScreen.bVanish, 1);
  EXPECT_EQ(scene->bDefeatCheck, 0) << "not on the acting character's account";

  cEdCmd all = Cmd(24, {0, 2, 1});
  CmdVanishRun(Player(), all);
  EXPECT_EQ(offScreen.bVanish, 1) << "the whole range";
}

// Only active characters of the force go; a player-controlled one loses its hit points; "子以下のキャラ"
// leaves the shots of the characters it vanishes.
TEST_F(ObjectCommands, VanishPassesOverInactiveCharactersAndDefeatsPlayerOnes) {
  // The range is 1 here, so being off the screen cannot be what spares the inactive character.
  cStageChara& asleep = NewChara(2, 2, 500, 500);
  asleep.bActive = 0;
  cStageChara& steered = NewChara(3, 2, 520, 500, 0);
  steered.nHP = 5;
  cEdCmd force = Cmd(24, {0, 2, 1});
  CmdVanishRun(Player(), force);
  EXPECT_EQ(asleep.bVanish, 0) << "an inactive character stays";
  EXPECT_EQ(steered.nHP, 0);
  EXPECT_EQ(steered.bVanish, 0);

  cStageChara& a = NewChara(4, 1, 500, 500);
  cStageChara& b = NewChara(5, 1, 500, 500);
  b.SetSummoner(&a);
  // The shot belongs to the child that vanishes. Kind 2 takes the summoned characters and must
  // leave this shot in the scene's list.
  cShot& childs = Fire(b, 1);
  cEdCmd children = Cmd(24, {2, 0, 0});
  CmdVanishRun(a, children);
  EXPECT_EQ(b.bVanish, 1);
  EXPECT_TRUE(Alive(childs)) << "the characters only";
}

TEST_F(ObjectCommands, VanishShotsOfAForce) {
  cStageChara& shooter = NewChara(2, 1, 500, 500);
  cShot& a = Fire(shooter, 1);
  cShot& off = Fire(shooter, 1, false);
  cShot& b = Fire(shooter, 1);
  cShot& other = Fire(shooter, 2);
  cEdCmd cmd = Cmd(24, {1, 1, 0});

  // During the combat pass the command only marks the shots, so all four stay in the list. The
  // marked run comes first because the second one, outside the pass, erases the shots at once.
  scene->bCombatPass = 1;
  CmdVanishRun(Player(), cmd);
  EXPECT_EQ(scene->lstShot.size(), 4u);
  EXPECT_EQ(a.nHitFlag + b.nHitFlag, 2) << "the combat pass erases them";
  EXPECT_EQ(off.nHitFlag + other.nHitFlag, 0);

  scene->bCombatPass = 0;
  CmdVanishRun(Player(), cmd);
  EXPECT_FALSE(Alive(a));
  EXPECT_FALSE(Alive(b));
  EXPECT_TRUE(Alive(off));
  EXPECT_TRUE(Alive(other));
  // The force's list holds plain pointers, so the erased shots must leave it too; a pointer left
  // behind would dangle.
  EXPECT_EQ(scene->vecShotForceList[1], (std::list<cShot*>{&off}));
}

TEST_F(ObjectCommands, VanishSummonedCharactersDeepestFirst) {
  cStageChara& a = NewChara(2, 1, 500, 500);
  cStageChara& b = NewChara(3, 1, 500, 500);
  cStageChara& c = NewChara(4, 1, 500, 500);
  cStageChara& d = NewChara(5, 1, 500, 500);
  cStageChara& e = NewChara(6, 1, 500, 500);
  // The tree is a over b and c, b over d, c over e. That d vanishes shows the search goes below
  // the direct children; e is active and stays only because its summoner c is inactive.
  b.SetSummoner(&a);
  c.SetSummoner(&a);
  d.SetSummoner(&b);
  e.SetSummoner(&c);
  c.bActive = 0;
  cEdCmd cmd = Cmd(24, {2, 0, 0});
  CmdVanishRun(a, cmd);
  EXPECT_EQ(a.bVanish, 0);
  EXPECT_EQ(b.bVanish, 1);
  EXPECT_EQ(d.bVanish, 1);
  EXPECT_EQ(c.bVanish, 0) << "an inactive child is passed over";
  EXPECT_EQ(e.bVanish, 0) << "with everything below it";
}

TEST_F(ObjectCommands, VanishShotsOfChildrenAndOwnShots) {
  cStageChara& a = NewChara(2, 1, 500, 500);
  cStageChara& b = NewChara(3, 1, 500, 500);
  b.SetSummoner(&a);
  cShot& own = Fire(a, 1);
  cShot& childs = Fire(b, 1);

  // Kind 5 starts taking shots one level down: a keeps its own, while b vanishes and loses its
  // shot from the scene and from its links.
  cEdCmd grand = Cmd(24, {5, 0, 0});  // "子以下のキャラと孫以下のショット"
  CmdVanishRun(a, grand);
  EXPECT_TRUE(Alive(own));
  EXPECT_FALSE(Alive(childs));
  EXPECT_EQ(b.bVanish, 1);
  EXPECT_TRUE(b.vecShotLinks.empty());

  cShot& more = Fire(b, 1);
  // The child is put back to not vanished before the next run. Kind 4 differs from kind 5 in that
  // the acting character's own shots go as well.
  b.bVanish = 0;
  cEdCmd both = Cmd(24, {4, 0, 0});  // "子以下のキャラと子以下のショット"
  CmdVanishRun(a, both);
  EXPECT_FALSE(Alive(own));
  EXPECT_FALSE(Alive(more));
  EXPECT_TRUE(a.vecShotLinks.empty());

  cShot& last = Fire(a, 1);
  cEdCmd ownOnly = Cmd(24, {3, 0, 0});  // "子のショット"
  // Shots reached through their shooter follow the combat pass rule too: the shot is marked and
  // stays in the list.
  scene->bCombatPass = 1;
  CmdVanishRun(a, ownOnly);
  EXPECT_TRUE(Alive(last));
  EXPECT_EQ(last.nHitFlag, 1);
}

// The executor table's rows of the vanish and sound commands: the kind number picks them.
TEST_F(ObjectCommands, TheExecutorTableRunsVanishAndSoundByTheirKinds) {
  cStageChara& a = NewChara(2, 1, 400, 500);
  cStageChara& foe = NewChara(2, 2, 500, 500);
  cEdCmd vanish = Cmd(24, {0, 2, 1});  // "消滅": the characters of force 2
  cActionElem elem;
  elem.pCmd = &vanish;
  // The table is indexed by the command's kind number, and the row finds its command through the
  // element's pointer, so the command must outlive the call.
  ExecutorTable[24](a, elem);
  EXPECT_EQ(foe.bVanish, 1);
  command_test::Sounds().clear();
  cEdCmd sound = Cmd(35, {3});  // "効果音": the project's sound 3
  elem.pCmd = &sound;
  ExecutorTable[35](a, elem);
  // Sound 3 is logged as 19, which is 3 + 16; the sound test further down has 4 logged as 20 in
  // the same way.
  EXPECT_EQ(command_test::Sounds(), std::vector<int>{19});
}

TEST_F(ObjectCommands, GraphicAndAnimationSet) {
  cStageChara& c = NewChara(2, 1, 500, 500);
  cEdCmd cmd = Cmd(26, {4, 300, -7});
  cActionElem elem;
  elem.pCmd = &cmd;
  CmdGraphic(c, elem);
  EXPECT_EQ(DefGraphicKind(c.charDef), 4);
  EXPECT_EQ(DefGraphic(c.charDef), 300);
  // The graphic number is kept twice, in the character's definition and in the character itself,
  // and the command has to set both.
  EXPECT_EQ(c.nGraphic, 300);
  EXPECT_EQ(DefBaseRow(c.charDef), -7);
}

TEST_F(ObjectCommands, AnimationRunsGoToTheFrontOncePerTick) {
  // The frame table is global, so its contents are kept here and put back on the last line.
  // Command number 1 picks the second sequence, whose first frame shows 7 and whose three entries
  // include the end mark.
  const SequenceTable saved = AnimeFrameTable;
  AnimeFrameTable = {{{5, 6, 0}, {kAnimeEnded, 0, 0}}, {{7, 12, 1}, {8, 6, 0}, {kAnimeEnded, 0, 0}}};
  cStageChara& c = NewChara(2, 1, 500, 500);
  cFlowRun run;
  run.nId = 42;
  scene->pCurFlowRun = &run;
  cEdCmd cmd = Cmd(28, {1});
  cActionElem elem;
  elem.pCmd = &cmd;
  for (int tick = 0; tick < 3; ++tick) CmdAnime(c, elem);
  // The scene points at a local flow run, so the pointer is cleared before that run goes out of
  // scope. It also sets up the last call, which has no flow and gets -1.
  scene->pCurFlowRun = nullptr;
  ASSERT_EQ(c.lstTimedAnime.size(), 3u);
  for (const cTimedAnime& t : c.lstTimedAnime) {
    EXPECT_EQ(t.nFlowId, 42);
    ASSERT_EQ(t.anime.Seqs.size(), 1u);
    EXPECT_EQ(t.anime.Seqs[0].size(), 3u);
    EXPECT_EQ(t.anime.Current(), 7);
  }
  // The old front run is stepped first, so a timer of 0 together with flow number -1 identifies
  // the run just added.
  c.lstTimedAnime.front().anime.Step();
  CmdAnime(c, elem);
  EXPECT_EQ(c.lstTimedAnime.front().nFlowId, -1) << "without a flow";
  EXPECT_EQ(c.lstTimedAnime.front().anime.nTimer, 0) << "the new run is at the front";
  AnimeFrameTable = saved;
}

TEST_F(ObjectCommands, EffectPositions) {
  scene->ScrollX.dPos = 320;
  scene->ScrollY.dPos = 0;
  cStageChara& c = NewChara(2, 1, 500, 500);
  c.rcScreen[0] = 100;
  c.rcScreen[1] = 50;
  Player().rcScreen[0] = 10;
  Player().rcScreen[1] = 20;
  struct Case {
    int mode, cx, cy, ox, oy;
    double x, y;
  } const cases[] = {
      {0, 0, 0, 0, 0, 608, 216},
      {1, 0, 0, 1, 2, 100 + 16 + 320 - 32 + 1, 50 + 16 - 24 + 2},
      {2, 0, 0, 0, 0, 10 + 16 + 320 - 32, 20 + 16 - 24},
      {3, 2, 3, 5, 6, 64 + 320 + 5, 96 + 6},
      {4, 0, 0, 5, 6, 325, 326},
  };
  // Modes 0 to 2 centre the 64 x 48 effect: on the screen, mode 0 gives x = 320 scroll + 320 - 32
  // = 608 and y = 0 + 240 - 24 = 216. Modes 3 and 4 place its top left by 32-pixel cells, without
  // centring.
  for (const Case& k : cases) {
    double x = 0, y = 0;
    EffectPosition(x, y, 64, 48, c, k.mode, k.cx, k.cy, k.ox, k.oy);
    EXPECT_EQ(x, k.x) << k.mode;
    EXPECT_EQ(y, k.y) << k.mode;
  }
  // The vertical scroll and offsets count as the horizontal ones do.
  scene->ScrollY.dPos = 100;
  // Mode 4 is the one that ignores the vertical scroll: row 2 with offset 6 gives 320 + 2 * 32 + 6
  // = 390 although the scroll is now 100. Mode 3 adds it: 3 * 32 + 100 + 6 = 202.
  const Case scrolled[] = {
      {0, 0, 0, 3, 4, 320 + 320 - 32 + 3, 100 + 240 - 24 + 4},
      {1, 0, 0, 1, 2, 100 + 16 + 320 - 32 + 1, 50 + 16 + 100 - 24 + 2},
      {2, 0, 0, 0, 5, 10 + 16 + 320 - 32, 20 + 16 + 100 - 24 + 5},
      {3, 2, 3, 5, 6, 64 + 320 + 5, 96 + 100 + 6},
      {4, 1, 2, 5, 6, 352 + 5, 384 + 6},
  };
  for (const Case& k : scrolled) {
    double x = 0, y = 0;
    EffectPosition(x, y, 64, 48, c, k.mode, k.cx, k.cy, k.ox, k.oy);
    EXPECT_EQ(x, k.x) << k.mode;
    EXPECT_EQ(y, k.y) << k.mode;
  }
}

TEST_F(ObjectCommands, EffectNumberZeroRemovesEveryEffect) {
  scene->lstEffect.resize(3);
  cEdCmd cmd = Cmd(29, {0, 0, 0, 0, 0, 0, 100, 0});
  CmdEffectRun(Player(), cmd);
  EXPECT_TRUE(scene->lstEffect.empty());
}

TEST_F(ObjectCommands, EffectsAreScaledAndPlaced) {
  Database.m_Effect.resize(3);
  Database.m_Effect[2].nWidth = 33;
  Database.m_Effect[2].nHeight = 20;
  Database.m_Effect[2].Frames = {cIntPair(0, 2), cIntPair(1, 3), cIntPair(2, 5)};
  scene->ScrollX.dPos = 320;
  scene->ScrollY.dPos = 0;
  // The fifth number is the horizontal offset and the seventh the scale in percent. Centring uses
  // the scaled size, so x = 320 + 320 - 50 / 2 + 7 = 622 and y = 240 - 30 / 2 = 225.
  cEdCmd cmd = Cmd(29, {2, 0, 0, 0, 7, 0, 150, 0});
  CmdEffectRun(Player(), cmd);
  ASSERT_EQ(scene->lstEffect.size(), 1u);
  const cEffectObj& e = scene->lstEffect.front();
  EXPECT_EQ(e.nEffect, 2);
  EXPECT_EQ(e.nWidth, 50) << "49.5 rounds away from zero";
  EXPECT_EQ(e.nHeight, 30);
  EXPECT_EQ(e.dX, 320 + 320 - 25 + 7) << "centred on the screen";
  EXPECT_EQ(e.dY, 240 - 15);
  EXPECT_EQ(e.bRunWhileFrozen, 0);

  scene->bClose = 1;
  CmdEffectRun(Player(), cmd);
  EXPECT_EQ(scene->lstEffect.size(), 1u) << "nothing while the window closes";
}

// Pictures, their surfaces and their descriptions are three lists matched by position alone, so a
// removal has to take the same place out of each.
class PictureCommand : public ObjectCommands {
 protected:
  // Pictures with (ID switch, ID) and a surface and description each, marked by their scale.
  void Add(int hasId, int id, int mark) {
    cPictureObj p;
    p.bHasId = hasId;
    p.nPicId = id;
    p.nWidth = mark;
    scene->lstPicture.push_back(p);
    PictureSurfaces.push_back(DDSURFACEDATA{});
    PictureSurfaces.back().nWidth = mark;
    PictureInfos.push_back(DDSURFACEINFO{});
    PictureInfos.back().nWidth = mark;
  }
  // Returns the marks of the pictures left, in order, after checking that the other two lists hold
  // the same marks at the same places.
  std::vector<int> Marks() {
    std::vector<int> v;
    for (const cPictureObj& p : scene->lstPicture) v.push_back(p.nWidth);
    std::vector<int> s, i;
    for (const DDSURFACEDATA& d : PictureSurfaces) s.push_back(d.nWidth);
    for (const DDSURFACEINFO& d : PictureInfos) i.push_back(d.nWidth);
    EXPECT_EQ(v, s) << "the surfaces run parallel to the pictures";
    EXPECT_EQ(v, i) << "and so do their descriptions";
    return v;
  }
};

TEST_F(PictureCommand, RemovingPictures) {
  Add(0, 0, 1);
  Add(1, 7, 2);
  Add(1, 7, 3);
  Add(1, 8, 4);
  cEdCmd none = PicCmd(0, 1, 9);
  CmdPictureRun(Player(), none);
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 3, 4})) << "no picture with ID 9: nothing";
  cEdCmd seven = PicCmd(0, 1, 7);
  CmdPictureRun(Player(), seven);
  EXPECT_EQ(Marks(), (std::vector<int>{1, 3, 4})) << "only the first with ID 7";
  // With the ID switch off the 7 is ignored, and pictures with another ID or none go too.
  cEdCmd all = PicCmd(0, 0, 7);
  CmdPictureRun(Player(), all);
  EXPECT_EQ(Marks(), std::vector<int>{});
}

TEST_F(PictureCommand, AFileThatDoesNotLoadShowsNothing) {
  Add(1, 7, 2);
  Add(0, 0, 3);
  Database.m_Picture.resize(2);
  Database.m_Picture[1].strFile = "bmp\\NoSuchPicture.bmp";
  // Picture 1 is to replace the one with ID 7. The old one is removed even though the new file
  // fails to load, and the failure shows one message box and posts a close.
  cEdCmd replace = PicCmd(1, 1, 7);
  CmdPictureRun(Player(), replace);
  EXPECT_EQ(Marks(), std::vector<int>{3}) << "the old picture went; the lists stay parallel";
  const auto boxes = plat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "bmp\\NoSuchPicture.bmp 読み込み失敗！");
  EXPECT_EQ(plat::ClosePostCount(), 1);
}

TEST_F(ObjectCommands, BackgroundLayers) {
  LoadedStage.vecBgLayer.assign(2, cBgLayer());
  LoadedStage.vecBgLayer[1].bVisible = 1;
  // The cases run in order on one layer, each starting from the state the last one left. Layers
  // count from 1, so 2 means index 1, while 0 and 3 are out of range and change nothing. Action 0
  // shows, 1 hides, 2 switches over, and 3 leaves a visible layer visible.
  struct Case {
    int layer, action, visible;
  } const cases[] = {{2, 1, 0}, {2, 2, 1}, {2, 2, 0}, {2, 2, 1}, {2, 3, 1}, {0, 1, 1}, {3, 1, 1}, {2, 1, 0}, {2, 0, 1}};
  for (const Case& k : cases) {
    cEdCmd cmd = Cmd(34, {k.layer, k.action});
    CmdBackgroundRun(Player(), cmd);
    EXPECT_EQ(LoadedStage.vecBgLayer[1].bVisible, k.visible) << k.layer << " " << k.action;
    EXPECT_EQ(LoadedStage.vecBgLayer[0].bVisible, 1);
  }
}

TEST_F(ObjectCommands, SoundsHeardFromCharactersOnScreen) {
  cStageChara& off = NewChara(2, 1, 2000, 500);
  cEdCmd cmd = Cmd(35, {4});
  cmd.bSoundFilter = 0;
  CmdSoundRun(cmd, off);
  cmd.bSoundFilter = 1;
  CmdSoundRun(cmd, off);
  CmdSoundRun(cmd, Player());
  cEdCmd silent = Cmd(35, {0});
  CmdSoundRun(silent, Player());
  // The two entries come from the first and third calls: the filter silences only the character
  // off the screen, and sound 0 plays nothing.
  EXPECT_EQ(command_test::Sounds(), (std::vector<int>{20, 20}));
}

TEST_F(ObjectCommands, CodeWorksOnTheCharacterAndTheScene) {
  cStageChara& c = NewChara(2, 1, 500, 500);
  c.charDef.nMaxHp = 50;
  c.nHP = 10;
  c.SetTarget(0, &Player(), 0);
  // The target needs its variables allocated before the code writes to one of them through "tg".
  Player().vecVar.assign(kCharaVars, 0);
  cEdCmd cmd;
  cmd.nKind = 37;
  // One text holds several assignments parted by spaces. "my" reaches the acting character, "tg"
  // its target in slot 0, and "S4" the stage variable 4.
  cmd.strText = "my.v2 = 7 my.hp = 30 tg.v1 = 3 S4 = 11 my.power = 9";
  cActionElem elem;
  elem.pCmd = &cmd;
  CmdCode(c, elem);
  EXPECT_EQ(c.vecVar[2], 7);
  EXPECT_EQ(c.nHP, 30);
  EXPECT_EQ(Player().vecVar[1], 3);
  EXPECT_EQ(scene->vecStageVar[4], 11);
  EXPECT_EQ(c.charDef.nPower, 9);
  EXPECT_EQ(c.gaugeHP.nFrames, 120) << "the HP change is shown";
}

TEST_F(ObjectCommands, CodeHostReachesTheGame) {
  cStageChara& c = NewChara(2, 1, 500, 500);
  cPlayCodeHost host;
  EXPECT_EQ(host.Protagonist(), &Player());
  EXPECT_EQ(host.Target(&c, 0), nullptr);
  EXPECT_EQ(host.Target(&c, 9), nullptr);
  c.SetTarget(3, &Player(), 0);
  EXPECT_EQ(host.Target(&c, 3), &Player());
  // The host hands out references, so writing the sight changes only the stored number; the apply
  // call then works out the pixels, 5 * 16 = 80. The scroll speed below follows the same two
  // steps, and 30 becomes 30 * 0.1 / 3 = 1 pixel.
  host.Sight(&c) = 5;
  host.ApplySight(&c);
  EXPECT_EQ(c.nSightPx, 80);
  host.SetDefeatCheck();
  EXPECT_EQ(scene->bDefeatCheck, 1);
  LoadedStage.nScrollModeX = 1;
  host.AutoScrollSpeed(0) = 30;
  host.ApplyScrollSpeed(0);
  EXPECT_EQ(scene->ScrollX.bAuto, 1);
  EXPECT_DOUBLE_EQ(scene->ScrollX.dSpeed, 30 * 0.1 / 3);
  host.TimeLeft() = 12;
  EXPECT_EQ(scene->nTimeLeft, 12);
  const int r = host.RandRange(3, 5);
  // Both ends of the range are allowed results. A single draw is checked, so this shows the bounds
  // and not the spread.
  EXPECT_TRUE(r >= 3 && r <= 5);
}

}  // namespace

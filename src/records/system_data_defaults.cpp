// What a new project's system data holds before System.dat is read, and so what every member that
// an older file lacks (and no upgrade sets) keeps.
#include "records/system_data.h"

// Runs from the constructor. The bCompat switches are not turned on here, whereas Upgrade sets
// most of them to 1 for files older than the switch.
void cSystemData::SetDefaults() {
  Clear();
  nExtraLifeStep = 100;
  bPauseDrawLayers = 1;
  bFontFixedPitch = 0;
  nFontNo = 60;  // "ＭＳ Ｐゴシック"
  bReplay = 1;
  bPictureTitle = 1;
  bRestoreVarsStory = bRestoreVarsChallenge = bRestoreVarsFree = 1;
  bRetryAfterClearStory = bMapAfterClearStory = bRetryAfterClearChallenge = 1;
  nColourCycleStep = 16;
  bCarryLives = bMissMenu = bMapShowLives = bChallengeAllOpen = 1;
  nChallengeStages = 40;
  bMapShowBest = bStoryShowTotal = bChallengeShowBest = bChallengeShowTotal = 1;
  nD3DDepth = 0;
  nDDDepth = 2;

  CarryOverFlags.assign(kCarryParams, 0);
  // These positions are those of the current 25-entry list, after all the inserts Upgrade makes
  // for older files.
  for (int k : {0, 1, 13, 14, 16, 17, 19, 20, 21}) CarryOverFlags[static_cast<std::size_t>(k)] = 1;
  MissResetFlags.assign(kCarryParams, 0);
  MissResetFlags[11] = MissResetFlags[12] = 1;

  HudEntries.assign(5, cHudEntry());
  // Rows follow the item order of HudEntries; the two gauges have 0 digits.
  const struct {
    int digits;
    const char* label;
  } hud[5] = {{4, "スコア"}, {3, "スコア"}, {0, "HP"}, {0, "SP"}, {2, "人"}};
  for (int i = 0; i < 5; ++i) {
    auto& e = HudEntries[static_cast<std::size_t>(i)];
    e.bShow = 1;
    e.bIcon = 1;
    e.nDigits = hud[i].digits;
    e.strLabel = hud[i].label;
  }

  ModeEntries.assign(kPlayKinds, cModeEntry());
  for (int k = 0; k < kPlayKinds; ++k) {
    auto& m = ModeEntries[static_cast<std::size_t>(k)];
    // Replay, the last kind, has no ranking, so CountRankings gives 5 for the first three kinds
    // and 0 for it.
    m.bRanking = k < 3 ? 1 : 0;
    m.RankKinds.assign(kRankKinds, k < 3 ? 1 : 0);
  }
  InitialLives = {5, 5, 5, 99};
  // Differs from Upgrade, which gives files below 191 a 1 for replay only.
  InfiniteLives = {1, 1, 1, 1};

  TitleMenu.clear();
  // The length must agree with KeepPromisedLengths, which would cut an eighth entry after a read.
  for (const char* t : {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"})
    TitleMenu.emplace_back(1, t);
  StoryMenu.clear();
  // Auto-save stands at 1, where Upgrade inserts it for files below 169.
  for (const char* t : {"セーブ", "オートセーブ", "もどる", "タイトルへ"}) StoryMenu.emplace_back(1, t);
  // The option scene's entries: colour scheme, music, sound-effect volume, ranking mode, ranking
  // name, back to the title. The colour scheme has no text of its own in the built-in data.
  OptionMenu.clear();
  for (const char* t : {"カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"})
    OptionMenu.emplace_back(1, t);
  RankRegModes = {"手動登録（登録名入力）", "手動登録（登録名固定）", "自動登録（登録名入力）",
                  "自動登録（登録名固定）"};

  // Texts are found by position, and the count must equal kSystemTexts. Inserting one shifts all
  // later ones, so older files would need a matching insert in Upgrade.
  Texts = {"ワールド",
           "ステージ",
           "スコア",
           "ハイスコア",
           "トータルスコア",
           "スコア",
           "残り時間",
           "クリア時間",
           "残りHP",
           "残りSP",
           "ステージに挑む",
           "やっぱりやめる",
           "セーブする",
           "やっぱりやめる",
           "オートセーブＯＮ",
           "オートセーブＯＦＦ",
           "保存先が不明です！一度は「セーブ」して下さい！",
           "タイトルへ戻る",
           "やっぱりやめる",
           "しゅうりょう",
           "つづける",
           "リトライ",
           "",
           "リトライ",
           "マップへ戻る",
           "Vキーでジャンルの切り替え",
           "スペースキーでタイトルへ戻る",
           "スペースキーで終了",
           "F3キーでランキングへ登録"};
  SeFiles.assign(kSystemSounds, std::string());
  BgmNo.assign(kMusicSlots, 0);
  BgmKeep.assign(kMusicSlots, 1);

  IniSettings.assign(kIniSettings, cIniSetting());
  // Both name and position matter: the System.ini reader finds an entry by its name, then picks
  // the target by its index. Swapping entries 1 and 2 would store the WindowMode value in Bpp.
  IniSettings[0].SetInt("Direct3D", 2);
  IniSettings[1].SetInt("WindowMode", 0);
  IniSettings[2].SetInt("Bpp", 0);
  IniSettings[3].SetInt("VSync", 2);
  IniSettings[4].SetInt("D3D_FontCache", 0);
  IniSettings[5].SetInt("DD_FontCache", 1);
  IniSettings[6].SetInt("DD_VideoStretch", 0);
  IniSettings[7].SetInt("ShowFps", 1);
  // The only text setting; the reader treats index 8 as a string and the others as integers.
  IniSettings[8].SetString("FreeStage", "");
  IniSettings[9].SetInt("English", 0);
}

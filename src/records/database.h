// The project's database: ten lists of small records that stages and definitions refer to by
// index, read once at start-up from data\database\ and read-only afterwards, plus working copies of
// the two effect lists that the reversed effect states are made from.
#pragma once
#include <vector>

#include "records/anime_records.h"
#include "records/chara_image_record.h"
#include "records/data_record.h"
#include "records/effect_records.h"
#include "records/media_records.h"
#include "records/sword_type_record.h"

class cDatabase : public cDataRecord {
 public:
  cDatabase();
  // A container only: it registers nothing and is never read or written as a whole.
  void BuildFields(int version) override;

  // Every list back to its defaults: 1 animation set, 2 animations ("なし", "アクションA"),
  // 1 sword type, 2 of every other kind, working copies empty.
  void Reset();
  // Reads the ten files in their fixed order. 1 when all were read; 0 after the first failure,
  // which has then been shown (ShowLoadError), leaving the later lists at their defaults.
  int LoadDatabase();
  // Makes the two working copies equal to the loaded effect lists.
  void MakeEffectWorkCopies();

  std::vector<cDbAnimeSet> m_AnimeSet;
  std::vector<cDbAnime> m_Anime;
  std::vector<cDbBmpCharaExc> m_BmpCharaExc;
  std::vector<cDbSwordType> m_SwordType;
  std::vector<cDbEffect> m_Effect;
  std::vector<cDbCharaEffect> m_CharaEffect;
  std::vector<cDbScrEffect> m_ScrEffect;
  std::vector<cDbPicture> m_Picture;
  std::vector<cDbSound> m_Sound;
  std::vector<cDbBgm> m_Bgm;
  std::vector<cDbCharaEffect> m_CharaEffectWork;
  std::vector<cDbScrEffect> m_ScrEffectWork;
};

extern cDatabase Database;

// The ten files in the order they are read.
constexpr int kDatabaseFileCount = 10;
extern const char* const DatabaseFilePaths[kDatabaseFileCount];

// "%s の読み込みに失敗しました！" for the path (with the second line about newer versions when the
// file was refused for its version), to the report, the debug log and an error box.
void ShowLoadError(const char* path);

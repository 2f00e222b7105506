#include "records/database.h"

#include "records/record_lists.h"
#include "shell/guarded_access.h"
#include "shell/log.h"


const char* const DatabaseFilePaths[kDatabaseFileCount] = {
    "data\\database\\AnimeSet.dat",  "data\\database\\Anime.dat",   "data\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat", "data\\database\\Effect.dat",  "data\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat", "data\\database\\Picture.dat", "data\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
};

namespace {

// int32 n, then n entries. Entries already in the list stay and read over themselves; missing ones
// start as copies of the class's default entry, appended as they are read. No count is trusted
// beyond the bytes left.
template <class T>
bool ReadDatabaseList(cDataFile* f, std::vector<T>& list, const T& proto) {
  std::int32_t n = 0;
  if (!f->ReadInt32(n)) return false;
  if (!f->CanHold(n, kMinRecordBytes)) {
    f->Fail();
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(n);
  if (list.size() > count) list.erase(list.begin() + n, list.end());
  for (std::size_t i = 0; i < count; ++i) {
    T* e = nullptr;
    if (i < list.size()) {
      if (f->HoldListBytes(static_cast<std::int64_t>(sizeof(T)))) e = &list[i];
    } else {
      e = AppendForRead(f, list, count, proto);
    }
    if (!e) return false;
    e->Read(f);
    if (f->Failed()) return false;
  }
  if (bStripCR)
    for (auto& e : list) e.StripCR();
  return true;
}

// Opens, reads and closes one file; false (nothing shown yet) when it cannot be used.
template <class T>
bool LoadList(const char* path, std::vector<T>& list, const T& proto, bool needsEntry = false) {
  bLoadTooNew = 0;  // a missing file must not be reported as too new from an earlier file
  cDataFile* f = OpenDataFile(path);
  if (!f) return false;
  bool ok = ReadDatabaseList(f, list, proto);
  // A file that breaks off or holds more than its version allows is as unusable as a missing one.
  if (!CloseDataFile(f)) ok = false;
  // The effect lists must have entry 0: it is the "no effect" every character starts with.
  if (needsEntry && list.empty()) ok = false;
  return ok;
}

template <class T>
T Defaulted(void (T::*reset)()) {
  T t;
  (t.*reset)();
  return t;
}

template <class T>
void Refill(std::vector<T>& list, std::size_t n) {
  list.clear();
  list.resize(n, T());
}

template <class T>
void CopyEntries(std::vector<T>& to, std::vector<T>& from) {
  to.assign(from.size(), T());
  for (std::size_t i = 0; i < from.size(); ++i) to[i].Assign(from[i]);
}

}  // namespace

cDatabase::cDatabase() { Reset(); }

void cDatabase::BuildFields(int /*version*/) { ClearFieldList(); }

void cDatabase::Reset() {
  Clear();
  m_AnimeSet.assign(1, Defaulted(&cDbAnimeSet::Reset));
  Refill(m_Anime, 2);
  VecAt(m_Anime, 0).strName = "なし";
  VecAt(m_Anime, 1).strName = "アクションA";
  Refill(m_BmpCharaExc, 2);
  Refill(m_SwordType, 1);
  Refill(m_Effect, 2);
  Refill(m_CharaEffect, 2);
  Refill(m_ScrEffect, 2);
  Refill(m_Picture, 2);
  Refill(m_Sound, 2);
  Refill(m_Bgm, 2);
  m_CharaEffectWork.clear();
  m_ScrEffectWork.clear();
}

int cDatabase::LoadDatabase() {
  using Loader = bool (*)(cDatabase&, const char*);
  static const Loader loaders[kDatabaseFileCount] = {
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_AnimeSet, Defaulted(&cDbAnimeSet::Reset)); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_Anime, cDbAnime()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_BmpCharaExc, cDbBmpCharaExc()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_SwordType, cDbSwordType()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_Effect, cDbEffect()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_CharaEffect, cDbCharaEffect(), true); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_ScrEffect, cDbScrEffect(), true); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_Picture, cDbPicture()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_Sound, cDbSound()); },
      [](cDatabase& d, const char* p) { return LoadList(p, d.m_Bgm, cDbBgm()); },
  };
  for (int i = 0; i < kDatabaseFileCount; ++i) {
    if (!loaders[i](*this, DatabaseFilePaths[i])) {
      ShowLoadError(DatabaseFilePaths[i]);
      return 0;
    }
  }
  // Entry 0 of both effect lists is "no effect", whatever the file says.
  VecAt(m_CharaEffect, 0).nKind = 0;
  VecAt(m_ScrEffect, 0).nKind = 0;
  return 1;
}

void cDatabase::MakeEffectWorkCopies() {
  CopyEntries(m_CharaEffectWork, m_CharaEffect);
  CopyEntries(m_ScrEffectWork, m_ScrEffect);
}

void ShowLoadError(const char* path) {
  if (bLoadTooNew)
    ReportErrBox("%s の読み込みに失敗しました！\nソフトより上位のバージョンのファイルは使用できません。", path);
  else
    ReportErrBox("%s の読み込みに失敗しました！", path);
}

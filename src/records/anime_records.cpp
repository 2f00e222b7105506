#include "records/anime_records.h"

#include "records/record_lists.h"
#include "shell/guarded_access.h"

namespace {

// Every set has at least the four basic animations the characters address by number.
constexpr std::size_t kBasicAnimes = 4;

// The least bytes an animation body can take: field count, string count, frame count.
constexpr std::int64_t kMinAnimeBytes = 12;

void FitToBasicAnimes(std::vector<cDbAnime>& animes) {
  cDbAnime proto;
  animes.resize(kBasicAnimes, proto);
}

}  // namespace

cDbAnimeFrame::cDbAnimeFrame() {
  Clear();
  nTime = 1;
}

void cDbAnimeFrame::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&nCell);
  AddField4(&nTime);
  AddField4(&bLockStart);
}

cDbAnime::cDbAnime() { Reset(); }

void cDbAnime::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  if (static_cast<unsigned>(version) >= 55) {
    AddField2(&sExtra1);
    AddField1(&bExtra2);
    AddField2(&sExtra3);
  }
}

void cDbAnime::Reset() {
  Clear();
  Frames.assign(1, cDbAnimeFrame());
  bExtra2 = 1;
}

void cDbAnime::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  ReadRecordList(file, Frames);
}

void cDbAnime::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteRecordList(file, Frames);
}

cDbAnimeSet::cDbAnimeSet() { Clear(); }

void cDbAnimeSet::BuildFields(int version) {
  ClearFieldList();
  AddString(&strName);
  AddField4(&nCellOffset1);
  AddField4(&nCellOffset2);
  if (static_cast<unsigned>(version) >= 119) AddField4(&nCellOffset3);
}

void cDbAnimeSet::Reset() {
  Clear();
  nCellOffset1 = 4;
  nCellOffset2 = 8;
  nCellOffset3 = 0;
  Animes.assign(kBasicAnimes, cDbAnime());
  VecAt(Animes, 0).strName = "立ち";
  VecAt(Animes, 1).strName = "立ち移動";
  Animes[2].strName = "飛行";
  Animes[3].strName = "飛行移動";
}

void cDbAnimeSet::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  if (!ReadRecordList(file, Animes, kMinAnimeBytes)) return;
  unsigned version = static_cast<unsigned>(nLoadVersion);
  // The basic animations an old set is given take room as animations read from the file would.
  if (version < 128 && Animes.size() < kBasicAnimes &&
      !file->HoldListBytes(static_cast<std::int64_t>((kBasicAnimes - Animes.size()) * sizeof(cDbAnime)))) {
    return;
  }
  // Sets before 119 had two basic animations, before 128 the flying pair had other names.
  if (version < 119) FitToBasicAnimes(Animes);
  if (version < 128) {
    FitToBasicAnimes(Animes);
    VecAt(Animes, 2).strName = "飛行";
    VecAt(Animes, 3).strName = "飛行移動";
  }
}

void cDbAnimeSet::Write(cDataFile* file) {
  cDataRecord::Write(file);
  WriteRecordList(file, Animes);
}

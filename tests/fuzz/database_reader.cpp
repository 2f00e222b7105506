// Feeds arbitrary bytes to the readers of the ten database files (the first byte picks the file),
// then builds the frame tables and effect templates from what was read.
#include <cstdint>
#include <string>
#include <vector>

#include "records/database.h"
#include "records/frame_tables.h"
#include "records/record_lists.h"
#include "stage/effect_states.h"

namespace {

// The record type is deduced from the list passed in, so a case in the switch names only its
// destination.
template <class T>
bool ReadInto(cDataFile* f, std::vector<T>& list) {
  return ReadRecordList(f, list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The remainder keeps any byte in range: with ten files, 23 picks case 3, and 9 falls to the
  // default.
  const int file = data[0] % kDatabaseFileCount;
  bStripCR = 1;
  cDataFile* f = OpenDataMemory(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!f) return 0;
  // Database is global and outlives a run; without this, records from an earlier input could
  // affect this one.
  Database.Reset();
  bool ok = false;
  switch (file) {
    case 0: ok = ReadInto(f, Database.m_AnimeSet); break;
    case 1: ok = ReadInto(f, Database.m_Anime); break;
    case 2: ok = ReadInto(f, Database.m_BmpCharaExc); break;
    case 3: ok = ReadInto(f, Database.m_SwordType); break;
    case 4: ok = ReadInto(f, Database.m_Effect); break;
    // Here and in case 6 an empty list counts as a failed read, so the run ends before the effect
    // preparation below.
    case 5: ok = ReadInto(f, Database.m_CharaEffect) && !Database.m_CharaEffect.empty(); break;
    case 6: ok = ReadInto(f, Database.m_ScrEffect) && !Database.m_ScrEffect.empty(); break;
    case 7: ok = ReadInto(f, Database.m_Picture); break;
    case 8: ok = ReadInto(f, Database.m_Sound); break;
    default: ok = ReadInto(f, Database.m_Bgm); break;
  }
  // Closed before the result is tested, so a failed read releases the file too.
  CloseDataFile(f);
  if (!ok) return 0;
  // From here on everything runs whichever file was picked; the lists not read are as Reset left
  // them.
  Database.MakeEffectWorkCopies();
  BuildAnimeFrameTable(AnimeFrameTable);
  BuildEffectFrameTable(EffectFrameTable);
  PrepareCharaEffects(CharaFxStates[0], CharaFxStates[1]);
  PrepareScrEffects(ScrFxStates[0], ScrFxStates[1]);
  return 0;
}

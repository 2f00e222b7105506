// Feeds arbitrary bytes to the ranking-book and replay readers, then uses what they read the way
// the program does: a result ranked into every table, a replay played to its end.
#include <cstdint>
#include <string>

#include "records/data_file.h"
#include "records/rank_book.h"
#include "records/replay_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (cDataFile* f = OpenDataMemory(bytes)) {
    cRankBook book;
    book.Read(f);
    if (CloseDataFile(f)) {
      for (cRankTable& t : book.Tables) {
        t.FindRank(static_cast<std::int32_t>(size));
        t.Insert("fuzz", static_cast<std::int32_t>(size) - 100);
      }
    }
  }
  if (cDataFile* f = OpenDataMemory(bytes)) {
    cReplay replay;
    replay.Read(f);
    CloseDataFile(f);
    std::int16_t a = 0, b = 0;
    // Runs from a file may be long; a few thousand frames show what playback does with them.
    for (int frame = 0; frame < 4096 && replay.PlayFrame(a, b) == 0; ++frame) {
    }
  }
  return 0;
}

// Writes files whose lists claim or hold far more elements than any project's, for the run of the
// player on them (tests/e2e/records_crafted_lists.sh). Each is made by the program's own record
// writer up to the count of one list, then the count and bytes of the case:
//
//   list_fixtures save-count FILE MB     a story save whose character list counts as many elements as
//                                        MB megabytes could hold, the first one broken (a text longer
//                                        than the file), the rest 0xFF
//   list_fixtures save-bytes FILE MB     a story save whose character list holds MB megabytes of
//                                        empty characters
//   list_fixtures replay-count FILE MB   the same for a replay's stage's placed characters
//   list_fixtures replay-bytes FILE MB   a replay whose stage holds MB megabytes of empty background
//                                        layers
//   list_fixtures data-count FILE MB     the same for a database file of animation sets
//   list_fixtures data-bytes FILE MB     a database file of MB megabytes of empty pictures
//   list_fixtures challenges FILE N      the system data FILE of the project in the current folder,
//                                        its database loaded, counting N challenge stages
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "records/data_file.h"
#include "records/database.h"
#include "records/record_lists.h"
#include "records/save_data.h"
#include "records/stage.h"
#include "records/system_data.h"
#include "support/record_bytes.h"

namespace {

constexpr std::int32_t kMinRecordBody = 8;       // a field count and a string count
constexpr std::int32_t kMinPlacedBody = 20 + 4;  // a definition's smallest body after its 0
constexpr std::int32_t kMinCharaBody = 36;       // a saved character's smallest body

std::string ReplayWritten(cStage& stage) {
  cDataFile* w = CreateDataMemory();
  stage.WriteForReplay(w, stage);
  std::string out = w->Written();
  CloseDataFile(w);
  return out;
}

// The bytes up to where two writings differ: the count of the list given one element more.
std::string UpTo(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return a.substr(0, i);
}

std::string Int32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// The count as many bodies of `body` bytes as `bytes` hold, then the bytes, each `fill` after `first`.
std::string Tail(std::size_t bytes, std::int32_t body, char fill, const std::string& first = "") {
  return Int32(static_cast<std::int32_t>(bytes / static_cast<std::size_t>(body))) + first +
         std::string(bytes - first.size(), fill);
}

// A body of no fields whose one string says it is longer than any file: a broken element, which the
// reader refuses as a file that breaks off.
std::string BrokenBody() { return Int32(0) + Int32(1) + Int32(0x7FFFFFFF); }

bool Save(const char* path, const std::string& bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

std::string SavePrefix() {
  cSaveData save;
  save.CharaList.resize(4);
  const std::string a = Written(save);
  save.CharaList.resize(5);
  return UpTo(a, Written(save));
}

template <class List>
std::string ReplayPrefix(cStage& stage, List& list) {
  list.resize(4);
  const std::string a = ReplayWritten(stage);
  list.resize(5);
  return UpTo(a, ReplayWritten(stage));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: list_fixtures KIND FILE MB|N\n");
    return 2;
  }
  const std::string kind = argv[1];
  const char* path = argv[2];
  const long long amount = std::atoll(argv[3]);
  const std::size_t bytes = static_cast<std::size_t>(amount) << 20;
  const std::string version = Int32(kDataVersion);
  std::string out;
  cStage stage;
  stage.SetDefaults();
  if (kind == "save-count") {
    // A saved character's own body (no fields, no strings), then its character definition's.
    out = SavePrefix() + Tail(bytes, kMinRecordBody, '\xFF', Int32(0) + Int32(0) + BrokenBody());
  } else if (kind == "save-bytes") {
    out = SavePrefix() + Tail(bytes, kMinCharaBody, '\0');
  } else if (kind == "replay-count") {
    // A placed definition follows a 0.
    out = ReplayPrefix(stage, stage.vecPlacedChara) + Tail(bytes, kMinPlacedBody, '\xFF', Int32(0) + BrokenBody());
  } else if (kind == "replay-bytes") {
    out = ReplayPrefix(stage, stage.vecBgLayer) + Tail(bytes, kMinRecordBody, '\0');
  } else if (kind == "data-count") {
    out = version + Tail(bytes, kMinRecordBody, '\xFF', BrokenBody());
  } else if (kind == "data-bytes") {
    out = version + Tail(bytes, kMinRecordBody, '\0');
  } else if (kind == "challenges") {
    // The project's own system data, written again as the program writes it.
    if (!Database.LoadDatabase() || !SystemData.Load(path)) {
      std::fprintf(stderr, "list_fixtures: the project's database or %s could not be read\n", path);
      return 1;
    }
    SystemData.nChallengeStages = static_cast<std::int32_t>(amount);
    if (!SystemData.Save(path)) {
      std::fprintf(stderr, "list_fixtures: %s could not be written\n", path);
      return 1;
    }
    return 0;
  } else {
    std::fprintf(stderr, "list_fixtures: unknown kind %s\n", kind.c_str());
    return 2;
  }
  if (!Save(path, out)) {
    std::fprintf(stderr, "list_fixtures: %s could not be written: %s\n", path, std::strerror(errno));
    return 1;
  }
  return 0;
}

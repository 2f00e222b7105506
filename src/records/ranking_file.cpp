#include "records/ranking_file.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/win_types.h"
#include "records/data_paths.h"
#include "records/rank_book.h"
#include "records/save_data.h"
#include "shell/log.h"
#include "shell/path_helpers.h"

namespace {

constexpr int kStoryKind = 0;

const std::string* FolderOfKind(int kind) {
  switch (kind) {
    case 0: return &DataPaths[PATH_STORY_DIR];
    case 1: return &DataPaths[PATH_CHALLENGE_DIR];
    case 2: return &DataPaths[PATH_FREE_DIR];
    default: return nullptr;
  }
}

}  // namespace

std::int32_t MakeRankingFileName(std::string& out, int kind, const std::string& baseName, int keyed, int key1,
                                 int key2) {
  out.clear();
  const std::string* folder = FolderOfKind(kind);
  if (!folder) return 0;
  std::string name = baseName;
  if (kind == kStoryKind) MakeRankingBaseName(name, keyed, key1, key2);
  name.resize(std::strlen(name.c_str()));
  // A name that does not fit the program's path buffers names no file, rather than a cut one
  // that could belong to another stage.
  if (name.size() >= static_cast<std::size_t>(plat::MAX_PATH)) return 0;
  char buffer[plat::MAX_PATH];
  std::strcpy(buffer, name.c_str());
  StripDirectory(buffer);
  std::string full = *folder + buffer + DataExts[EXT_RANKING];
  if (full.size() >= static_cast<std::size_t>(plat::MAX_PATH)) return 0;
  out = full;
  return 1;
}

std::int32_t LoadRanking(cRankBook& book, int kind, const std::string& baseName, int keyed, int key1, int key2) {
  std::string name;
  if (MakeRankingFileName(name, kind, baseName, keyed, key1, key2) && book.Load(name.c_str())) return 1;
  book.SetDefaults();
  return 0;
}

bool SaveRanking(cRankBook& book, int kind, const std::string& baseName, int keyed, int key1, int key2) {
  std::string name;
  if (MakeRankingFileName(name, kind, baseName, keyed, key1, key2)) return book.Save(name.c_str()) != 0;
  // A kind that keeps rankings, and a name too long for the path buffers: the ranking is not saved,
  // and the report says which.
  if (FolderOfKind(kind))
    ReportPrintf("ファイル名が長すぎます : %s...", baseName.substr(0, plat::Cp932CutLength(baseName, 64)).c_str());
  return false;
}

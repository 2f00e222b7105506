#include "records/data_paths.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/error_output.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "shell/log.h"
#include "shell/path_helpers.h"

const std::string DataPaths[kDataPathCount] = {
    "data\\",
    "default\\",
    "data\\stg4\\old_ver\\",
    "data\\work\\",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",
    "default\\PrjOption.dat",
    "data\\CommonPalette.cplt4",
    "default\\CommonPalette.cplt4",
    "data\\GValInfo.dat",
    "default\\GValInfo.dat",
    "data\\stg4\\Default.stg4_***",
    "default\\stg4\\Default.stg4_***",
    "data\\WorldMap.dat",
    "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",
    "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",
    "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat",
    "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",
    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",
    "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",
    "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",
    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",
    "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",
    "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "default\\database\\Bgm.dat",
    "data\\System.dat",
    "default\\System.dat",
    "data\\stg4\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
    "user_data\\Window.dat",
};

const std::string DataExts[kDataExtCount] = {"cplt4", "stg4", "plt4", "rkg"};

// clang-format off
const char* const DataFolders[kDataFolderCount] = {
    "user_data",         "user_data\\story",   "user_data\\challenge", "user_data\\free",
    "user_data\\rpl4",   "data",               "data\\database",       "data\\stg4",
    "data\\stg4\\old_ver", "data\\work",       "data\\plt4",           "bmp",
    "bmp\\back",         "bmp\\chara_sp",      "bmp\\effect",          "bmp\\picture",
    "bmp\\sword",        "bmp\\convert",       "bmp\\plt",             "bmp\\hbt",
    "wave",              "bgm",
};
// clang-format on

namespace {

// Why the start cannot go on, to the report and the terminal (with the detail): the box that
// follows says less (for the data folder, it names only the "default" folder).
int CannotMakeData(const char* why, const std::string& detail) {
  ReportErr("%s", why);
  plat::WriteErrorLine(why, detail);
  return 0;
}

// The longest path the program writes in the game folder: a save's temporary (".NAME.tmp" beside
// its file) in the deepest of the folders of the saves. The report and the folders are shorter;
// the names of replays and rankings come from the person and the project, and each save of one
// says so when its name does not fit.
std::string LongestWrittenPath() {
  const std::string files[] = {DataPaths[PATH_STORY_PREFIX] + "99.dat",
                               DataPaths[PATH_CHALLENGE_SAVE],
                               DataPaths[PATH_OPTION],
                               DataPaths[PATH_KEY_CONFIG],
                               DataPaths[PATH_BOOT],
                               DataPaths[PATH_WINDOW]};
  std::string longest;
  for (const std::string& file : files) {
    const std::size_t name = file.find_last_of('\\') + 1;
    const std::string temporary = file.substr(0, name) + "." + file.substr(name) + ".tmp";
    if (temporary.size() > longest.size()) longest = temporary;
  }
  return longest;
}

}  // namespace

int GameFolderHoldsItsFiles() {
  const std::string longest = LongestWrittenPath();
  std::string program, folder;
  // Both as the program holds the path (code page 932, where each byte of a character it lacks
  // takes two) and as the disk names it (UTF-8, where a Japanese character takes three bytes).
  // A current folder the program cannot read (longer than its buffer, or out of this process's
  // reach) is left to the disk's check.
  const bool held = !plat::GetCurrentDirectoryA(program) || program.size() + 1 + longest.size() < plat::MAX_PATH;
  const bool named = plat::GameFolderHasRoomFor(longest.size(), &folder);
  return held && named ? 1 : CannotMakeData("ゲームフォルダのパスが長すぎます！", folder);
}

int CreateDefaultData(plat::HWND hwnd) {
  const std::string& data = DataPaths[PATH_DATA_DIR];
  if (plat::IsDirectory(data)) return 1;
  if (!plat::IsDirectory(DataPaths[PATH_DEFAULT_DIR])) return 0;
  // A file (or a link) of that name is the person's: no copy can take its place, and nothing here
  // removes it.
  if (plat::NameTaken(data)) return CannotMakeData("「data」はフォルダではありません！", plat::ResolvePath(data));
  if (plat::MessageBoxA(hwnd, "データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認",
                        plat::MB_YESNO) != plat::IDYES)
    return 0;
  char from[plat::MAX_PATH] = {};
  char to[plat::MAX_PATH] = {};
  std::strcpy(from, DataPaths[PATH_DEFAULT_DIR].c_str());
  std::strcpy(to, data.c_str());
  if (!MakeAbsolutePath(from) || !MakeAbsolutePath(to))
    return CannotMakeData("ゲームフォルダのパスが長すぎます！", plat::CurrentFolderOnDisk());
  // The question may have stood open for long: what took the name meanwhile is not the copy's.
  if (plat::IsDirectory(to)) return 1;
  if (plat::NameTaken(to)) return CannotMakeData("「data」はフォルダではありません！", plat::ResolvePath(to));
  // The copy takes links as links: a project's link to the person's files copies none of them.
  plat::CopyStop stop;
  if (plat::CopyDirectoryTree(from, to, &stop)) return 1;
  // No half copy: the next start asks again. What is removed is only what this copy made: "data"
  // was not there right before it.
  plat::DeleteDirectoryTree(to);
  // The person hears which entry of the default data stopped the copy, and why.
  if (!stop.why.empty()) {
    std::string entry = DataPaths[PATH_DEFAULT_DIR];  // "default\\"
    if (stop.entry.empty()) entry.pop_back();
    entry += stop.entry;
    const std::string line = "「" + entry + "」をコピーできませんでした！";
    ReportPrintf("%s : %s", line.c_str(), stop.why.c_str());
    plat::WriteErrorLine(line.c_str(), plat::Cp932ToUtf8(stop.why));
  }
  return 0;
}

void CreateDataFolders() {
  for (const char* folder : DataFolders) {
    plat::WriteRefusal refusal;
    if (plat::CreateDirectoryA(folder, &refusal) || !refusal.Refused()) continue;
    // A folder of the project that is a link leading out of the game folder: nothing is made there,
    // and the person hears why the saves will fail.
    const std::string line = std::string("「") + folder + "」フォルダを作りませんでした！";
    ReportPrintf("%s : %s", line.c_str(), refusal.Describe().c_str());
    plat::WriteErrorLine(line.c_str(), refusal.DescribeUtf8());
  }
}

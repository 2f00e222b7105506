// Where the project's and the user's files live: one table of paths, one of file extensions and the
// list of folders made at start-up, all relative to the program's folder. The project data folder
// "data\" is made on the first start by copying "default\" when the user agrees.
//
// Some paths name files of the editor; the player only names them and never reads or writes them.
#pragma once
#include <string>

#include "platform/win_types.h"

enum DataPathIndex {
  PATH_DATA_DIR = 0,            // "data\"
  PATH_DEFAULT_DIR = 1,         // "default\"
  PATH_OLD_STAGE_DIR = 2,       // editor
  PATH_WORK_DIR = 3,            // editor
  PATH_EDIT_CONFIG = 4,         // editor
  PATH_PRJ_OPTION = 5,          // editor
  PATH_DEFAULT_PRJ_OPTION = 6,  // editor
  PATH_COMMON_PALETTE = 7,
  PATH_DEFAULT_COMMON_PALETTE = 8,  // editor
  PATH_GVAL_INFO = 9,               // editor
  PATH_DEFAULT_GVAL_INFO = 10,      // editor
  PATH_DEFAULT_STAGE = 11,          // editor
  PATH_DEFAULT_DEFAULT_STAGE = 12,  // editor
  PATH_WORLD_MAP = 13,
  PATH_DEFAULT_WORLD_MAP = 14,  // editor
  PATH_ANIME_SET = 15,
  PATH_ANIME = 17,
  PATH_BMP_CHARA_EXC = 19,
  PATH_SWORD_TYPE = 21,
  PATH_EFFECT = 23,
  PATH_CHARA_EFFECT = 25,
  PATH_SCR_EFFECT = 27,
  PATH_PICTURE = 29,
  PATH_SOUND = 31,
  PATH_BGM = 33,  // each data\database\ file is followed by its default\ twin
  PATH_SYSTEM = 35,
  PATH_DEFAULT_SYSTEM = 36,          // editor
  PATH_CHALLENGE_STAGE_PREFIX = 37,  // "data\stg4\c": "%s%02d-1.%s"
  PATH_STORY_DIR = 38,
  PATH_CHALLENGE_DIR = 39,
  PATH_FREE_DIR = 40,
  PATH_STORY_PREFIX = 41,  // "user_data\story\Story": "%s%s.dat"
  PATH_CHALLENGE_SAVE = 42,
  PATH_OPTION = 43,
  PATH_USER_DATA_DIR = 44,
  PATH_KEY_CONFIG = 45,
  PATH_BOOT = 46,
  PATH_WINDOW = 47,
};
constexpr int kDataPathCount = 48;
extern const std::string DataPaths[kDataPathCount];

enum DataExtIndex { EXT_COMMON_PALETTE = 0, EXT_STAGE = 1, EXT_PALETTE = 2, EXT_RANKING = 3 };
constexpr int kDataExtCount = 4;
extern const std::string DataExts[kDataExtCount];  // "cplt4", "stg4", "plt4", "rkg"

constexpr int kDataFolderCount = 22;
extern const char* const DataFolders[kDataFolderCount];

// 1 when the game folder leaves room for the longest path the program writes in it (a save's
// temporary, "user_data\challenge\.Challenge.dat.tmp"), in the program's path buffers and in the
// system's; 0 otherwise, said in the report and on the terminal with the folder. A folder too deep
// would start and then fail its saves one by one.
int GameFolderHoldsItsFiles();

// 1 when "data\" exists or was copied from "default\" (after the user agreed), 0 otherwise; a failed
// copy leaves no partial "data\" behind, and removes nothing that was there before it. A file named
// "data", or a game folder whose path is too long for the copy, is said (report and terminal).
int CreateDefaultData(plat::HWND hwnd);

// Makes the 22 folders in order; a folder that exists already (or cannot be made) is passed over.
void CreateDataFolders();

// System.ini: the user-editable settings file in the program's folder (renderer, window mode,
// colour depth, vertical sync, font caches, frame-rate display, a stage to start directly and the
// English texts). Its recognised keys and their defaults come from the project's system data.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/win_types.h"
#include "records/system_data.h"

struct SYSTEMINIDATA {
  std::int32_t Direct3D = 0;         // 0 DirectDraw, 1 Direct3D, 2+ ask at start-up
  std::int32_t WindowMode = 0;       // 0 full screen, 1 window, 2 resizable window
  std::int32_t Bpp = 0;              // 8, 16, 32; 0 automatic
  std::int32_t VSync = 0;            // 0 off, 1 on, 2+ automatic
  std::int32_t D3D_FontCache = 0;
  std::int32_t DD_FontCache = 0;
  std::int32_t DD_VideoStretch = 0;
  std::int32_t ShowFps = 0;          // 0 none, 2 plain text, other values a framed box
  std::int32_t English = 0;
  char FreeStage[plat::MAX_PATH] = {};  // stage to start in free play; empty for none
};

// The settings of this run.
extern SYSTEMINIDATA SystemIni;

// The first ten entries of the setting list give the defaults of the fields in the order above
// (entry 8 is FreeStage); English always starts as 0.
void SystemIniDefaults(SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);

// Reads the file over the block, changing only the fields whose keys it meets. 1 when the file
// was read to its end mark (a line "Exit", a NUL byte where a key starts, or 10000 items); 0 when
// it cannot be opened or ends before that mark (the caller then applies the defaults again).
int ReadSystemIni(const char* fileName, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);
// The same on an open stream, which it closes.
int ReadSystemIniStream(std::FILE* file, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);

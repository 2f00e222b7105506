// System.ini: the user-editable settings file in the program's folder (renderer, window mode,
// colour depth, vertical sync, font caches, frame-rate display, a stage to start directly and the
// English texts). Its recognised keys and their defaults come from the project's system data, so
// it is read with the records (records/system_ini_reader.h).
#pragma once
#include <cstdint>

#include "platform/win_types.h"

struct SYSTEMINIDATA {
  std::int32_t Direct3D = 0;    // 0 DirectDraw, 1 Direct3D, 2+ ask at start-up
  std::int32_t WindowMode = 0;  // 0 full screen, 1 window, 2 resizable window
  std::int32_t Bpp = 0;         // 8, 16, 32; 0 automatic
  std::int32_t VSync = 0;       // 0 off, 1 on, 2+ automatic
  std::int32_t D3D_FontCache = 0;
  std::int32_t DD_FontCache = 0;
  std::int32_t DD_VideoStretch = 0;
  std::int32_t ShowFps = 0;  // 0 none, 2 plain text, other values a framed box
  std::int32_t English = 0;
  char FreeStage[plat::MAX_PATH] = {};  // stage to start in free play; empty for none
};

// The settings of this run.
extern SYSTEMINIDATA SystemIni;

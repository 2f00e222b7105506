// Reading System.ini against the project's setting list (the keys and defaults of the system data).
#pragma once
#include <string>
#include <vector>

#include "records/system_data.h"
#include "shell/system_ini.h"

// The first ten entries of the setting list give the defaults of the fields in the order above
// (entry 8 is FreeStage); English always starts as 0.
void SystemIniDefaults(SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);

// Reads the file over the block, changing only the fields whose keys it meets. 1 when the file
// was read to its end mark (a line "Exit", a NUL byte where a key starts, or 10000 items); 0 when
// it cannot be opened or ends before that mark (the caller then applies the defaults again).
int ReadSystemIni(const char* fileName, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);
// The same on a file's bytes already read.
int ReadSystemIniText(const std::string& text, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings);

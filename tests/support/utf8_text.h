// Text written in the test's source as UTF-8, whatever the narrow execution charset: for names that
// must reach the program as UTF-8 bytes (paths on disk, the command line as the system passes it).
#pragma once

#include <string>

inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

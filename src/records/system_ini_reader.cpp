#include "records/system_ini_reader.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/file_system.h"
#include "shell/guarded_access.h"

namespace {

constexpr int kMaxItems = 10000;
constexpr std::size_t kMaxText = 2047;  // keys and values are collected into 2048-byte buffers

// A stage path too long for the buffer names no stage: cut, it would name another file.
void SetFreeStage(SYSTEMINIDATA& ini, const std::string& text) {
  const std::size_t n = text.size() < sizeof(ini.FreeStage) ? text.size() : 0;
  std::memcpy(ini.FreeStage, text.data(), n);
  ini.FreeStage[n] = '\0';
}

// atoi as the settings were written for: leading digits, 0 for none, clamped instead of
// overflowing.
std::int32_t ToInt(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(v);
}

void Apply(SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings, const std::string& key,
           const std::string& value) {
  std::int32_t* ints[8] = {&ini.Direct3D,     &ini.WindowMode,      &ini.Bpp,    &ini.VSync, &ini.D3D_FontCache,
                           &ini.DD_FontCache, &ini.DD_VideoStretch, &ini.ShowFps};
  for (std::size_t i = 0; i < settings.size(); ++i) {
    if (settings[i].strName != key) continue;
    if (i < 8) {
      *ints[i] = ToInt(value);
    } else if (i == 8) {
      if (value.size() >= 2 && value.size() <= 259) SetFreeStage(ini, value);
    } else if (i == 9) {
      ini.English = ToInt(value);
    }
    return;  // the first equal entry decides
  }
}

}  // namespace

void SystemIniDefaults(SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings) {
  ini.Direct3D = VecAt(settings, 0).nValue;
  ini.WindowMode = VecAt(settings, 1).nValue;
  ini.Bpp = VecAt(settings, 2).nValue;
  ini.VSync = VecAt(settings, 3).nValue;
  ini.D3D_FontCache = VecAt(settings, 4).nValue;
  ini.DD_FontCache = VecAt(settings, 5).nValue;
  ini.DD_VideoStretch = VecAt(settings, 6).nValue;
  ini.ShowFps = VecAt(settings, 7).nValue;
  SetFreeStage(ini, VecAt(settings, 8).strValue);
  ini.English = 0;
}

int ReadSystemIni(const char* fileName, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings) {
  std::string text;
  if (!plat::ReadWholeFile(fileName ? fileName : "", text)) return 0;
  return ReadSystemIniText(text, ini, settings);
}

int ReadSystemIniText(const std::string& text, SYSTEMINIDATA& ini, const std::vector<cIniSetting>& settings) {
  std::size_t at = 0;
  constexpr int kEnd = -1;
  auto next = [&]() { return at < text.size() ? static_cast<unsigned char>(text[at++]) : kEnd; };
  std::string key, value;
  for (int item = 0; item < kMaxItems; ++item) {
    key.clear();
    bool haveValue = false;
    for (;;) {
      int c = next();
      if (c == kEnd) return 0;  // ended inside a key: no "Exit" line
      if (c == '\0') return 1;
      if (c == '\r' || c == ' ' || c == '\t') continue;
      if (c == '=') {
        haveValue = true;
        break;
      }
      if (c == '\n') {
        if (key == "Exit") return 1;
        break;  // a line without "=": ignored
      }
      if (key.size() < kMaxText) key.push_back(static_cast<char>(c));
    }
    if (!haveValue) continue;
    value.clear();
    for (;;) {
      int c = next();
      // A file that ends inside a value has no "Exit" line after it either: a failed read.
      if (c == kEnd) return 0;
      if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0') break;
      if (value.size() < kMaxText) value.push_back(static_cast<char>(c));  // a CR stays
    }
    Apply(ini, settings, key, value);
  }
  return 1;
}

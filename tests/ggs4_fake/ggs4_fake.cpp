// A stand-in for the external GGS4 MIDI library, built as a shared library for the tests: it exports
// the entry points the program calls, records every call, and answers as the test tells it.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string calls;
int openAnswer = 0;
int addAnswer = 0;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  calls += buf;
  calls += ";";
}
}  // namespace

extern "C" {
__attribute__((visibility("default"))) const char* Ggs4FakeCalls() { return calls.c_str(); }
__attribute__((visibility("default"))) void Ggs4FakeReset(int openResult, int addResult) {
  calls.clear();
  openAnswer = openResult;
  addAnswer = addResult;
}

__attribute__((visibility("default"))) int GGS4OpenDevice(int device, void* window) {
  Record("OpenDevice(%d,%d)", device, window ? 1 : 0);
  return openAnswer;
}
__attribute__((visibility("default"))) void GGS4CloseDevice() { Record("CloseDevice()"); }
__attribute__((visibility("default"))) int GGS4Play(int option, int musicId, int seek, int fadeIn, int keyShift) {
  Record("Play(%d,%d,%d,%d,%d)", option, musicId, seek, fadeIn, keyShift);
  return 0;
}
__attribute__((visibility("default"))) void GGS4Stop(int fadeOut) { Record("Stop(%d)", fadeOut); }
__attribute__((visibility("default"))) void GGS4Pause() { Record("Pause()"); }
__attribute__((visibility("default"))) void GGS4SetMasterVolume(int volume) { Record("SetMasterVolume(%d)", volume); }
__attribute__((visibility("default"))) void GGS4GetPlayerStatus(void*, int size) {
  Record("GetPlayerStatus(%d)", size);
}
__attribute__((visibility("default"))) int GGS4AddListFromFileA(const char* name, int option, int musicId) {
  Record("AddListFromFileA(%s,%d,%d)", name, option, musicId);
  return addAnswer;
}
}

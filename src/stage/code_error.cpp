/*
 * Raises the shared error flag first and then hands the message to the host, so the flag is
 * already set while the box is up.
 */
#include "stage/code_error.h"

#include <cstdarg>
#include <string>

#include "stage/code_host.h"

int g_bCodeError = 0;

namespace {
constexpr std::size_t kMessageBuffer = 5120;
}

void CodeErrorBox(cCodeHost& host, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = FormatBounded(kMessageBuffer, format, ap);
  va_end(ap);
  g_bCodeError = 1;
  host.ErrorBox(text.c_str());
}

void CodeDebugError(cCodeHost& host, const char* text) {
  g_bCodeError = 1;
  host.DebugBox(text);
}

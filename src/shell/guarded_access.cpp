#include "shell/guarded_access.h"

#include "shell/globals.h"
#include "shell/log.h"
#include "shell/strings.h"

void ReportBadIndex(const char* format, int index, int size, int elementSize) {
  std::string m;
  StrFormat(m, format, index, size, elementSize);
  ReportErr("%s", m.c_str());
  // The program cannot go on from a record that names what is not there: a failing end.
  PostErrorClose();
}

void VecFillInt(std::vector<int>& v, int value) {
  for (int i = 0; i < static_cast<int>(v.size()); ++i) VecAt(v, i) = value;
}

void VecFillByte(std::vector<unsigned char>& v, unsigned char value) {
  for (int i = 0; i < static_cast<int>(v.size()); ++i) VecAt(v, i) = value;
}

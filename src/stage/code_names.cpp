#include "stage/code_names.h"

const char* const CodeFuncNames[] = {"rand", ""};

const char* const CodeOperators[] = {"=", "+", "-", "*", "/", "%", ""};
// Products and quotients first, then sums and differences, assignments last.
const std::int32_t CodeOpPass[kCodeOperatorCount] = {2, 1, 1, 0, 0, 0};

const char* const CodeObjectNames[] = {"my", "tg", "tg1", "tg2", "tg3", "tg4", "pl", "sys", ""};

const char* const CodeVarPrefixes[] = {"C", "S", ""};

const char* const CodeStatusNames[] = {"v1",    "v2",  "v3",  "v4",   "v5",   "v6",    "v7",   "v8",
                                       "hp",    "sp",  "mhp", "msp",  "cid",  "z",     "mark", "sight",
                                       "power", "imp", "def", "impd", "stop", "getsc", ""};

const char* const CodeSysNames[] = {"time", "scrlx", "scrly", "score", "life", ""};

int CodeLookup(const char* const table[], std::string_view name) {
  if (name.empty()) return -1;  // no entry is empty: the empty string ends each table
  for (int i = 0; table[i][0] != '\0'; ++i)
    if (table[i][0] == name[0] && name == table[i]) return i;
  return -1;
}

// The fixed label tables of the data model. Each is an array of strings closed by an empty string;
// a setting's stored value is the index of its label. The player itself reads only the font names
// (the face of the three game fonts); the others name the values of the data files.
#pragma once

// Number of real entries (the closing empty string not counted).
constexpr int kFontNameCount = 122;
extern const char* const FontNameTable[kFontNameCount + 1];

// The face name for a font index of the system data. The editor stores 0..121; an index outside the
// table (including the closing entry 122) gives the empty face name rather than reading past the end.
const char* FontNameAt(int index);

extern const char* const ColorDepth8or24Table[3];      // palette 8-bit / 24-bit without palette
extern const char* const ColorDepth32or16or8Table[4];  // 32 / 16 / 8 bits
extern const char* const ColorDepth32or16Table[3];     // 32 / 16 bits
extern const char* const CharaVarTable[9];             // character variables 1..8
extern const char* const VarOperationTable[8];         // = + - * / mod %
extern const char* const CompareTable[9];              // the eight comparison codes
extern const char* const CondSenseTable[3];            // holds / does not hold

// Number of entries of a label table before its closing empty string.
template <int N>
constexpr int LabelCount(const char* const (&table)[N]) {
  for (int i = 0; i < N; ++i)
    if (table[i][0] == '\0') return i;
  return N;
}

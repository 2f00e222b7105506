// Lists of the project's system texts, as the menus and panels show them: one text per line in the
// second standard font, centred on a point, with room for the cursor.
#pragma once
#include <string>

struct DDSURFACEDATA;

// Left edge of a list of system texts first..first+count-1 centred on x (16-pixel cells, one more
// cell for the cursor when it is shown).
int TextListX(int x, int first, int count, int cursor);
// Widest of the texts in characters (a double-byte character counts once).
int TextListWidth(int first, int count, int cursor);
// The lines of such a list: each text on its own line, behind a blank that leaves room for the
// cursor when it is shown.
std::string TextListText(int first, int count, int cursor);
// Draws that list with the second standard font as a framed box at (x, y), one 16-pixel cell per
// character and per line; nothing when count is 0.
void DrawTextList(DDSURFACEDATA* surface, int x, int y, int first, int count, int cursor);

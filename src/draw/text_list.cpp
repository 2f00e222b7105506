/*
 * Measures, places and joins a run of system texts; the box takes its width and its string from
 * the same range and cursor flag, so the two agree.
 */
#include "draw/text_list.h"

#include "draw/font.h"
#include "draw/global_objects.h"
#include "records/system_data.h"
#include "shell/guarded_access.h"
#include "shell/strings.h"

int TextListWidth(int first, int count, int cursor) {
  int w = 0;
  for (int i = first; i < first + count; ++i) {
    int c = GetCharCount(VecAt(SystemData.Texts, i).c_str());
    if (c > w) w = c;
  }
  return w + (cursor ? 1 : 0);
}

// Five characters plus the cursor make 96 pixels, so x = 320 gives 272.
int TextListX(int x, int first, int count, int cursor) { return x - (16 * TextListWidth(first, count, cursor)) / 2; }

std::string TextListText(int first, int count, int cursor) {
  std::string text;
  for (int i = first; i < first + count; ++i) {
    // This blank fills the extra cell that TextListWidth counts.
    if (cursor) text += ' ';
    text += VecAt(SystemData.Texts, i);
    text += '\n';
  }
  return text;
}

void DrawTextList(DDSURFACEDATA* surface, int x, int y, int first, int count, int cursor) {
  if (count == 0) return;
  const int w = TextListWidth(first, count, cursor);
  Fonts[1].DrawBox(surface, x, y, 16 * w, 16 * count, TextListText(first, count, cursor).c_str(), 0);
}

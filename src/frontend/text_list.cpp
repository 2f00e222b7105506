// Drawing a list of the system texts, as the menus of two choices show them.
#include <string>

#include "frontend/system_data.h"
#include "records/global_objects.h"
#include "shell/guarded_access.h"
#include "shell/strings.h"

void DrawTextList(DDSURFACEDATA* lpDst, int x, int y, int first, int count, int cursor) {
  if (count <= 0) return;
  const int w = TextListWidth(first, count, cursor);
  std::string text;
  for (int i = first; i < first + count; ++i)
    AppendFormat(text, cursor ? " %s\n" : "%s\n", VecAt(SystemData.Texts, i).c_str());
  Fonts[1].DrawBox(lpDst, x, y, 16 * w, 16 * count, text.c_str(), 0);
}

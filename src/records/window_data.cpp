#include "records/window_data.h"

#include "platform/window_metrics.h"
#include "shell/global_order.h"
#include "shell/window_base.h"

cWindowData WindowData GLOBAL_RANK(kRankMainWindow);

cWindowData::cWindowData() { Clear(); }

void cWindowData::BuildFields(int /*version*/) {
  ClearFieldList();
  AddField4(&x);
  AddField4(&y);
  AddField4(&width);
  AddField4(&height);
  AddField4(&maximised);
}

void ClampWindowPlacement(std::int32_t& x, std::int32_t& y, int w, int h, const plat::RECT& area) {
  // A window placed at the right or bottom edge itself would lie wholly off the desktop: keep all
  // of it on the desktop instead.
  if (x > area.right - w) x = area.right - w;
  if (y > area.bottom - h) y = area.bottom - h;
  if (x < area.left) x = area.left;
  if (y < area.top) y = area.top;
}

void cWindowData::Read(cDataFile* file) {
  cDataRecord::Read(file);
  if (file->Failed()) return;
  int ncw = 0, nch = 0;
  cWindow::FrameSize(kMainWindowStyle, ncw, nch);
  ClampWindowPlacement(x, y, width + ncw, height + nch, plat::GetWorkArea());
}

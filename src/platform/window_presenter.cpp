/*
 * Passes each non-empty frame to its window, with the width as row pitch.
 */
#include "platform/window_presenter.h"

#include "platform/window.h"

namespace plat {

void WindowFramePresenter::Present(const Frame& frame) {
  if (frame.pixels.empty()) return;
  SubmitWindowFrame(m_hWnd, frame.pixels.data(), frame.width, frame.height, frame.width);
}

}  // namespace plat

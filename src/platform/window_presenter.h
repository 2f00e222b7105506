// Presented frames into the main window: the drawing layer's presenter that hands each frame to the
// window, whose thread shows it scaled on its next turn (and again on expose).
#pragma once
#include "platform/frame_presenter.h"
#include "platform/win_types.h"

namespace plat {

class WindowFramePresenter : public FramePresenter {
 public:
  explicit WindowFramePresenter(HWND hwnd) : m_hWnd(hwnd) {}
  void Present(const Frame& frame) override;

 private:
  HWND m_hWnd;
};

}  // namespace plat

/*
 * Derives a window's outer size from its style and client size, and turns window messages into
 * calls of the virtual handlers. The client size is the starting value: RecalcFrame computes the
 * frame parts, the outer rectangle and the view from it. Move, Center and Place read that cached
 * outer rectangle, so it must be current before they run. WndProc refreshes the mouse before it
 * dispatches, and the press latches live at file scope, so a press one window has reported is not
 * reported again by another.
 */
#include "shell/window_base.h"

#include "shell/log.h"

namespace {
// The previous button states and the edge latches are shared by every window.
int prevLeft = 0, prevRight = 0;
int latchLeft = 0, latchRight = 0;

struct FrameMeasures {
  int frameX = 0, caption = 0, frameScrollW = 0, frameScrollH = 0;
};

// Splits the frame by side: frameX is the left border, caption the title bar plus top border, and
// the two scroll values the right and bottom borders plus scroll bars. With a 4 pixel sizing
// border and a 19 pixel title bar this gives 4, 23, 4 and 4, so the frame adds 8 by 27.
FrameMeasures Measure(DWORD style) {
  FrameMeasures m;
  // WS_CAPTION is made of two bits, one of them WS_DLGFRAME, so both must be set. For the same
  // reason the sizing border is tested before the dialog border below.
  if ((style & plat::WS_CAPTION) == plat::WS_CAPTION) m.caption += plat::GetSystemMetrics(plat::SM_CYCAPTION);
  if (style & plat::WS_THICKFRAME) {
    m.frameX += plat::GetSystemMetrics(plat::SM_CXFRAME);
    m.frameScrollW += plat::GetSystemMetrics(plat::SM_CXFRAME);
    m.caption += plat::GetSystemMetrics(plat::SM_CYFRAME);
    m.frameScrollH += plat::GetSystemMetrics(plat::SM_CYFRAME);
  } else if (style & plat::WS_DLGFRAME) {
    m.frameX += plat::GetSystemMetrics(plat::SM_CXDLGFRAME);
    m.frameScrollW += plat::GetSystemMetrics(plat::SM_CXDLGFRAME);
    m.caption += plat::GetSystemMetrics(plat::SM_CYDLGFRAME);
    m.frameScrollH += plat::GetSystemMetrics(plat::SM_CYDLGFRAME);
  }
  if (style & plat::WS_HSCROLL) m.frameScrollH += plat::GetSystemMetrics(plat::SM_CYHSCROLL);
  if (style & plat::WS_VSCROLL) m.frameScrollW += plat::GetSystemMetrics(plat::SM_CXVSCROLL);
  return m;
}
}  // namespace

void cMouse::Update(int updateMask) {
  prevLeft = bLeft;
  prevRight = bRight;
  if (updateMask & 1) {
    bLeft = plat::IsMouseButtonDown(plat::VK_LBUTTON) ? 1 : 0;
    bRight = plat::IsMouseButtonDown(plat::VK_RBUTTON) ? 1 : 0;
  }
  // The latch moves only in this step, so a press read earlier with mask 1 alone is still reported
  // here, once. Over three calls with mask 7 that see down, down, up, the push flag is 1, 0, 0.
  if (updateMask & 2) {
    bLeftPush = bLeft && !latchLeft;
    latchLeft = bLeft;
    bRightPush = bRight && !latchRight;
    latchRight = bRight;
  }
  if (updateMask & 4) {
    // A release compares with the state before this call, so it shows only when the same call also
    // reads the buttons with mask 1.
    bLeftRelease = prevLeft && !bLeft;
    bRightRelease = prevRight && !bRight;
  }
}

cWindow::cWindow() = default;
cWindow::~cWindow() = default;

void cWindow::FrameSize(DWORD style, int& w, int& h) {
  FrameMeasures m = Measure(style);
  w = m.frameX + m.frameScrollW;
  h = m.caption + m.frameScrollH;
}

void cWindow::Init(int resourceId, plat::HWND parent) {
  m_nResourceId = resourceId;
  m_hParent = parent;
}

void cWindow::SetGeometry(int clientW, int clientH, int minW, int minH, int maxW, int maxH, DWORD style) {
  m_nClientW = clientW;
  m_nClientH = clientH;
  m_rcClient = plat::RECT{0, 0, clientW, clientH};
  m_nMinW = minW;
  m_nMinH = minH;
  m_nMaxW = maxW;
  m_nMaxH = maxH;
  m_dwStyle = style;
  m_nViewX = m_nViewY = 0;
  m_nViewW = clientW;
  m_nViewH = clientH;
  // Once the window is created, the frame and outer rectangle keep their values until a later call
  // recomputes them.
  if (!m_bCreated) RecalcFrame();
}

void cWindow::RecalcFrame() {
  FrameMeasures m = Measure(m_dwStyle);
  m_nFrameX = m.frameX;
  m_nCaptionH = m.caption;
  m_nFrameScrollW = m.frameScrollW;
  m_nFrameScrollH = m.frameScrollH;
  m_nNonClientW = m.frameX + m.frameScrollW;
  m_nNonClientH = m.caption + m.frameScrollH;
  int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
  // The rectangle starts at 0, 0 and carries only the size; the position is kept in m_nPosX and
  // m_nPosY.
  m_rcWindow = plat::RECT{0, 0, w + m_nNonClientW, h + m_nNonClientH};
  m_nViewX = m_nViewY = 0;
  m_nViewW = w;
  m_nViewH = h;
}

void cWindow::UpdateStyle() {
  if (!m_hWnd) return;
  m_dwStyle = plat::GetWindowStyle(m_hWnd);
  plat::RECT rc;
  // If the query fails, the last known client size stays and the frame is still recomputed for the
  // new style.
  if (plat::GetClientRect(m_hWnd, &rc)) {
    m_rcClient = rc;
    m_nClientW = rc.right - rc.left;
    m_nClientH = rc.bottom - rc.top;
  }
  RecalcFrame();
}

void cWindow::AddStyle(DWORD bits) {
  // The bits are merged into the live window's style, not the cached m_dwStyle, which UpdateStyle
  // then reads back.
  plat::SetWindowStyle(m_hWnd, plat::GetWindowStyle(m_hWnd) | bits);
  UpdateStyle();
}

void cWindow::RemoveStyle(DWORD bits) {
  plat::SetWindowStyle(m_hWnd, plat::GetWindowStyle(m_hWnd) & ~bits);
  UpdateStyle();
}

void cWindow::Move(int x, int y) {
  plat::SetWindowPos(m_hWnd, x, y, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top);
  m_nPosX = x;
  m_nPosY = y;
  RecalcFrame();
}

void cWindow::SetClientSize(int w, int h) {
  plat::POINT p = GetWindowPos();
  SetClientSizeAt(p.x, p.y, w, h);
}

void cWindow::SetClientSizeAt(int x, int y, int w, int h) {
  m_rcClient = plat::RECT{0, 0, w, h};
  m_nClientW = w;
  m_nClientH = h;
  // The frame size added here comes from the last RecalcFrame, so that must have run for the
  // current style.
  plat::SetWindowPos(m_hWnd, x, y, w + m_nNonClientW, h + m_nNonClientH);
  RecalcFrame();
}

void cWindow::Center() {
  plat::RECT desk = plat::GetDesktopRect();
  int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  Move((desk.right - w) / 2, (desk.bottom - h) / 2);
}

void cWindow::Place() {
  // Both coordinates at -1000 is the initial value and means no position is stored, so the window
  // stays where it is.
  if (m_nPosX == -1000 && m_nPosY == -1000) return;
  plat::RECT area = plat::GetWorkArea();
  int w = m_rcWindow.right - m_rcWindow.left, h = m_rcWindow.bottom - m_rcWindow.top;
  int x = m_nPosX < 0 ? 0 : m_nPosX;
  int y = m_nPosY < 0 ? 0 : m_nPosY;
  // The right and bottom limits are applied last. With a work area ending at 1920, a width of 648
  // and x at 1500, x becomes 1272; a window wider than the area gets a negative x.
  if (x + w >= area.right) x = area.right - w;
  if (y + h >= area.bottom) y = area.bottom - h;
  Move(x, y);
}

plat::POINT cWindow::GetWindowPos() const {
  plat::RECT rc;
  if (!plat::GetWindowRect(m_hWnd, &rc)) return plat::POINT{};
  return plat::POINT{rc.left, rc.top};
}

plat::RECT cWindow::GetClientRect() const {
  plat::RECT rc;
  if (!plat::GetClientRect(m_hWnd, &rc)) return plat::RECT{};
  return rc;
}

void cWindow::GetMinMaxInfo(plat::MINMAXINFO* info) const {
  if (!info) return;
  // The limits are stored as client sizes, while the system expects whole window sizes.
  info->ptMinTrackSize = plat::POINT{m_nMinW + m_nNonClientW, m_nMinH + m_nNonClientH};
  info->ptMaxTrackSize = plat::POINT{m_nMaxW + m_nNonClientW, m_nMaxH + m_nNonClientH};
}

int cWindow::UpdateMouse(int force, int mask) {
  plat::POINT p;
  if (!plat::GetCursorPos(&p)) {
    LogPuts("GetCursorPos失敗！");
    return 0;
  }
  plat::ScreenToClient(m_hWnd, &p);
  p.x -= m_nViewX;
  p.y -= m_nViewY;
  // Without force, a cursor outside the view leaves position and buttons untouched, so a button
  // let go out there counts as released only at the first update back inside.
  if (!force && (p.x < 0 || p.x >= m_nViewW || p.y < 0 || p.y >= m_nViewH)) return 0;
  m_Mouse.x = p.x;
  m_Mouse.y = p.y;
  plat::POINT wp = GetWindowPos();
  m_ptScreen = plat::POINT{wp.x + p.x, wp.y + p.y + m_nCaptionH};
  m_Mouse.Update(mask);
  return 1;
}

void cWindow::SetText(const char* text) { plat::SetWindowTextA(m_hWnd, text); }

int cWindow::WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  m_hWnd = hwnd;
  if (msg == plat::WM_COMMAND) {
    // A command that arrives while another is handled (through a nested loop) is dropped.
    if (m_bCommandBusy) return 0;
    m_bCommandBusy = 1;
  }
  // Runs before the dispatch so that handlers see the current position and button edges.
  UpdateMouse(0, 7);
  switch (msg) {
    case plat::WM_DESTROY: m_hWnd = nullptr; return 1;
    case plat::WM_MOVE: {
      plat::POINT p = GetWindowPos();
      m_nPosX = p.x;
      m_nPosY = p.y;
      return 1;
    }
    case plat::WM_SIZE: UpdateStyle(); return 1;
    case plat::WM_ACTIVATEAPP: return 1;
    case plat::WM_PAINT: OnPaint(); return 1;
    case plat::WM_GETMINMAXINFO: GetMinMaxInfo(reinterpret_cast<plat::MINMAXINFO*>(lParam)); return 1;
    case plat::WM_COMMAND:
      OnCommand(wParam, lParam);
      // Cleared only after the handler returns; left set, it would block every later command.
      m_bCommandBusy = 0;
      return 1;
    case plat::WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case plat::WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case plat::WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case plat::WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case plat::WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    case plat::WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case plat::WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    default: return 0;
  }
}

// The base of every window of the program (the main window and the dialogs): geometry kept in
// terms of the client area with the frame computed from the style, placing and centring, the
// dispatch of window messages to virtual operations, and a small mouse state.
#pragma once
#include <string>

#include "platform/window.h"

using plat::DWORD;
using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

constexpr DWORD kMainWindowStyle = 0x80CB0000;  // popup, caption, system menu, minimise, maximise

struct cMouse {
  int x = 0, y = 0;  // view coordinates
  int mask = 7;
  int bLeft = 0, bRight = 0;
  int bLeftPush = 0, bRightPush = 0;  // pressed this time (edge)
  int bLeftRelease = 0, bRightRelease = 0;
  // Updates the buttons; mask 1 reads them, 2 computes the press edges, 4 the releases.
  void Update(int mask);
};

class cWindow {
 public:
  cWindow();
  virtual ~cWindow();
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;

  // The virtual operations in slot order (slot 0 is the destructor).
  virtual void Reserved() {}
  virtual void OnCommand(WPARAM, LPARAM) {}
  virtual void OnMouseMove(WPARAM, LPARAM) {}
  virtual void OnLButtonDown(WPARAM, LPARAM) {}
  virtual void OnRButtonDown(WPARAM, LPARAM) {}
  virtual void OnLButtonDblClk(WPARAM, LPARAM) {}
  virtual void OnRButtonDblClk(WPARAM, LPARAM) {}
  virtual void OnLButtonUp(WPARAM, LPARAM) {}
  virtual void OnRButtonUp(WPARAM, LPARAM) {}
  virtual LRESULT HandleMessage(plat::HWND, UINT, WPARAM, LPARAM) { return 0; }
  // 1 when the message was handled.
  virtual int WndProc(plat::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void RefreshControls() {}
  virtual void OnPaint() {}
  virtual void OnCreate(WPARAM, LPARAM) {}

  void Init(int resourceId, plat::HWND parent);
  void SetGeometry(int clientW, int clientH, int minW, int minH, int maxW, int maxH, DWORD style);
  void RecalcFrame();
  void UpdateStyle();
  void AddStyle(DWORD bits);
  void RemoveStyle(DWORD bits);
  void Move(int x, int y);
  void SetClientSize(int w, int h);
  void SetClientSizeAt(int x, int y, int w, int h);
  void Center();
  void Place();
  plat::POINT GetWindowPos() const;
  plat::RECT GetClientRect() const;
  void GetMinMaxInfo(plat::MINMAXINFO* info) const;
  int UpdateMouse(int force, int mask);
  void SetText(const char* text);

  // The frame (non-client) size that a style adds to a client area.
  static void FrameSize(DWORD style, int& nonClientW, int& nonClientH);

  plat::HWND m_hWnd = nullptr;
  int m_bCreated = 0;
  plat::HWND m_hParent = nullptr;
  int m_nResourceId = 0;
  int m_nViewX = 0, m_nViewY = 0, m_nViewW = 0, m_nViewH = 0;
  cMouse m_Mouse;
  cMouse m_MouseAtInit;
  int m_nClientW = 0, m_nClientH = 0;
  plat::RECT m_rcClient;
  int m_nMinW = 0, m_nMinH = 0, m_nMaxW = 0, m_nMaxH = 0;
  plat::RECT m_rcWindow;
  DWORD m_dwStyle = 0;
  int m_nNonClientW = 0, m_nNonClientH = 0;
  int m_nFrameX = 0, m_nCaptionH = 0, m_nFrameScrollW = 0, m_nFrameScrollH = 0;
  int m_bCommandBusy = 0;
  int m_nPosX = -1000, m_nPosY = -1000;
  plat::POINT m_ptScreen;  // the last mouse point in screen coordinates
};

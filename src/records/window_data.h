// user_data\Window.dat: where the main window was when the program last closed in window mode.
#pragma once
#include <cstdint>

#include "platform/window_metrics.h"
#include "records/data_record.h"

class cWindowData : public cDataRecord {
 public:
  cWindowData();
  void BuildFields(int version) override;
  // The base read, then the placement is clamped onto the usable desktop.
  void Read(cDataFile* file) override;

  std::int32_t x = 0;  // whole window, screen pixels
  std::int32_t y = 0;
  std::int32_t width = 0;  // client size
  std::int32_t height = 0;
  std::int32_t maximised = 0;
};

// Clamps a window's top-left corner so that the whole window (outer size w x h) lies in the area;
// a window larger than the area keeps its top-left corner at the area's.
void ClampWindowPlacement(std::int32_t& x, std::int32_t& y, int w, int h, const plat::RECT& area);

extern cWindowData WindowData;

constexpr const char* kWindowDataFile = "user_data\\Window.dat";

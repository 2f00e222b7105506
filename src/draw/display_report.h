// The display in the report, and the memory the drawing layer's surfaces can use.
#pragma once

// Display mode and depth; under DirectDraw also video memory and refresh rate; under Direct3D the
// renderer's device block (texture memory, DDI version, texture limits and capability flags).
int ReportDisplay(int caps);
// Memory available to surfaces in whole megabytes; both 0 without a DirectDraw device. Surfaces
// live in main memory here, so these are the machine's memory figures.
void GetVideoMemoryMB(int* total, int* free);

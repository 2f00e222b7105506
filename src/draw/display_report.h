// The display in the report, and the memory the drawing layer's surfaces can use.
#pragma once

// Display mode and depth; under DirectDraw also video memory and refresh rate; under Direct3D the
// renderer's device block (texture memory, DDI version, texture limits and capability flags).
int ReportDisplay(int caps);
// The device's surface memory in whole megabytes: all of it, and what is left beside the surfaces
// held now; both 0 without a DirectDraw device.
void GetVideoMemoryMB(int* total, int* free);

// The limited sight of protagonist 0: a mask twice the screen size plus the sight, dark except for
// the visible square or disc in its middle.
#pragma once

struct DDSURFACEDATA;

// Re-creates the limited-sight mask of protagonist 0 in surface A (B is the disc's scratch surface).
void BuildSightMask(DDSURFACEDATA* a, DDSURFACEDATA* b);

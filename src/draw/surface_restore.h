// The second half of the lost-surface pass under DirectDraw: after the drawing layer has restored
// the display, its standard surfaces and the fonts, the surfaces the scenes own get their memory
// back and their pictures again.
#pragma once
#include "draw/surface_records.h"

// One surface: true when it has no DirectDraw surface or is not lost. A lost one gets its memory
// back; unless it lives in system memory it is then marked lost for its owner and its bitmap file,
// when it has one, is copied in again, whose result is returned.
bool RestoreSurface(DDSURFACEDATA* lpSD);

// The characters' own bitmaps, the effect, sword and picture bitmaps, the front-end scenes'
// surfaces and the message windows, in that order, then the three digit strips, drawn again.
// 0 at the first surface that cannot be restored, else 1.
int RestoreSurfaceSets();

// The main window's restore request after a lost Direct3D device: the device is reset and the
// digit strips, which no file brings back, are drawn again.
void InstallSurfaceRestoreServices();

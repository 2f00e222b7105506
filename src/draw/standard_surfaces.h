// The 71 standard surfaces and the table that describes them.
#pragma once
#include "draw/surface_records.h"

constexpr int STD_SURFACE_COUNT = 71;

extern DDSURFACEDATA StdSurface[STD_SURFACE_COUNT];
extern DDSURFACEINFO StdSurfaceInfo[STD_SURFACE_COUNT];

// Fills the table (71 rows) in its fixed order.
void BuildStdSurfaceInfo(DDSURFACEINFO* lpInfo);
// The standard surface whose texture entry `index` shares under Direct3D, or -1.
int StdSurfaceAliasOf(int index);
// Points lpAliasSD of every alias entry of the array at the entry it shares.
void LinkMirrorSurfaces(DDSURFACEDATA* lpSurfaces);

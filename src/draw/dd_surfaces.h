// Making and releasing surfaces: empty ones, ones loaded from bitmap files, the standard surfaces
// from their table, and surfaces kept in caller-owned vectors and lists.
#pragma once
#include <list>
#include <memory>
#include <vector>

#include "draw/draw_state.h"

bool DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nSysMem, int nDTMemType,
                     int bAlias, int bRestore);
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFileName, int bColorKey, int nBpp, int nSysMem,
                            int nDTMemType, int bAlias, int bPalIndexMap, int nMirrorWidth, int nMirrorHeight,
                            int bRestore);
bool DDCheckError(int code);
bool DDLoadSurfaces(DDSURFACEDATA* lpStdSD, const int* lpIndex, int nCount);

bool DDAddSurfaceToVector(std::vector<DDSURFACEDATA>& surfaces, std::vector<DDSURFACEINFO>& infos, int nWidth,
                          int nHeight, int bColorKey, int nSysMem, int nDTMemType, int bAlias);
bool DDAddSurfaceToList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int nWidth, int nHeight,
                        int bColorKey, int nSysMem, int nDTMemType, int bAlias);
bool DDInsertSurfaceToList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, int nPosition,
                           int nWidth, int nHeight, int bColorKey, int nSysMem, int nDTMemType, int bAlias);
bool DDRemoveSurfaceFromList(std::list<DDSURFACEDATA>& surfaces, std::list<DDSURFACEINFO>& infos, DDSURFACEDATA* lpSD);

void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDFreeSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& surfaces);

// Points the Direct3D parts of the records at their records again (after records moved).
void DDRelinkSurfaceOwners(DDSURFACEDATA* lpFirst, std::size_t nCount);

// Under Direct3D replaces a surface that has lpAliasSD by that surface.
void DDResolveAlias(DDSURFACEDATA*& lpSD);

bool DDCheckBitmapSize(int& nResult, const char* lpFileName, int nMaxWidth, int nMaxHeight);
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFileName, int nBpp, int bPalIndexMap, int nMirrorWidth,
                int nMirrorHeight);
bool CreateMirror(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int nCellWidth, int bVertical);
bool DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp);
bool DDCreatePalIndexMap(std::unique_ptr<BYTE[]>& lpMap, DDSURFACEDATA* lpSD);

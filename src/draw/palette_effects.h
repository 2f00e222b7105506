// Effects on colours as a whole: blending and rotating palette ranges, the pixel fade that stands
// in for a palette fade in 16- and 32-bit DirectDraw, and reading a palette from a picture.
#pragma once
#include "draw/draw_state.h"

// Entries first..last of the destination become the source entries blended toward (red, green,
// blue) with weight 0..256 (256 keeps the colour), flags 1. Indices outside 0..255 are not touched.
void DDBlendPalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSrc);
// The destination becomes the source with entries first..last rotated by n places: direction 0
// moves entry i to i + n, direction 1 to i - n, both wrapping inside the range. Only in 8-, 16- and
// 32-bit colour; a count or range outside the palette leaves the plain copy.
void DDRotatePalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nCount, int nDirection, const PALETTEENTRY* lpSrc);
// DirectDraw 16 and 32 bits: the destination gets the source picture blended toward the colour
// with the weight. 1 on success (also under Direct3D, where it only logs), 0 when a lock fails.
int DDFade_UnPal(DDSURFACEDATA* lpDst, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrc);
// Reads the 256 colours from the 16 x 16 block at (0, 8) of a picture (16- and 32-bit modes).
// False, with the palette unchanged, when the picture is too small to hold the block or cannot be
// locked.
bool DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD);

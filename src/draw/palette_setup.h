// Start-up's palette and transparent colour: after the drawing device is set up and before any
// surface is made, the project's palette comes from the palette picture and the transparent colour
// from its top-left pixel, or from the three bytes of the system data when it gives them.
#pragma once

// Every renderer and depth has a palette object (8-bit DirectDraw shows it; the other modes read
// their colours from it). False when the palette picture or its transparent colour cannot be read
// (logged only).
bool SetUpPaletteAndTransparentColour(int nDeviceBpp);

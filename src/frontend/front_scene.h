// What the front-end scenes (title, world map, story menu, challenge select, options) share: the
// menu filters over the input before the states run, the fades from and to black, the mode switch
// at the end of the fade-out, and the loading and release of their pictures.
#pragma once
#include "play/scene.h"

class cInput;

// Standard bitmaps of the front end.
constexpr int kStdWindow = 45;     // "bmp\Window.bmp": window patterns
constexpr int kStdTitle = 47;      // "bmp\Title.bmp": the 640 x 480 title picture
constexpr int kStdGameMode = 48;   // "bmp\GameMode.bmp": title items as pictures, 32-pixel rows
constexpr int kStdAccessory = 49;  // "bmp\Accessory.bmp": cursor pictures

class cFrontScene : public cScene {
 public:
  // The input record of player 1 gets the menu repeat on its directions and the one-shot filter on
  // buttons 1 and 2; then Init on the first frame and the current state.
  void Update() override;

 protected:
  // Player 1's input record, as the states read it.
  static cInput& Input();
  // True in 8-bit colour, where a scene's pictures are drawn again while the palette fades.
  static bool PaletteMode();
  // One step of the fade from black; true once it is complete.
  static bool FadeInStep();
  // One step of the fade to black; true once it is complete, the back buffer then being filled
  // with palette colour 16.
  static bool FadeOutStep();
  // The end of a fade-out, after the scene's own leaving work: the menu cursor starts afresh
  // (unless the scene keeps it), this mode becomes the previous one and the requested one current.
  static void LeaveForNextMode(int nOwnMode, bool bResetCursor = true);
  // Loads standard bitmaps; on failure the program is told to close. True when all were loaded.
  static bool LoadBitmaps(const int* lpIndex, int nCount);
  // Releases those standard bitmaps and every surface of the front end's surface list.
  static void ReleaseBitmaps(const int* lpIndex, int nCount);
  // Replaces every surface of the front end's list by one new surface; false when it cannot be
  // made (the program is then told to close).
  static bool MakeSceneSurface(int nWidth, int nHeight, int bColorKey);
  // Posts WM_CLOSE to the main window (the person's quit; a failure closes with PostErrorClose).
  static void CloseProgram();
};

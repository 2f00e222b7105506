// The 17 draw methods of characters, one per kind of character effect ("破裂", "波（縦）",
// "回転A", ...), and the work surfaces they draw through.
#pragma once

class cChara;
class cDrawSrc;
struct DDSURFACEDATA;

constexpr int kCharaDrawMethods = 17;

// Runs the draw method of the character's running effect (entry 0, the plain picture, when none
// runs). With draw 0 it only advances (dst and src may then be null); while paused it draws without
// advancing. 1 when the effect has just ended.
int RunCharaDrawMethod(cChara& chara, DDSURFACEDATA* dst, const cDrawSrc* src, int paused, int draw);
// The kind of a character-effect entry (0 when there is no such entry).
int CharaEffectKind(int effect);
// Whether the cell must be resized to the character's screen size.
bool CharaNeedsScaling(const cChara& chara, const cDrawSrc& src);

// The work surfaces: the character's cell at screen size, the effect result drawn from it, and the
// lens square. Each is large enough for twice the largest character and for the lens square.
DDSURFACEDATA* CharaWorkSurface();
DDSURFACEDATA* EffectWorkSurface();
DDSURFACEDATA* LensWorkSurface();

// The condition kinds that look at characters themselves: status flags, states and distances.
#pragma once
#include "records/condition.h"

// The interval a distance condition covers around a character's span [start, start + length):
// from its centre, `back` towards smaller and `front` towards larger coordinates; with `both` and
// no extent given, the span itself.
void CondSpan(int start, int length, int back, int front, int both, int& lo, int& hi);

// The size of a distance condition in pixels: half-cells x 16 + pixels.
int CondSize(const cEdCond& c);
// The extents of the one-axis shapes (0..5) for a character facing `facing` (1 right).
void CondExtents(int shape, int size, int facing, int& back, int& front, int& both);

// A distance condition keeps its display choice, its colour 0..7 and the
// switches that draw its area also for an inactive or a transparent character in the fields the
// status condition uses for its left type, left status, right type and right object.
inline int DistDisplay(const cEdCond& c) { return c.nLeftType; }  // 0 hidden, 1 shown, 2 in test play only
inline int DistColour(const cEdCond& c) { return c.nStatus; }
inline int DistDrawInactive(const cEdCond& c) { return c.nRightType; }
inline int DistDrawTransparent(const cEdCond& c) { return c.nRightSubject; }

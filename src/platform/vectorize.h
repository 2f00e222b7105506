// Loops that g++ at -O2 leaves scalar but that run over whole rows of pixels ask for vectorising
// one function at a time. clang knows no such attribute; its -O2 vectorises loops already.
#pragma once

#if defined(__clang__)
#define PLAYER_VECTORIZE
#else
#define PLAYER_VECTORIZE __attribute__((optimize("tree-vectorize")))
#endif

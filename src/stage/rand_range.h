// The random numbers of play: the generator of the C runtime the stages were made with, one state
// per thread, so that a stage seeded with the same value plays the same way (replays rely on it).
#pragma once
#include <cstdint>

// Seeds the calling thread's generator (a thread that never seeds starts from 1).
void RandSeed(std::uint32_t seed);
// The next number of the calling thread's generator, 0..32767.
int RandNext();
// A number from min(a, b) to max(a, b), both included.
int RandRange(int a, int b);

// Encodes samples as an Ogg Vorbis file, for fixtures of the music tests.
#pragma once
#include <string>
#include <vector>

// `samples` are interleaved frames of `channels` channels in -1..1.
std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate);

// A sine tone of `seconds` at `hz`, `amplitude`, as interleaved frames.
std::vector<float> SineFrames(double seconds, double hz, float amplitude, int channels, int rate);

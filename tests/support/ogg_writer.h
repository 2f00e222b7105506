// Encodes samples as an Ogg Vorbis file, for fixtures of the music tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// `samples` are interleaved frames of `channels` channels in -1..1.
std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate);

// A sine tone of `seconds` at `hz`, `amplitude`, as interleaved frames.
std::vector<float> SineFrames(double seconds, double hz, float amplitude, int channels, int rate);

// Makes the identification header of an encoded file say `rate` (the first page's checksum made
// anew), so that libvorbis reads the same samples as a file of that rate. False when the file does
// not begin with that header.
bool SetOggHeaderRate(std::string& file, std::uint32_t rate);

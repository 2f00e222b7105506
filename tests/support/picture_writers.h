// Pictures written with the real encoders (libpng, libjpeg), for fixtures of the picture tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The colour of each pixel is asked of `colorAt(x, y)` as 0xRRGGBB. False when the file cannot be
// written whole.
bool WriteRgbPng(const std::string& path, int w, int h, bool interlaced,
                 const std::function<std::uint32_t(int x, int y)>& colorAt);

// A JPEG of one flat value in every channel: grey (one component) or RGB, baseline or progressive.
std::vector<unsigned char> EncodeFlatJpeg(int w, int h, bool grey, unsigned char value, bool progressive);

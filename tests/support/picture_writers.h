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

// The scans of a JPEG: the number of its start-of-scan segments.
int JpegScanCount(const std::vector<unsigned char>& jpeg);
// The JPEG with its last scan repeated until it has `scans` scans (as a damaged or hostile file may
// repeat one: decoders take each repeat as one more pass). Empty when it has no scan or already more.
std::vector<unsigned char> WithJpegScans(const std::vector<unsigned char>& jpeg, int scans);

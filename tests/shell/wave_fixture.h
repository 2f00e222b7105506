// Small RIFF/WAVE files for the sound tests, laid out chunk by chunk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_builder.h"

inline std::string WaveChunk(const char* id, const std::string& body) {
  ByteBuilder b;
  b.Raw(id, 4).U32(static_cast<std::uint32_t>(body.size())).Bytes(body);
  if (body.size() & 1) b.U8(0);  // pad byte of an odd-sized chunk
  return b.bytes;
}

inline std::string WaveFmt(int tag, int channels, int rate, int bits, int extraBytes = 0) {
  ByteBuilder b;
  const int align = channels * bits / 8;
  b.I16(static_cast<std::int16_t>(tag)).I16(static_cast<std::int16_t>(channels)).U32(static_cast<std::uint32_t>(rate));
  b.U32(static_cast<std::uint32_t>(rate * align))
      .I16(static_cast<std::int16_t>(align))
      .I16(static_cast<std::int16_t>(bits));
  if (extraBytes >= 2) b.I16(0);
  for (int i = 2; i < extraBytes; ++i) b.U8(0);
  return b.bytes;
}

inline std::string WaveRiff(const std::string& chunks) {
  ByteBuilder b;
  b.Raw("RIFF", 4).U32(static_cast<std::uint32_t>(4 + chunks.size())).Raw("WAVE", 4).Bytes(chunks);
  return b.bytes;
}

// A plain PCM wave of the given samples (8-bit: unsigned bytes; 16-bit: little-endian words).
inline std::string PcmWave(int channels, int rate, int bits, const std::string& samples) {
  return WaveRiff(WaveChunk("fmt ", WaveFmt(1, channels, rate, bits)) + WaveChunk("data", samples));
}

// 8-bit mono samples of a square wave at the given amplitude (0..127) and period in samples.
inline std::string Square8(int frames, int amplitude, int period = 50) {
  std::string s;
  for (int i = 0; i < frames; ++i)
    s.push_back(static_cast<char>(128 + ((i / (period / 2)) % 2 ? -amplitude : amplitude)));
  return s;
}

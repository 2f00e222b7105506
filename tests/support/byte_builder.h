// Builds little-endian byte tables for record fixtures, laid out as the file formats say.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

class ByteBuilder {
 public:
  ByteBuilder& I8(std::int8_t v) { return Raw(&v, 1); }
  ByteBuilder& U8(std::uint8_t v) { return Raw(&v, 1); }
  ByteBuilder& I16(std::int16_t v) { return Le(static_cast<std::uint16_t>(v), 2); }
  ByteBuilder& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  ByteBuilder& U32(std::uint32_t v) { return Le(v, 4); }
  ByteBuilder& F64(double v) {
    unsigned char b[8];
    std::memcpy(b, &v, 8);
    return Raw(b, 8);
  }
  // A counted string: int32 length + 1, then the text and NUL (nothing for an empty string).
  ByteBuilder& Str(const std::string& s) {
    I32(static_cast<std::int32_t>(s.size() + 1));
    if (!s.empty()) {
      Raw(s.data(), s.size());
      U8(0);
    }
    return *this;
  }
  ByteBuilder& Raw(const void* p, std::size_t n) {
    bytes.append(static_cast<const char*>(p), n);
    return *this;
  }
  ByteBuilder& Bytes(const std::string& s) { return Raw(s.data(), s.size()); }
  std::string bytes;

 private:
  ByteBuilder& Le(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return *this;
  }
};

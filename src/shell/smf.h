// A Standard MIDI File of format 0 or 1, read into one format-0 image: a single track whose events
// are in time order and each carry their status byte.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cSmf {
 public:
  explicit cSmf(const char* fileName);
  virtual ~cSmf() = default;

  // Reads the file and sets the image, or leaves it null (with one report line).
  void Create(const char* fileName);
  // Checks the headers and converts; null (after one report line) when the file is refused.
  std::unique_ptr<std::vector<std::uint8_t>> Init(const std::string& bytes);

  // The image: "MThd", 6, format 0, 1 track, the source's division, "MTrk", length L, events.
  std::unique_ptr<std::vector<std::uint8_t>> m_pImage;
  std::string m_strFileName;

 protected:
  std::unique_ptr<std::vector<std::uint8_t>> ToFormat0(const std::string& bytes);

 private:
  // The report line of a track that ends before its end-of-track event; null.
  std::unique_ptr<std::vector<std::uint8_t>> Refuse();
};

// Variable-length quantities: at most 4 bytes of 7 bits, most significant first. False when the
// bytes run out before `end` or a fourth byte still has its top bit set.
bool ReadVarLen(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::uint32_t& value);
void WriteVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

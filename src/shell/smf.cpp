#include "shell/smf.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"
#include "shell/log.h"

namespace {

struct SmfEvent {
  std::uint64_t tick;
  int track;
  std::uint8_t status;
  std::string data;  // the bytes after the status, as in the file
};

std::uint32_t Be32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

unsigned Be16(const std::string& b, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8 | static_cast<unsigned char>(b[at + 1]);
}

}  // namespace

bool ReadVarLen(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    const std::uint8_t b = data[pos++];
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

void WriteVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  value = std::min<std::uint32_t>(value, 0x0FFFFFFF);
  if (value >= 0x200000) out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> 21) & 0x7F)));
  if (value >= 0x4000) out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> 14) & 0x7F)));
  if (value >= 0x80) out.push_back(static_cast<std::uint8_t>(0x80 | ((value >> 7) & 0x7F)));
  out.push_back(static_cast<std::uint8_t>(value & 0x7F));
}

cSmf::cSmf(const char* fileName) { Create(fileName); }

void cSmf::Create(const char* fileName) {
  m_strFileName = fileName ? fileName : "";
  std::string bytes;
  if (!plat::ReadWholeFile(m_strFileName, bytes)) {
    ReportErr("Midi %s Create ファイルが開けません", m_strFileName.c_str());
    return;
  }
  m_pImage = Init(bytes);
}

std::unique_ptr<std::vector<std::uint8_t>> cSmf::Init(const std::string& b) {
  const char* name = m_strFileName.c_str();
  if (b.size() < 4 || std::memcmp(b.data(), "MThd", 4) != 0) {
    ReportErr("Midi %s Init 標準MIDIでない(4)", name);
    return nullptr;
  }
  // A file too short for its header is refused like a header of the wrong length.
  if (b.size() < 14 || Be32(b, 4) != 6) {
    ReportErr("Midi %s Init 標準MIDIでない(6)", name);
    return nullptr;
  }
  const unsigned format = Be16(b, 8);
  if (format == 2) {
    ReportErr("Midi %s Init 対応フォーマットが2でない", name);
    return nullptr;
  }
  if (format > 2) {
    ReportErr("Midi %s Init 対応フォーマットが0または1でない", name);
    return nullptr;
  }
  if (b.size() < 22 || std::memcmp(b.data() + 14, "MTrk", 4) != 0) {
    ReportErr("Midi %s Init 標準MIDIでない(4)", name);
    return nullptr;
  }
  return ToFormat0(b);
}

std::unique_ptr<std::vector<std::uint8_t>> cSmf::ToFormat0(const std::string& b) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(b.data());
  const unsigned tracks = Be16(b, 10);
  std::vector<SmfEvent> events;
  std::uint64_t lastTick = 0;
  std::size_t pos = 14;
  auto refuse = [&]() {
    ReportErr("Midi %s Init トラックが途中で終わっています", m_strFileName.c_str());
    return nullptr;
  };
  for (unsigned t = 0; t < tracks; ++t) {
    if (pos + 8 > b.size()) return refuse();
    // The track header's length field is not used: a track runs to its end-of-track event, and every
    // read stays inside the file.
    const std::size_t end = b.size();
    pos += 8;
    std::uint64_t tick = 0;
    std::uint8_t status = 0;
    bool ended = false;
    while (!ended) {
      std::uint32_t delta = 0;
      if (!ReadVarLen(data, end, pos, delta)) return refuse();
      tick += delta;
      if (pos >= end) return refuse();
      if (data[pos] & 0x80) status = data[pos++];
      if (status == 0) return refuse();  // running status with nothing to run on
      const std::size_t start = pos;
      if (status >= 0x80 && status < 0xF0) {
        pos += (status >= 0xC0 && status < 0xE0) ? 1 : 2;
      } else if (status == 0xF0 || status == 0xF7) {
        std::uint32_t n = 0;
        if (!ReadVarLen(data, end, pos, n)) return refuse();
        pos += n;
      } else if (status == 0xFF) {
        if (pos >= end) return refuse();
        const std::uint8_t type = data[pos++];
        std::uint32_t n = 0;
        if (!ReadVarLen(data, end, pos, n)) return refuse();
        pos += n;
        if (type == 0x2F) {
          if (pos > end) return refuse();
          lastTick = std::max(lastTick, tick);
          ended = true;
          continue;
        }
      } else {
        return refuse();  // system common or real-time bytes do not belong in a file
      }
      if (pos > end) return refuse();
      events.push_back({tick, static_cast<int>(t), status, std::string(b, start, pos - start)});
    }
  }
  events.push_back({lastTick, static_cast<int>(tracks), 0xFF, std::string("\x2F\x00", 2)});
  // Time order; at one tick the lower track first, each track keeping its own order.
  std::stable_sort(events.begin(), events.end(), [](const SmfEvent& a, const SmfEvent& c) {
    return a.tick != c.tick ? a.tick < c.tick : a.track < c.track;
  });

  auto image = std::make_unique<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t>& out = *image;
  const std::uint8_t header[22] = {'M', 'T',      'h',      'd', 0,   0,   0,   6, 0, 0, 0,
                                   1,   data[12], data[13], 'M', 'T', 'r', 'k', 0, 0, 0, 0};
  out.assign(header, header + 22);
  std::uint64_t previous = 0;
  for (const SmfEvent& e : events) {
    WriteVarLen(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(e.tick - previous, 0x0FFFFFFF)));
    previous = e.tick;
    out.push_back(e.status);
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  const std::uint32_t length = static_cast<std::uint32_t>(out.size() - 22);
  out[18] = static_cast<std::uint8_t>(length >> 24);
  out[19] = static_cast<std::uint8_t>(length >> 16);
  out[20] = static_cast<std::uint8_t>(length >> 8);
  out[21] = static_cast<std::uint8_t>(length);
  return image;
}

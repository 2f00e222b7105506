#include "shell/smf.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "platform/file_system.h"
#include "shell/log.h"

namespace {

// One event of a track: its delta time, its status (running status applied) and where the bytes
// after the status lie in the file; `last` for the end of the track (FF 2F).
struct TrackEvent {
  std::uint32_t delta = 0;
  std::uint8_t status = 0;
  std::size_t data = 0;
  std::size_t end = 0;
  bool last = false;
};

// Where a track is read next, and its state there.
struct TrackCursor {
  std::size_t pos = 0;
  std::uint64_t tick = 0;
  std::uint8_t status = 0;  // the running status
  TrackEvent event;         // the event at `tick`, not yet written
};

struct Head {
  std::uint64_t tick;
  unsigned track;
};

// Reads the event at `pos` under the running status `status` (which it updates). False when the
// file ends inside the event, or the bytes are no event a file may hold.
bool ReadEvent(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::uint8_t& status, TrackEvent& e) {
  if (!ReadVarLen(data, end, pos, e.delta)) return false;
  if (pos >= end) return false;
  // Running status: whatever was read last, meta and system exclusive statuses included.
  if (data[pos] & 0x80) status = data[pos++];
  if (status == 0) return false;  // running status with nothing to run on
  e.status = status;
  e.data = pos;
  e.last = false;
  if (status >= 0x80 && status < 0xF0) {
    pos += (status >= 0xC0 && status < 0xE0) ? 1 : 2;
  } else if (status == 0xF0 || status == 0xF7) {
    std::uint32_t n = 0;
    if (!ReadVarLen(data, end, pos, n)) return false;
    pos += n;
  } else if (status == 0xFF) {
    if (pos >= end) return false;
    const std::uint8_t type = data[pos++];
    std::uint32_t n = 0;
    if (!ReadVarLen(data, end, pos, n)) return false;
    pos += n;
    e.last = type == 0x2F;
  } else {
    return false;  // system common or real-time bytes do not belong in a file
  }
  if (pos > end) return false;
  e.end = pos;
  return true;
}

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
  // The tracks are merged where they lie in the file: a first pass checks every track and finds
  // where each begins, a second walks them side by side. Nothing is kept per event, so a file of
  // millions of events takes no more memory than itself and its image.
  const auto* data = reinterpret_cast<const std::uint8_t*>(b.data());
  const std::size_t end = b.size();
  const unsigned tracks = Be16(b, 10);
  std::vector<TrackCursor> cursors(tracks);
  std::uint64_t lastTick = 0;
  std::size_t imageBytes = 22 + 7;  // the headers and the end of the track, at most
  std::size_t pos = 14;
  for (TrackCursor& c : cursors) {
    if (pos + 8 > end) return Refuse();
    // The track header's length field is not used: a track runs to its end-of-track event, and every
    // read stays inside the file.
    pos += 8;
    c.pos = pos;
    std::uint64_t tick = 0;
    std::uint8_t status = 0;
    for (;;) {
      const std::size_t at = pos;
      TrackEvent e;
      if (!ReadEvent(data, end, pos, status, e)) return Refuse();
      tick += e.delta;
      if (e.last) break;
      // In the image an event takes no more than in the file, and its status byte besides: the
      // time between two merged events is never longer than the time the later one had in its track.
      imageBytes += pos - at + 1;
    }
    lastTick = std::max(lastTick, tick);
  }

  auto image = std::make_unique<std::vector<std::uint8_t>>();
  std::vector<std::uint8_t>& out = *image;
  out.reserve(imageBytes);
  const std::uint8_t header[22] = {'M', 'T',      'h',      'd', 0,   0,   0,   6, 0, 0, 0,
                                   1,   data[12], data[13], 'M', 'T', 'r', 'k', 0, 0, 0, 0};
  out.assign(header, header + 22);
  // Time order; at one tick the lower track first, each track keeping its own order.
  auto later = [](const Head& x, const Head& y) { return x.tick != y.tick ? x.tick > y.tick : x.track > y.track; };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  auto next = [&](unsigned t) {
    TrackCursor& c = cursors[t];
    ReadEvent(data, end, c.pos, c.status, c.event);  // the first pass found it whole
    c.tick += c.event.delta;
    if (!c.event.last) heads.push({c.tick, t});
  };
  for (unsigned t = 0; t < tracks; ++t) next(t);
  std::uint64_t previous = 0;
  while (!heads.empty()) {
    const Head h = heads.top();
    heads.pop();
    const TrackEvent& e = cursors[h.track].event;
    WriteVarLen(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(h.tick - previous, 0x0FFFFFFF)));
    previous = h.tick;
    out.push_back(e.status);
    out.insert(out.end(), data + e.data, data + e.end);
    next(h.track);
  }
  WriteVarLen(out, static_cast<std::uint32_t>(std::min<std::uint64_t>(lastTick - previous, 0x0FFFFFFF)));
  out.insert(out.end(), {0xFF, 0x2F, 0x00});
  const std::uint32_t length = static_cast<std::uint32_t>(out.size() - 22);
  out[18] = static_cast<std::uint8_t>(length >> 24);
  out[19] = static_cast<std::uint8_t>(length >> 16);
  out[20] = static_cast<std::uint8_t>(length >> 8);
  out[21] = static_cast<std::uint8_t>(length);
  return image;
}

std::unique_ptr<std::vector<std::uint8_t>> cSmf::Refuse() {
  ReportErr("Midi %s Init トラックが途中で終わっています", m_strFileName.c_str());
  return nullptr;
}

/*
 * Builds Ogg Vorbis fixtures in memory. The encoder runs libvorbis analysis over interleaved
 * samples, packs the packets into an Ogg stream and appends each finished page to a string; a sine
 * generator supplies samples in the same layout. The last function patches the sample rate in an
 * encoded file without encoding again, and relies on the identification header being alone on the
 * first page.
 */
#include "support/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

std::string EncodeOggVorbis(const std::vector<float>& samples, int channels, int rate) {
  std::string out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // A rate or channel count that libvorbis has no mode for ends here, and the caller gets an empty
  // string.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) return out;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The fixed serial number keeps the output the same from run to run.
  ogg_stream_init(&os, 12345);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  // Vorbis wants the three headers in this order. The flush after them closes their pages, so that
  // audio starts on a new one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  auto putPage = [&]() {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };
  while (ogg_stream_flush(&os, &page) != 0) putPage();

  // Integer division drops an incomplete last frame. 2500 frames go in as 1024, 1024 and 452.
  const long frames = static_cast<long>(samples.size()) / channels;
  long done = 0;
  bool eos = false;
  while (!eos) {
    const long n = std::min<long>(1024, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[static_cast<std::size_t>((done + i) * channels + c)];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else {
      // Writing zero frames marks the end of the input. Without it no packet carries the
      // end-of-stream flag and the outer loop would not finish.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &page) != 0) {
          putPage();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  // The block and the analysis state refer to `vi`, so they are cleared before it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<float> SineFrames(double seconds, double hz, float amplitude, int channels, int rate) {
  const int frames = static_cast<int>(seconds * rate);
  std::vector<float> s(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // The phase comes from the frame index, and every channel gets the same value.
    const float v = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
    for (int c = 0; c < channels; ++c) s[static_cast<std::size_t>(i * channels + c)] = v;
  }
  return s;
}

bool SetOggHeaderRate(std::string& file, std::uint32_t rate) {
  if (file.size() < 27 || file.compare(0, 4, "OggS") != 0) return false;
  // Byte 26 of the 27-byte page header counts the segments; their sizes follow and add up to the
  // body length.
  const std::size_t segments = static_cast<unsigned char>(file[26]);
  const std::size_t header = 27 + segments;
  if (file.size() < header) return false;
  std::size_t body = 0;
  for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(file[27 + i]);
  // The rate is at bytes 12 to 15 of the packet, after type, "vorbis", version and channel count,
  // hence the minimum of 16. It is little-endian: 48000 becomes 80 BB 00 00.
  if (file.size() < header + body || body < 16 || file.compare(header, 7, "\x01vorbis") != 0) return false;
  for (int i = 0; i < 4; ++i)
    file[header + 12 + static_cast<std::size_t>(i)] = static_cast<char>((rate >> (8 * i)) & 0xFF);
  // The page points into `file`, so the checksum is set in place. With the old one libogg would
  // drop the page.
  ogg_page page{};
  page.header = reinterpret_cast<unsigned char*>(file.data());
  page.header_len = static_cast<long>(header);
  page.body = reinterpret_cast<unsigned char*>(file.data() + header);
  page.body_len = static_cast<long>(body);
  ogg_page_checksum_set(&page);
  return true;
}

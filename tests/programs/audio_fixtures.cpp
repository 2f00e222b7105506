// Writes the crafted music and sound files of the audio checks, and measures what SDL's disk audio
// driver recorded of them:
//
//   audio_fixtures ogg FILE RATE SECONDS HZ [HEADER_RATE]
//     an Ogg Vorbis file that libvorbis encodes at RATE: a stereo sine of HZ at half of full scale
//     for SECONDS (0: no samples at all, the headers and an empty stream); with HEADER_RATE, its
//     identification header then says that rate instead (any number up to 4294967295), the page's
//     checksum made anew, so libvorbis reads it as a file of that rate.
//   audio_fixtures music PROJECT FILE
//     the project's Bgm.dat with one entry besides entry 0, naming FILE (a program path such as
//     "bgm\Title.ogg"): the demo's title and its stages play music entry 1.
//   audio_fixtures sounds PROJECT COUNT FILE...
//     the project's Sound.dat with COUNT entries besides entry 0, naming the FILEs in turn.
//   audio_fixtures wav FILE MB
//     a 16-bit stereo wave at 44100 Hz of MB mebibytes of silence, its samples a hole in the file.
//   audio_fixtures midi FILE MB
//     a Standard MIDI File of one track of about MB mebibytes: program changes at delta 0 under
//     running status (two bytes each), then the end of the track.
//   audio_fixtures tone RAW [RATE]
//     the pitch of what the disk driver wrote to RAW (16-bit stereo at RATE, 44100 by default): from
//     half a second after the first sample above a tenth of full scale, the zero crossings of the
//     left channel over one second, said as "tone: HZ Hz (LOUD% of the second above a tenth)". Exits
//     with 3 while the recording is too short for that.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/data_file.h"
#include "records/database.h"
#include "records/record_lists.h"
#include "support/ogg_writer.h"

namespace {

bool WriteFile(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "audio_fixtures: cannot write %s\n", path);
    return false;
  }
  return true;
}

int Ogg(int argc, char** argv) {
  if (argc < 6) return 2;
  const int rate = std::atoi(argv[3]);
  const double seconds = std::atof(argv[4]);
  const double hz = std::atof(argv[5]);
  std::string file = EncodeOggVorbis(SineFrames(seconds, hz, 0.5f, 2, rate), 2, rate);
  if (file.empty()) {
    std::fprintf(stderr, "audio_fixtures: libvorbis encodes nothing at %d Hz\n", rate);
    return 1;
  }
  if (argc > 6 && !SetOggHeaderRate(file, static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10)))) {
    std::fprintf(stderr, "audio_fixtures: no identification header to change\n");
    return 1;
  }
  return WriteFile(argv[2], file) ? 0 : 1;
}

bool EnterProject(const char* project) {
  if (chdir(project) != 0) {
    std::perror(project);
    return false;
  }
  return true;
}

template <class T>
bool SaveList(const char* path, std::vector<T>& list) {
  cDataFile* f = CreateDataFile(path);
  if (!f) {
    std::fprintf(stderr, "audio_fixtures: cannot write %s\n", path);
    return false;
  }
  WriteRecordList(f, list);
  if (!CloseDataFile(f)) {
    std::fprintf(stderr, "audio_fixtures: cannot write %s\n", path);
    return false;
  }
  return true;
}

int Music(int argc, char** argv) {
  if (argc < 4 || !EnterProject(argv[2])) return 2;
  cDatabase db;
  db.m_Bgm.resize(2, db.m_Bgm[0]);
  db.m_Bgm[1].strName = "曲";
  db.m_Bgm[1].strFile = argv[3];
  return SaveList("data/database/Bgm.dat", db.m_Bgm) ? 0 : 1;
}

int Sounds(int argc, char** argv) {
  if (argc < 5 || !EnterProject(argv[2])) return 2;
  const int count = std::atoi(argv[3]);
  if (count < 1) return 2;
  cDatabase db;
  db.m_Sound.assign(static_cast<std::size_t>(count) + 1, db.m_Sound[0]);
  for (int i = 1; i <= count; ++i) {
    db.m_Sound[static_cast<std::size_t>(i)].strName = "音" + std::to_string(i);
    db.m_Sound[static_cast<std::size_t>(i)].strFile = argv[4 + (i - 1) % (argc - 4)];
  }
  return SaveList("data/database/Sound.dat", db.m_Sound) ? 0 : 1;
}

void Le(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int Wav(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::uint32_t bytes = static_cast<std::uint32_t>(std::atoi(argv[3])) << 20;
  std::string h = "RIFF";
  Le(h, 36 + bytes, 4);
  h += "WAVEfmt ";
  Le(h, 16, 4);
  Le(h, 1, 2);          // PCM
  Le(h, 2, 2);          // stereo
  Le(h, 44100, 4);      // frames a second
  Le(h, 44100 * 4, 4);  // bytes a second
  Le(h, 4, 2);          // bytes a frame
  Le(h, 16, 2);         // bits a sample
  h += "data";
  Le(h, bytes, 4);
  if (!WriteFile(argv[2], h)) return 1;
  // The samples are zeros nobody wrote: the file claims them without taking the disk.
  if (truncate(argv[2], static_cast<off_t>(h.size()) + bytes) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}

int Midi(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::size_t events = (static_cast<std::size_t>(std::atoi(argv[3])) << 20) / 2;
  std::string track = std::string("\x00\xC0\x00", 3);
  track.reserve(events * 2 + 16);
  for (std::size_t i = 1; i < events; ++i) {
    track.push_back('\0');
    track.push_back(static_cast<char>(i % 128));
  }
  track += std::string("\x00\xFF\x2F\x00", 4);
  std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk", 18);
  for (int i = 3; i >= 0; --i) file.push_back(static_cast<char>((track.size() >> (8 * i)) & 0xFF));
  file += track;
  return WriteFile(argv[2], file) ? 0 : 1;
}

int Tone(int argc, char** argv) {
  if (argc < 3) return 2;
  const int rate = argc > 3 ? std::atoi(argv[3]) : 44100;
  std::ifstream in(argv[2], std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t frames = raw.size() / 4;
  auto left = [&](std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data() + 4 * i);
    return static_cast<std::int16_t>(p[0] | p[1] << 8) / 32768.0;
  };
  std::size_t first = 0;
  while (first < frames && std::fabs(left(first)) <= 0.1) ++first;
  const std::size_t from = first + static_cast<std::size_t>(rate / 2);
  const std::size_t to = from + static_cast<std::size_t>(rate);
  if (first >= frames || to > frames) {
    std::printf(
        "the recording of %zu frames holds no second of sound half a second after its first loud sample (at %zu)\n",
        frames, first);
    return 3;
  }
  // A crossing is counted when the signal goes from below -0.05 to above 0.05 or back, so noise
  // about zero counts nothing.
  int crossings = 0;
  int side = 0;
  std::size_t loud = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double v = left(i);
    if (std::fabs(v) > 0.1) ++loud;
    const int now = v > 0.05 ? 1 : v < -0.05 ? -1 : 0;
    if (now != 0 && side != 0 && now != side) ++crossings;
    if (now != 0) side = now;
  }
  std::printf("tone: %.1f Hz (%.0f%% of the second above a tenth)\n", crossings / 2.0,
              100.0 * static_cast<double>(loud) / rate);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  int r = 2;
  const struct {
    const char* name;
    int (*run)(int, char**);
  } commands[] = {{"ogg", Ogg}, {"music", Music}, {"sounds", Sounds}, {"wav", Wav}, {"midi", Midi}, {"tone", Tone}};
  for (const auto& c : commands) {
    if (what == c.name) r = c.run(argc, argv);
  }
  if (r == 2) {
    std::fprintf(stderr,
                 "usage: audio_fixtures ogg FILE RATE SECONDS HZ [HEADER_RATE] | music PROJECT FILE |\n"
                 "       sounds PROJECT COUNT FILE... | wav FILE MB | midi FILE MB | tone RAW [RATE]\n");
  }
  return r;
}

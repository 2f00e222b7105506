// Rendering a real-sized MIDI song offline: a generated format-1 song of 16 tracks and 3 minutes
// (a conductor track with tempo changes, markers and text; fifteen instrument tracks with piano
// pedalling, controllers, pitch bends and lyrics), played
//  - by the program's own path: cSmf reading the file, cMidiStream filling its stream buffers from
//    its callback thread, the stream stand-in timing the events and the mixer pulling the synthesiser
//    in device blocks of 1024 frames;
//  - by FluidSynth's own file player on the same file, with the same SoundFont and synthesiser
//    settings, rendered in the same blocks.
// "x_realtime" is seconds of music made per second of work; the ratio of the two is the cost of
// the own path. Target: ours at least 0.9 of FluidSynth's player.
#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/midi_stream_out.h"
#include "shell/midi_stream.h"

namespace {

const int kNoDevice = (setenv("SDL_AUDIODRIVER", "dummy", 1), 0);

constexpr int kSeconds = 180;
constexpr int kBlock = 1024;
constexpr int kDivision = 480;

std::string Be(std::uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

std::string VarLen(std::uint32_t v) {
  std::string s(1, static_cast<char>(v & 0x7F));
  while (v >>= 7) s.insert(s.begin(), static_cast<char>(0x80 | (v & 0x7F)));
  return s;
}

// A track built from events at absolute ticks, written in order with running status where it
// applies, as sequencers write them.
class TrackWriter {
 public:
  void Add(std::uint32_t tick, std::string bytes) { m_events.push_back({tick, m_events.size(), std::move(bytes)}); }
  std::string Bytes() {
    std::stable_sort(m_events.begin(), m_events.end(), [](const E& a, const E& b) { return a.tick < b.tick; });
    std::string out;
    std::uint32_t last = 0;
    unsigned char running = 0;
    for (const E& e : m_events) {
      out += VarLen(e.tick - last);
      last = e.tick;
      const auto status = static_cast<unsigned char>(e.bytes[0]);
      if (status < 0xF0 && status == running) {
        out += e.bytes.substr(1);
      } else {
        out += e.bytes;
        running = status < 0xF0 ? status : 0;
      }
    }
    out += VarLen(0) + std::string("\xFF\x2F\x00", 3);
    return "MTrk" + Be(static_cast<std::uint32_t>(out.size()), 4) + out;
  }

 private:
  struct E {
    std::uint32_t tick;
    std::size_t order;
    std::string bytes;
  };
  std::vector<E> m_events;
};

std::string Msg(int a, int b, int c = -1) {
  std::string s{static_cast<char>(a), static_cast<char>(b)};
  if (c >= 0) s.push_back(static_cast<char>(c));
  return s;
}

std::string Meta(int type, const std::string& text) {
  return std::string{'\xFF', static_cast<char>(type)} + VarLen(static_cast<std::uint32_t>(text.size())) + text;
}

// 3 minutes and a little at tempos between 108 and 132 beats a minute, changed every 8 bars.
std::string BigSong() {
  const std::uint32_t bar = 4 * kDivision;
  const int bars = 100;
  std::vector<TrackWriter> tracks(16);
  for (int b = 0; b < bars; b += 8) {
    const int bpm = 108 + (b / 8 % 5) * 6;
    const std::uint32_t tempo = 60000000u / static_cast<std::uint32_t>(bpm);
    tracks[0].Add(static_cast<std::uint32_t>(b) * bar, "\xFF\x51\x03" + Be(tempo, 3));
    tracks[0].Add(static_cast<std::uint32_t>(b) * bar, Meta(0x06, "section " + std::to_string(b / 8)));
  }
  const int programs[] = {0, 4, 24, 33, 48, 49, 56, 61, 65, 0, 71, 73, 80, 88, 11};
  for (int t = 1; t < 16; ++t) {
    const int ch = t - 1;
    TrackWriter& w = tracks[static_cast<std::size_t>(t)];
    w.Add(0, Meta(0x03, "part " + std::to_string(t)));
    if (ch != 9) w.Add(0, Msg(0xC0 | ch, programs[ch]));
    w.Add(0, Msg(0xB0 | ch, 7, 90 + ch % 3 * 10));
    w.Add(0, Msg(0xB0 | ch, 10, (ch * 37) % 128));
    w.Add(0, Msg(0xB0 | ch, 91, 40));
    for (int b = 0; b < bars; ++b) {
      const std::uint32_t at = static_cast<std::uint32_t>(b) * bar;
      if (ch == 9) {
        // Drums: kick, snare and hi-hat in eighths.
        for (int e = 0; e < 8; ++e) {
          const std::uint32_t tick = at + static_cast<std::uint32_t>(e) * kDivision / 2;
          const int key = e % 4 == 0 ? 36 : (e % 4 == 2 ? 38 : 42);
          w.Add(tick, Msg(0x99, key, 100));
          w.Add(tick + 60, Msg(0x89, key, 0));
          if (e % 2) w.Add(tick, Msg(0x99, 42, 70));
          if (e % 2) w.Add(tick + 60, Msg(0x89, 42, 0));
        }
        continue;
      }
      if (ch == 0 || ch == 1) {
        // Pianos: the pedal down for each bar.
        w.Add(at + 10, Msg(0xB0 | ch, 64, 127));
        w.Add(at + bar - 10, Msg(0xB0 | ch, 64, 0));
      }
      const int root = 48 + (b * 5) % 12;
      const int step = ch < 4 ? kDivision / 2 : (ch < 9 ? kDivision : 2 * kDivision);
      for (std::uint32_t tick = 0; tick < bar; tick += static_cast<std::uint32_t>(step)) {
        const int key =
            root + (ch * 7 + static_cast<int>(tick / static_cast<std::uint32_t>(step)) * 4) % 24 - (ch == 3 ? 24 : 0);
        w.Add(at + tick, Msg(0x90 | ch, key, 70 + (ch * 13 + static_cast<int>(tick)) % 40));
        w.Add(at + tick + static_cast<std::uint32_t>(step) - 20, Msg(0x80 | ch, key, 64));
      }
      if (ch >= 10) {
        // Leads: a pitch bend and the modulation wheel through the bar.
        for (int k = 0; k < 8; ++k) {
          const std::uint32_t tick = at + static_cast<std::uint32_t>(k) * bar / 8;
          const int bend = 8192 + (k < 4 ? k : 8 - k) * 512;
          w.Add(tick, Msg(0xE0 | ch, bend & 0x7F, bend >> 7));
          w.Add(tick + 5, Msg(0xB0 | ch, 1, k * 12));
        }
      }
      if (ch == 4 && b % 2 == 0) w.Add(at, Meta(0x05, "la"));
    }
  }
  tracks[0].Add(static_cast<std::uint32_t>(bars) * bar, Meta(0x01, "fine"));
  std::string file = "MThd" + Be(6, 4) + Be(1, 2) + Be(16, 2) + Be(kDivision, 2);
  for (TrackWriter& t : tracks) file += t.Bytes();
  return file;
}

struct SongFile {
  std::string bytes = BigSong();
  std::string path;
  SongFile() {
    char dir[] = "/tmp/bench-midi-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    path = std::string(dir) + "/song.mid";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
  }
  ~SongFile() {
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
  }
};

const SongFile& Song() {
  static SongFile f;
  return f;
}

// The player's thread has queued what the stream has played: both buffers are in the stream.
bool Fed(cMidiStream& p) {
  std::lock_guard<std::recursive_mutex> g(p.m_Lock);
  std::lock_guard<std::recursive_mutex> a(plat::AudioLock());
  if (p.m_nState != 1) return true;
  int queued = 0;
  for (int i = 0; i < p.m_nBufferCount; ++i) queued += (p.m_lpHeaders[i].dwFlags & plat::MHDR_INQUEUE) ? 1 : 0;
  return queued == 2 || p.m_nReadPos >= static_cast<int>(p.m_pImage->size());
}

void OwnPath(benchmark::State& state) {
  std::vector<float> out(2 * kBlock);
  const int blocks = kSeconds * plat::kMixerRate / kBlock;
  for (auto _ : state) {
    state.PauseTiming();
    auto* p = new cMidiStream(Song().path.c_str());
    if (!p->m_pImage) {
      state.SkipWithError("the song was not read");
      delete p;
      break;
    }
    p->Restart(0);
    state.ResumeTiming();
    for (int i = 0; i < blocks; ++i) {
      // A device would wait for the thread no more than this: refills come once a buffer.
      while (!Fed(*p)) std::this_thread::yield();
      plat::AudioRender(out.data(), kBlock);
    }
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    delete p;
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(plat::MidiSynthProblem().empty() ? "own player, stream, mixer" : plat::MidiSynthProblem());
}
BENCHMARK(OwnPath)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void FluidSynthPlayer(benchmark::State& state) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  // The synthesiser as the program sets it up.
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", plat::kMixerRate);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", 128);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, plat::MidiSoundFontPath(), 1) == FLUID_FAILED) {
    state.SkipWithError("no SoundFont");
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return;
  }
  std::vector<float> left(kBlock), right(kBlock), out(2 * kBlock);
  const int blocks = kSeconds * plat::kMixerRate / kBlock;
  for (auto _ : state) {
    state.PauseTiming();
    fluid_synth_system_reset(synth);
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, Song().path.c_str());
    fluid_player_play(player);
    state.ResumeTiming();
    for (int i = 0; i < blocks; ++i) {
      fluid_synth_write_float(synth, kBlock, left.data(), 0, 1, right.data(), 0, 1);
      // Into a stereo block, as the mixer does.
      for (int k = 0; k < kBlock; ++k) {
        out[2 * static_cast<std::size_t>(k)] = left[static_cast<std::size_t>(k)];
        out[2 * static_cast<std::size_t>(k) + 1] = right[static_cast<std::size_t>(k)];
      }
    }
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    delete_fluid_player(player);
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel("FluidSynth's file player");
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}
BENCHMARK(FluidSynthPlayer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Reading a large song: 16 tracks of a million notes each (note-on and note-off under running
// status, one tick apart, so the tracks interleave at every tick), merged into the format-0 image.
// "events/s" is the rate of the conversion; its memory is the file and the image, nothing per event.
std::string LargeSong() {
  constexpr int kTracks = 16;
  constexpr int kEvents = 1000000;
  std::string file = "MThd" + Be(6, 4) + Be(1, 2) + Be(kTracks, 2) + Be(kDivision, 2);
  for (int t = 0; t < kTracks; ++t) {
    std::string events = VarLen(0) + static_cast<char>(0x90 | t) + "\x3C\x40";
    for (int i = 1; i < kEvents; ++i) {
      events += VarLen(1);
      events.push_back(static_cast<char>(0x30 + i % 48));
      events.push_back(static_cast<char>(i % 2 ? 0 : 0x40));
    }
    events += VarLen(0) + std::string("\xFF\x2F\x00", 3);
    file += "MTrk" + Be(static_cast<std::uint32_t>(events.size()), 4) + events;
  }
  return file;
}

void ReadLargeSong(benchmark::State& state) {
  static const std::string file = LargeSong();
  cSmf smf(nullptr);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto image = smf.Init(file);
    bytes = image ? image->size() : 0;
    benchmark::DoNotOptimize(image.get());
  }
  if (bytes == 0) state.SkipWithError("the song was refused");
  state.counters["events/s"] = benchmark::Counter(16e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["image_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(ReadLargeSong)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

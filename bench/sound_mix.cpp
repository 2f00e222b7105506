// Mixing speed: 32 effect voices (waves of other rates and formats, converted while mixing), the
// limiter at the end of the mix, and 60 s of a dense 16-channel MIDI song rendered offline through
// FluidSynth. The counter "x_realtime" is seconds of sound made per second of work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/direct_sound.h"
#include "platform/midi_stream_out.h"

namespace {

// Runs during static initialisation, before main starts a benchmark, so audio opened later finds
// the dummy driver chosen; the last argument 1 overrides a value already in the environment.
const int kNoDevice = (setenv("SDL_AUDIODRIVER", "dummy", 1), 0);

void MixVoices(benchmark::State& state) {
  plat::LPDIRECTSOUND ds = nullptr;
  plat::DirectSoundCreate(nullptr, &ds, nullptr);
  std::vector<plat::LPDIRECTSOUNDBUFFER> voices;
  for (int i = 0; i < 32; ++i) {
    plat::WAVEFORMATEX f{};
    f.wFormatTag = plat::WAVE_FORMAT_PCM;
    // Channels and rate both follow i, so even voices are mono at 22050 or 11025 Hz and odd ones
    // stereo at 44100 or 48000 Hz. Voice 0 is 8-bit mono at 22050, voice 1 16-bit stereo at 44100.
    f.nChannels = static_cast<plat::WORD>(i % 2 ? 2 : 1);
    f.wBitsPerSample = static_cast<plat::WORD>(i % 3 ? 16 : 8);
    f.nSamplesPerSec = i % 4 == 0 ? 22050 : (i % 4 == 1 ? 44100 : (i % 4 == 2 ? 11025 : 48000));
    f.nBlockAlign = static_cast<plat::WORD>(f.nChannels * f.wBitsPerSample / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    // The buffer holds one second of the voice's own format: for voice 1, 44100 * 4 = 176,400
    // bytes.
    plat::DSBUFFERDESC d{36, plat::DSBCAPS_STATIC | plat::DSBCAPS_CTRLVOLUME, f.nAvgBytesPerSec, 0, &f};
    plat::LPDIRECTSOUNDBUFFER b = nullptr;
    ds->CreateSoundBuffer(&d, &b, nullptr);
    void* p = nullptr;
    plat::DWORD n = 0;
    // DSBLOCK_ENTIREBUFFER makes the byte count of 0 irrelevant, and a lock of the whole buffer
    // from its start cannot wrap, so no second pointer is asked for.
    b->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
    for (plat::DWORD k = 0; k < n; ++k) static_cast<unsigned char*>(p)[k] = static_cast<unsigned char>(k * 37 + i);
    // Volumes are in hundredths of a decibel: 0 to -21 dB in steps of 3 dB.
    b->SetVolume(-300 * (i % 8));
    // Looping keeps all 32 voices sounding however many iterations the library decides to run.
    b->Play(0, 0, plat::DSBPLAY_LOOPING);
    voices.push_back(b);
  }
  std::vector<float> out(2 * 1024);
  // Whole blocks only, so slightly less than a second may be rendered: a rate of 44100 would give
  // 43 blocks, 44,032 frames. The counter below therefore uses the blocks, not a flat second.
  const int blocks = plat::kMixerRate / 1024;
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) plat::AudioRender(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(blocks) * 1024 / plat::kMixerRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
  // Later benchmarks render through the same AudioRender, so the voices must not outlive this one;
  // they go before the device that made them.
  for (auto* b : voices) b->Release();
  ds->Release();
}
BENCHMARK(MixVoices)->Unit(benchmark::kMillisecond);

// The limiter at the end of the mix: one second of a chord of sines read from a table (so the
// source costs next to nothing), under the ceiling (argument 0: the frames only pass through the
// limiter's delay) and far over it (argument 1: the limiter's whole path, every block).
class ChordTable final : public plat::AudioSource {
 public:
  // Four sines sum to at most 4 in size, so dividing by 4 keeps every sample within the given
  // amplitude. Both channels get the same value.
  explicit ChordTable(float amplitude) : m_table(2 * plat::kMixerRate) {
    for (int i = 0; i < plat::kMixerRate; ++i) {
      float v = 0;
      for (double f : {220.0, 277.2, 329.6, 440.0})
        v += static_cast<float>(std::sin(2 * M_PI * f * i / plat::kMixerRate));
      m_table[2 * static_cast<std::size_t>(i)] = m_table[2 * static_cast<std::size_t>(i) + 1] = amplitude * v / 4;
    }
  }
  // Adds to the buffer instead of overwriting it, because other sources share the mix. The
  // position carries over between calls, so consecutive blocks continue the chord.
  void MixInto(float* out, int frames, int) override {
    for (int i = 0; i < frames; ++i, m_pos = (m_pos + 1) % plat::kMixerRate) {
      out[2 * i] += m_table[2 * m_pos];
      out[2 * i + 1] += m_table[2 * m_pos + 1];
    }
  }

 private:
  std::vector<float> m_table;
  // Counted in frames, not floats: the left sample is at 2 * m_pos. It stays below kMixerRate.
  std::size_t m_pos = 0;
};

void LimitMix(benchmark::State& state) {
  ChordTable chord(state.range(0) ? 2.5f : 0.5f);
  plat::AudioAddSource(&chord);
  std::vector<float> out(2 * 1024);
  const int blocks = plat::kMixerRate / 1024;
  for (auto _ : state) {
    for (int i = 0; i < blocks; ++i) plat::AudioRender(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  // The chord lives on this function's stack, so the mixer has to let go of it before the function
  // returns.
  plat::AudioRemoveSource(&chord);
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(blocks) * 1024 / plat::kMixerRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(LimitMix)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Stream buffers of a dense song: 16 channels, a note every 1/8 s on each, held 1/4 s, with
// controller moves, at 96 ticks per quarter and 120 bpm (192 ticks per second).
std::vector<std::vector<plat::DWORD>> DenseBuffers(int seconds) {
  // Ticks are absolute here, as notes are generated out of time order; they become differences
  // only after sorting. A word packs the status byte lowest, then the data bytes.
  struct E {
    int tick;
    plat::DWORD word;
  };
  std::vector<E> events;
  // Program changes spread the channels over the instruments: channel 2 gets program 16, the word
  // 0x10C2.
  for (int ch = 0; ch < 16; ++ch) events.push_back({0, static_cast<plat::DWORD>(0xC0 | ch | ((ch * 8) << 8))});
  for (int t = 0; t < seconds * 192; t += 24) {
    for (int ch = 0; ch < 16; ++ch) {
      if (ch == 9 && t % 48) continue;
      // Keys stay in 36..83: step 1 on channel 3 gives 36 + 22 = 58. A channel's key repeats only
      // after 48 steps, so a note-off never ends a newer note of the same key.
      const int key = 36 + (t / 24 * 7 + ch * 5) % 48;
      events.push_back({t + ch % 3, static_cast<plat::DWORD>(0x90 | ch | key << 8 | 100 << 16)});
      events.push_back({t + 48, static_cast<plat::DWORD>(0x80 | ch | key << 8)});
      events.push_back({t + 12, static_cast<plat::DWORD>(0xB0 | ch | 7 << 8 | (80 + t % 40) << 16)});
    }
  }
  // The sort must be stable: at tick 0 the program changes, pushed first, have to stay ahead of
  // the notes.
  std::stable_sort(events.begin(), events.end(), [](const E& a, const E& b) { return a.tick < b.tick; });
  std::vector<std::vector<plat::DWORD>> buffers(1);
  int last = 0;
  for (const E& e : events) {
    // An event takes three words and is never split, so a buffer of 6,000 words holds 2,000
    // events.
    if (buffers.back().size() + 3 > 24000 / 4) buffers.emplace_back();
    // Each event is delta time, stream id, message. The delta is measured from the previous event
    // even across a buffer border, so the buffers play on without a gap.
    buffers.back().push_back(static_cast<plat::DWORD>(e.tick - last));
    buffers.back().push_back(0);
    buffers.back().push_back(e.word);
    last = e.tick;
  }
  return buffers;
}

void RenderMidi60s(benchmark::State& state) {
  const int seconds = 60;
  std::vector<std::vector<plat::DWORD>> data = DenseBuffers(seconds);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    plat::HMIDISTRM s = nullptr;
    plat::midiStreamOpen(&s, nullptr, 1, nullptr, 0, 0);
    // The song carries no tempo event: 192 ticks per second rests on the MIDI default of 120
    // quarters per minute.
    plat::MIDIPROPTIMEDIV div{sizeof(plat::MIDIPROPTIMEDIV), 96};
    plat::midiStreamProperty(s, &div, plat::MIDIPROP_SET | plat::MIDIPROP_TIMEDIV);
    // Sized once and never grown, because the queued stream refers to these headers, and through
    // them to data, until it is reset.
    std::vector<plat::MIDIHDR> headers(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
      headers[i] = plat::MIDIHDR{};
      headers[i].lpData = reinterpret_cast<char*>(data[i].data());
      headers[i].dwBufferLength = headers[i].dwBytesRecorded = static_cast<plat::DWORD>(data[i].size() * 4);
      plat::midiOutPrepareHeader(s, &headers[i], sizeof(plat::MIDIHDR));
      plat::midiStreamOut(s, &headers[i], sizeof(plat::MIDIHDR));
    }
    // A stream opens paused, so nothing plays until every buffer is queued.
    plat::midiStreamRestart(s);
    state.ResumeTiming();
    for (int i = 0; i < seconds * plat::kMixerRate / 1024; ++i) plat::AudioRender(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    // The reset gives back buffers still queued, so it comes before the close and before the
    // headers go out of scope.
    plat::midiOutReset(s);
    plat::midiStreamClose(s);
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(plat::MidiSynthProblem().empty() ? "FluidSynth, default GM SoundFont" : plat::MidiSynthProblem());
}
BENCHMARK(RenderMidi60s)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();

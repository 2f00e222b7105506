#include "platform/midi_stream_out.h"

#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <new>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/midi_synth_settings.h"

namespace plat {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";
constexpr DWORD kDefaultTempo = 500000;
// The end-of-track event FF 2F 00 as a short record: the own player ends each pass through a song
// with it.
constexpr DWORD kSongEndRecord = 0x002FFF;
// What sounds when a stop, a pause or a reset comes (the notes it lets go of, and what a song's end
// let go of before it) rings out with its instrument's release for a second; an instrument whose
// release is longer then fades by 96 dB over the next second, so that nothing of a stopped song is
// left two seconds on. A song that ends by itself is not stopped that way: its end rings as written.
constexpr double kRingSeconds = 1.0;
constexpr double kFadeSeconds = 1.0;
constexpr float kFadeCentibels = 960.0f;
// FluidSynth renders in blocks of 64 samples and takes a voice's new attenuation at the next of
// them, gliding to it across the block: a fade moves in steps of that size.
constexpr int kSynthBlock = 64;
// With no stream playing, the synthesiser is no longer run once no voice sounds and its output
// (the reverb's tail) has stayed under -100 dBFS this long (longer than the reverb's delays).
constexpr float kQuiet = 1e-5f;
constexpr int kQuietFrames = 4096;
// More than the synthesiser's polyphony.
constexpr int kMaxVoices = 256;
// The controllers that "reset all controllers" (121) leaves as they are, which a new song finds at
// their power-on values all the same: bank select, volume, balance, pan, the sound controllers and
// the effect depths.
constexpr int kKeptControllers[] = {0,  32, 7,  39, 8,  40, 10, 42, 70, 71, 72, 73,
                                    74, 75, 76, 77, 78, 79, 91, 92, 93, 94, 95};
constexpr int kDrumChannel = 9;

}  // namespace

void ConfigureMidiSynth(fluid_settings_t* settings, double rate) {
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  // The gain stays FluidSynth's default (0.2): real songs keep under full scale with it.
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // every call is under the mixer lock
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  // Songs made for General MIDI and GS sound modules (24 to 64 voices) never need more than 128
  // voices at once; the synthesiser's default of 256 only doubles the cost of the rare song that
  // piles up long release tails.
  fluid_settings_setint(settings, "synth.polyphony", 128);
  // The SoundFont's samples are read whole, not when a song first selects an instrument: a sample
  // loaded on its own is played on past its end by the synthesiser (the words after it in the file
  // follow every unlooped sound, a click after each drum hit), so songs would not sound the same.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
}

}  // namespace plat

struct plat::MidiStreamObject {
  enum class State { kStopped, kPlaying, kPaused };
  MidiStreamCallback callback = nullptr;
  DWORD_PTR instance = 0;
  std::deque<MIDIHDR*> queue;
  DWORD offset = 0;               // of the next record in the front buffer
  bool haveEvent = false;         // the record at `offset` is loaded and `wait` counts down to it
  double wait = 0;                // samples until that record is due
  State state = State::kStopped;  // a stream opens stopped, as WinMM's
  DWORD division = 96;
  DWORD tempo = kDefaultTempo;  // microseconds per quarter note
  // The last record played was the end record and nothing was queued behind it: the song is over,
  // and what its end let go of rings out. Set anew by every record played; a stop, a pause or a
  // reset clears it.
  bool ended = false;
};

namespace plat {
namespace {

// The one synthesiser of the run: made when the first stream opens and kept, so the SoundFont is
// loaded once. It is a mixer source that also runs the streams' clocks, so events land on the
// sample where they are due.
class Synth final : public AudioSource {
 public:
  static Synth& Get() {
    static Synth* s = new Synth;  // lives to the process end; the mixer may still call it at exit
    return *s;
  }

  // Under the mixer lock.
  void Start() {
    if (m_started) return;
    m_started = true;
    AudioOpen();
    m_rate = AudioRate();
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    m_settings = new_fluid_settings();
    if (m_settings) {
      ConfigureMidiSynth(m_settings, m_rate);
      m_synth = new_fluid_synth(m_settings);
    }
    struct stat st {};
    if (!m_synth) {
      m_problem = "FluidSynth のシンセサイザーを作れません";
    } else if (stat(kSoundFont, &st) != 0) {
      m_problem = std::string("SoundFont ") + kSoundFont + " がありません";
    } else if (fluid_synth_sfload(m_synth, kSoundFont, 1) == FLUID_FAILED) {
      m_problem = std::string("SoundFont ") + kSoundFont + " を読み込めません";
    }
    if (!m_problem.empty() && m_synth) {
      delete_fluid_synth(m_synth);
      m_synth = nullptr;
    }
    if (m_synth) {
      // The power-on state that each new song starts from.
      fluid_synth_system_reset(m_synth);
      fluid_synth_get_basic_channel(m_synth, 0, &m_basicChannel, &m_basicMode, &m_basicChannels);
      for (int ch = 0; ch < 16; ++ch) {
        Channel& c = m_power[static_cast<std::size_t>(ch)];
        for (std::size_t k = 0; k < std::size(kKeptControllers); ++k)
          fluid_synth_get_cc(m_synth, ch, kKeptControllers[k], &c.controllers[k]);
        fluid_synth_get_pitch_wheel_sens(m_synth, ch, &c.bendRange);
        int font = 0, bank = 0;
        fluid_synth_get_program(m_synth, ch, &font, &bank, &c.program);
      }
    }
    AudioAddSource(this);
  }

  std::string Problem() {
    std::lock_guard<std::recursive_mutex> g(AudioLock());
    return m_problem;
  }

  void Add(MidiStreamObject* s) {
    if (m_streams.empty()) PowerOnChannels();
    m_streams.push_back(s);
  }
  void Remove(MidiStreamObject* s) {
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), s), m_streams.end());
  }

  // A new song starts from the channels' power-on state, no programs or controllers of the song
  // before, without cutting what that song left ringing. A channel whose notes still ring out would
  // carry them along to its power-on volume, pan and pitch (a tail turned down, panned or bent jumps
  // as it should fade), so it waits until the new song first sends it something or its notes have
  // ended, whichever comes first; a silent channel is set at once.
  void PowerOnChannels() {
    if (!m_synth) return;
    fluid_synth_reset_basic_channel(m_synth, -1);
    fluid_synth_set_basic_channel(m_synth, m_basicChannel, m_basicMode, m_basicChannels);
    m_waiting = SoundingChannels();
    PowerOn(~m_waiting & 0xFFFFu);
  }

  // Gives each channel of the set (one bit per channel) its power-on state.
  void PowerOn(unsigned int channels) {
    for (int ch = 0; ch < 16; ++ch) {
      if (channels & (1u << ch)) PowerOnChannel(ch);
    }
  }

  void PowerOnChannel(int ch) {
    m_waiting &= ~(1u << ch);
    const Channel& c = m_power[static_cast<std::size_t>(ch)];
    fluid_synth_set_channel_type(m_synth, ch, ch == kDrumChannel ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_cc(m_synth, ch, 121, 0);
    for (std::size_t k = 0; k < std::size(kKeptControllers); ++k)
      fluid_synth_cc(m_synth, ch, kKeptControllers[k], c.controllers[k]);
    fluid_synth_pitch_wheel_sens(m_synth, ch, c.bendRange);
    fluid_synth_program_change(m_synth, ch, c.program);
  }

  // One bit per channel that has a voice sounding (a released note still rings out).
  unsigned int SoundingChannels() const {
    fluid_voice_t* voices[kMaxVoices] = {};
    fluid_synth_get_voicelist(m_synth, voices, kMaxVoices, -1);
    unsigned int bits = 0;
    for (int i = 0; i < kMaxVoices && voices[i]; ++i) {
      const int ch = fluid_voice_get_channel(voices[i]);
      if (ch >= 0 && ch < 16) bits |= 1u << ch;
    }
    return bits;
  }

  // The channels still waiting for their power-on state whose notes have ended get it now.
  void PowerOnQuietChannels() {
    if (!m_waiting) return;
    PowerOn(m_waiting & ~SoundingChannels());
  }

  // What a song's end, a stop, a pause and a reset do to the notes: the pedals are let up on every
  // channel and every note still on is let go, so each ends with its instrument's release and the
  // reverb rings out. After a stop, pause or reset nothing may ring on for long: what sounds when
  // it comes (notes it lets go of, and what a song's end let go of before) fades once kRingSeconds
  // have passed (`fade`). A song's own end does not fade: its last notes ring as written.
  void ReleaseNotes(bool fade) {
    if (!m_synth) return;
    for (int ch = 0; ch < 16; ++ch) {
      fluid_synth_cc(m_synth, ch, 64, 0);
      fluid_synth_cc(m_synth, ch, 66, 0);
      fluid_synth_all_notes_off(m_synth, ch);
    }
    if (!fade) return;
    // FluidSynth numbers its notes in the order they start: every voice sounding now has a number
    // up to the largest seen, every later note a larger one.
    fluid_voice_t* voices[kMaxVoices] = {};
    fluid_synth_get_voicelist(m_synth, voices, kMaxVoices, -1);
    bool any = false;
    unsigned int last = 0;
    for (int i = 0; i < kMaxVoices && voices[i]; ++i) {
      last = std::max(last, fluid_voice_get_id(voices[i]));
      any = true;
    }
    if (!any) return;
    const auto from = m_sampleClock + static_cast<std::uint64_t>(kRingSeconds * m_rate);
    if (!m_fades.empty() && m_fades.back().lastVoice >= last) return;  // all of them go already
    m_fades.push_back({last, from});
  }

  // The end of a pass through a song, as a stop at the end record would: notes still on and notes
  // held by the pedals are released and ring out, and the tempo is the default again.
  void EndOfSong(MidiStreamObject* s) {
    s->tempo = kDefaultTempo;
    ReleaseNotes(false);
  }

  double SamplesPerTick(const MidiStreamObject* s) const {
    if (s->division & 0x8000) {
      // SMPTE time: frames per second (29 meaning 29.97) times ticks per frame.
      const int fps = -static_cast<std::int8_t>((s->division >> 8) & 0xFF);
      const int tpf = static_cast<int>(s->division & 0xFF);
      const double tps = (fps == 29 ? 29.97 : fps) * std::max(1, tpf);
      return tps > 0 ? m_rate / tps : 0.0;
    }
    return static_cast<double>(m_rate) * s->tempo / (1e6 * std::max<DWORD>(1, s->division));
  }

  // Loads the record at the stream's position (giving back buffers that are used up) and adds its
  // delta time to the wait.
  void LoadEvent(MidiStreamObject* s) {
    s->haveEvent = false;
    while (!s->queue.empty()) {
      MIDIHDR* h = s->queue.front();
      if (s->offset + 12 <= h->dwBytesRecorded && h->dwBytesRecorded <= h->dwBufferLength) {
        DWORD delta = 0;
        std::memcpy(&delta, h->lpData + s->offset, 4);
        s->wait += delta * SamplesPerTick(s);
        s->haveEvent = true;
        return;
      }
      FinishFront(s);
    }
  }

  void FinishFront(MidiStreamObject* s) {
    MIDIHDR* h = s->queue.front();
    s->queue.pop_front();
    s->offset = 0;
    h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    if (s->callback) s->callback(s, MOM_DONE, s->instance, reinterpret_cast<DWORD_PTR>(h), 0);
  }

  void GiveBackAll(MidiStreamObject* s) {
    while (!s->queue.empty()) FinishFront(s);
    s->haveEvent = false;
    s->wait = 0;
  }

  void Dispatch(const std::uint8_t* parms, DWORD event) {
    const std::uint8_t type = static_cast<std::uint8_t>((event >> 24) & ~0x40u);
    if (m_observer) m_observer(m_sampleClock, event & ~MEVT_F_CALLBACK);
    if (!m_synth) return;
    if (type == MEVT_LONGMSG) {
      const DWORD n = event & 0xFFFFFF;
      // A system exclusive message F0 .. F7; FluidSynth takes the bytes between.
      if (n >= 2 && parms[0] == 0xF0) {
        // The song's own setting up (a GS or GM reset among them) comes after the power-on state.
        PowerOn(m_waiting);
        const int len = static_cast<int>(parms[n - 1] == 0xF7 ? n - 2 : n - 1);
        fluid_synth_sysex(m_synth, reinterpret_cast<const char*>(parms + 1), len, nullptr, nullptr, nullptr, 0);
      }
      return;
    }
    if (type != MEVT_SHORTMSG) return;
    const int status = static_cast<int>(event & 0xFF);
    const int ch = status & 0x0F;
    const int d1 = static_cast<int>((event >> 8) & 0x7F);
    const int d2 = static_cast<int>((event >> 16) & 0x7F);
    if (status >= 0x80 && status < 0xF0 && (m_waiting & (1u << ch))) PowerOnChannel(ch);
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(m_synth, ch, d1); break;
      case 0x90:
        if (d2 == 0) {
          fluid_synth_noteoff(m_synth, ch, d1);
        } else {
          fluid_synth_noteon(m_synth, ch, d1, d2);
        }
        break;
      case 0xA0: fluid_synth_key_pressure(m_synth, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(m_synth, ch, d1, d2); break;
      case 0xC0: fluid_synth_program_change(m_synth, ch, d1); break;
      case 0xD0: fluid_synth_channel_pressure(m_synth, ch, d1); break;
      case 0xE0: fluid_synth_pitch_bend(m_synth, ch, d2 << 7 | d1); break;
      default: break;  // system messages (the end-of-song marker among them) are not for the synthesiser
    }
  }

  // Plays every record of the stream that is due now.
  void FireDue(MidiStreamObject* s) {
    while (s->state == MidiStreamObject::State::kPlaying && s->haveEvent && s->wait <= 0) {
      MIDIHDR* h = s->queue.front();
      const DWORD at = s->offset;
      DWORD event = 0;
      std::memcpy(&event, h->lpData + at + 8, 4);
      DWORD size = 12;
      if (event & MEVT_F_LONG) size += ((event & 0xFFFFFF) + 3) & ~3u;
      if (at + size > h->dwBytesRecorded) {
        // A long record running past the recorded bytes: the rest of the buffer is unusable.
        FinishFront(s);
        LoadEvent(s);
        continue;
      }
      const bool songEnd = !(event & MEVT_F_LONG) && (event & 0x00FFFFFF) == kSongEndRecord;
      if (event & MEVT_F_LONG) {
        Dispatch(reinterpret_cast<const std::uint8_t*>(h->lpData + at + 12), event);
      } else if (static_cast<std::uint8_t>((event >> 24) & ~0x40u) == MEVT_TEMPO) {
        s->tempo = std::max<DWORD>(1, event & 0xFFFFFF);
        if (m_observer) m_observer(m_sampleClock, event & ~MEVT_F_CALLBACK);
      } else {
        Dispatch(nullptr, event);
      }
      s->offset = at + size;
      const bool last = s->offset + 12 > h->dwBytesRecorded;
      if (last) {
        s->queue.pop_front();
        s->offset = 0;
        h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
      }
      if ((event & MEVT_F_CALLBACK) && s->callback) {
        h->dwOffset = at;
        s->callback(s, MOM_POSITIONCB, s->instance, reinterpret_cast<DWORD_PTR>(h), 0);
      }
      if (last && s->callback) s->callback(s, MOM_DONE, s->instance, reinterpret_cast<DWORD_PTR>(h), 0);
      s->haveEvent = false;
      // The callback may have stopped the stream (given its buffers back) or queued more.
      if (s->state != MidiStreamObject::State::kPlaying) return;
      if (songEnd) {
        // The next pass (a looping song's records follow its end record) starts on this very
        // sample, timed from here like the first pass was from its start.
        EndOfSong(s);
        s->wait = 0;
      }
      LoadEvent(s);
      s->ended = songEnd && !s->haveEvent;
    }
  }

  bool AnyPlaying() const {
    for (const MidiStreamObject* s : m_streams) {
      if (s->state == MidiStreamObject::State::kPlaying) return true;
    }
    return false;
  }

  // Nothing sounds any more, not even the reverb: running the synthesiser would only make silence.
  bool Idle() const {
    return !m_synth || (fluid_synth_get_active_voice_count(m_synth) == 0 && m_quietFor >= kQuietFrames);
  }

  // The voices that a stop let go of and that still sound once their time to ring is over are
  // turned down by this chunk's share of the fade, and those whose fade is over are ended.
  void FadeReleased(int chunk) {
    const auto fadeFrames = static_cast<std::uint64_t>(kFadeSeconds * m_rate);
    while (!m_fades.empty() && m_sampleClock >= m_fades.front().from + fadeFrames + kQuietFrames) {
      m_fades.pop_front();  // its voices ended a while ago
    }
    if (m_fades.empty() || m_sampleClock < m_fades.front().from) return;
    fluid_voice_t* voices[kMaxVoices] = {};
    fluid_synth_get_voicelist(m_synth, voices, kMaxVoices, -1);
    const float step = kFadeCentibels * static_cast<float>(chunk) / static_cast<float>(fadeFrames);
    for (int i = 0; i < kMaxVoices && voices[i]; ++i) {
      const unsigned int id = fluid_voice_get_id(voices[i]);
      auto f = std::find_if(m_fades.begin(), m_fades.end(), [id](const Fade& x) { return id <= x.lastVoice; });
      if (f == m_fades.end() || m_sampleClock < f->from) continue;
      if (m_sampleClock < f->from + fadeFrames) {
        fluid_voice_gen_incr(voices[i], GEN_ATTENUATION, step);
        fluid_voice_update_param(voices[i], GEN_ATTENUATION);
      } else {
        // 96 dB down: the shortest release ends it out of hearing.
        fluid_voice_gen_set(voices[i], GEN_VOLENVRELEASE, -12000.0f);
        fluid_voice_update_param(voices[i], GEN_VOLENVRELEASE);
      }
    }
  }

  // The samples until the next fade begins, or the length of a fade's step while one runs.
  int FadeChunk() const {
    if (m_fades.empty()) return kSynthBlock;
    if (m_sampleClock >= m_fades.front().from) return kSynthBlock;
    return static_cast<int>(std::min<std::uint64_t>(m_fades.front().from - m_sampleClock, 1u << 20));
  }

  void MixInto(float* out, int frames, int) override {
    if (static_cast<int>(m_left.size()) < frames) {
      m_left.resize(static_cast<std::size_t>(frames));
      m_right.resize(static_cast<std::size_t>(frames));
    }
    int done = 0;
    while (done < frames) {
      // The callbacks only post messages, so the list does not change while it is walked.
      for (MidiStreamObject* s : m_streams) FireDue(s);
      const bool playing = AnyPlaying();
      if (m_synth) PowerOnQuietChannels();
      if (!playing && Idle()) {
        // No stream plays, so no record falls due either, and there is nothing left to hear.
        m_fades.clear();
        m_sampleClock += static_cast<std::uint64_t>(frames - done);
        return;
      }
      int chunk = frames - done;
      for (MidiStreamObject* s : m_streams) {
        if (s->state == MidiStreamObject::State::kPlaying && s->haveEvent) {
          chunk = std::min(chunk, std::max(1, static_cast<int>(std::ceil(s->wait))));
        }
      }
      if (m_synth) {
        if (!m_fades.empty()) {
          chunk = std::min(chunk, FadeChunk());
          FadeReleased(chunk);
        }
        fluid_synth_write_float(m_synth, chunk, m_left.data(), 0, 1, m_right.data(), 0, 1);
        float* o = out + 2 * done;
        float peak = 0.0f;
        for (int i = 0; i < chunk; ++i) {
          const float l = m_left[static_cast<std::size_t>(i)];
          const float r = m_right[static_cast<std::size_t>(i)];
          o[2 * i] += l;
          o[2 * i + 1] += r;
          peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
        }
        m_quietFor = peak < kQuiet ? std::min(kQuietFrames, m_quietFor + chunk) : 0;
      }
      for (MidiStreamObject* s : m_streams) {
        if (s->state == MidiStreamObject::State::kPlaying && s->haveEvent) s->wait -= chunk;
      }
      done += chunk;
      m_sampleClock += static_cast<std::uint64_t>(chunk);
    }
  }

  MidiEventObserver m_observer = nullptr;

 private:
  bool m_started = false;
  int m_rate = kMixerRate;
  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  std::string m_problem;
  std::vector<MidiStreamObject*> m_streams;
  std::vector<float> m_left, m_right;
  std::uint64_t m_sampleClock = 0;
  int m_quietFor = kQuietFrames;  // samples since the output was last above kQuiet, up to kQuietFrames
  // The notes let go of by stops, pauses and resets: those numbered up to `lastVoice` start to fade
  // at the sample `from` (in the order of both).
  struct Fade {
    unsigned int lastVoice;
    std::uint64_t from;
  };
  std::deque<Fade> m_fades;
  // Each channel's power-on state, and the synthesiser's basic channel.
  struct Channel {
    int controllers[std::size(kKeptControllers)] = {};
    int bendRange = 2;
    int program = 0;
  };
  std::array<Channel, 16> m_power{};
  int m_basicChannel = 0, m_basicMode = 0, m_basicChannels = 16;
  // One bit per channel that a new song found still ringing and that has not had its power-on state
  // yet.
  unsigned int m_waiting = 0;
};

bool Known(HMIDISTRM s) { return s != nullptr; }

}  // namespace

MMRESULT midiStreamOpen(HMIDISTRM* out, UINT* deviceId, DWORD cMidi, MidiStreamCallback callback, DWORD_PTR instance,
                        DWORD flags) {
  if (!out) return MMSYSERR_INVALPARAM;
  *out = nullptr;
  if (cMidi != 1) return MMSYSERR_INVALPARAM;
  if (deviceId && *deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
  if (callback && (flags & 0x00070000) != CALLBACK_FUNCTION) return MMSYSERR_INVALFLAG;
  auto* s = new (std::nothrow) MidiStreamObject;
  if (!s) return MMSYSERR_NOMEM;
  s->callback = callback;
  s->instance = instance;
  // The device first, outside the mixer's lock: SDL takes its own device lock to start it, and the
  // device's thread holds that one while it waits for the mixer's.
  AudioOpen();
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  Synth::Get().Start();
  Synth::Get().Add(s);
  *out = s;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamClose(HMIDISTRM stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  // What the song left ringing rings out.
  Synth::Get().GiveBackAll(stream);
  Synth::Get().Remove(stream);
  delete stream;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM stream, void* property, DWORD flags) {
  if (!Known(stream) || !property) return MMSYSERR_INVALPARAM;
  auto* p = static_cast<MIDIPROPTIMEDIV*>(property);  // the tempo property has the same shape
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  DWORD* target = nullptr;
  if (flags & MIDIPROP_TIMEDIV) target = &stream->division;
  if (flags & MIDIPROP_TEMPO) target = &stream->tempo;
  if (!target || (flags & (MIDIPROP_SET | MIDIPROP_GET)) == 0) return MMSYSERR_INVALPARAM;
  if (flags & MIDIPROP_SET) {
    if (p->dwTimeDiv == 0) return MMSYSERR_INVALPARAM;
    *target = p->dwTimeDiv;
  } else {
    p->dwTimeDiv = *target;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT stream, MIDIHDR* header, UINT) {
  if (!Known(stream) || !header || !header->lpData) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  header->dwFlags |= MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT stream, MIDIHDR* header, UINT) {
  if (!Known(stream) || !header) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamOut(HMIDISTRM stream, MIDIHDR* header, UINT) {
  if (!Known(stream) || !header) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  if (header->dwBytesRecorded > header->dwBufferLength) return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM;
  stream->queue.push_back(header);
  if (!stream->haveEvent) {
    // A stream that ran dry starts the new buffer now rather than catching up on lost time.
    stream->wait = 0;
    Synth::Get().LoadEvent(stream);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamRestart(HMIDISTRM stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  stream->state = MidiStreamObject::State::kPlaying;
  return MMSYSERR_NOERROR;
}

namespace {

// `fade`: what sounds is faded after its time to ring; without it the notes ring out as they are.
void StopStream(HMIDISTRM stream, bool fade) {
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  if (fade) Synth::Get().ReleaseNotes(true);
  stream->state = MidiStreamObject::State::kStopped;
  stream->ended = false;
  Synth::Get().GiveBackAll(stream);
  stream->offset = 0;
  stream->tempo = kDefaultTempo;
}

}  // namespace

MMRESULT midiStreamStop(HMIDISTRM stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  StopStream(stream, true);
  return MMSYSERR_NOERROR;
}

MMRESULT MidiStreamStopAtSongEnd(HMIDISTRM stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  // The end record let go of every note already, and nothing has played since.
  StopStream(stream, !stream->ended);
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  if (stream->state == MidiStreamObject::State::kPlaying) {
    stream->state = MidiStreamObject::State::kPaused;
    stream->ended = false;
    Synth::Get().ReleaseNotes(true);
  }
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT stream) {
  if (!Known(stream)) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  stream->state = MidiStreamObject::State::kStopped;
  stream->ended = false;
  Synth::Get().ReleaseNotes(true);
  Synth::Get().GiveBackAll(stream);
  stream->offset = 0;
  return MMSYSERR_NOERROR;
}

BOOL mciGetErrorStringA(DWORD error, char* text, UINT size) {
  if (!text || size == 0) return 0;
  const char* msg = "不明なエラーです。";
  switch (error) {
    case MMSYSERR_NOERROR: msg = "エラーはありません。"; break;
    case MMSYSERR_ERROR: msg = "不明なエラーが発生しました。"; break;
    case MMSYSERR_BADDEVICEID: msg = "デバイス ID が範囲外です。"; break;
    case MMSYSERR_INVALHANDLE: msg = "無効なハンドルです。"; break;
    case MMSYSERR_NOMEM: msg = "メモリが不足しています。"; break;
    case MMSYSERR_INVALFLAG: msg = "無効なフラグです。"; break;
    case MMSYSERR_INVALPARAM: msg = "無効なパラメータです。"; break;
    case MIDIERR_UNPREPARED: msg = "ヘッダーが準備されていません。"; break;
    case MIDIERR_STILLPLAYING: msg = "バッファはまだ再生中です。"; break;
    default: break;
  }
  std::snprintf(text, size, "%s", msg);
  return 1;
}

void SetMidiEventObserver(MidiEventObserver observer) {
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  Synth::Get().m_observer = observer;
}

bool MidiSynthSounding() {
  std::lock_guard<std::recursive_mutex> g(AudioLock());
  return Synth::Get().AnyPlaying() || !Synth::Get().Idle();
}

std::string MidiSynthProblem() { return Synth::Get().Problem(); }

const char* MidiSoundFontPath() { return kSoundFont; }

}  // namespace plat

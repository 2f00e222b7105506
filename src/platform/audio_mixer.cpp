#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio_limiter.h"

namespace plat {
namespace {

static_assert(kMixerDelayFrames == PeakLimiter::kDelayFrames);

struct MixerState {
  std::recursive_mutex lock;
  // In the order they were added; null where one was removed, until the list is compacted. Each
  // sound slot is a source, so a project may have tens of thousands: adding and removing one
  // takes no walk through the others.
  std::vector<AudioSource*> sources;
  std::unordered_map<AudioSource*, std::size_t> where;  // a source's place in `sources`
  std::size_t removed = 0;                              // nulls in `sources`
  bool rendering = false;
  std::vector<float> scratch;
  PeakLimiter limiter;
  SDL_AudioDeviceID device = 0;
  bool tried = false;
  bool failed = false;  // SDL could open no device
  int rate = kMixerRate;
};

MixerState& Mixer() {
  static MixerState* s = new MixerState;  // outlives every static source at exit
  return *s;
}

void DeviceCallback(void*, Uint8* stream, int len) {
  MixerState& m = Mixer();
  const int frames = len / static_cast<int>(2 * sizeof(std::int16_t));
  if (static_cast<int>(m.scratch.size()) < frames * 2) m.scratch.resize(static_cast<std::size_t>(frames) * 2);
  AudioRender(m.scratch.data(), frames);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  for (int i = 0; i < frames * 2; ++i) {
    out[i] = static_cast<std::int16_t>(m.scratch[static_cast<std::size_t>(i)] * 32767.0f);
  }
}

}  // namespace

bool AudioOpen() {
  MixerState& m = Mixer();
  if (m.tried) return m.device != 0;
  m.tried = true;
  m.failed = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // SDL's dummy driver plays nothing; treating it as no device keeps the mixer still, so tests step
  // it themselves through AudioRender.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && SDL_strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.failed = false;
    return false;
  }
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = kMixerRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  // The rate may follow the device (sources convert); the sample format and channels SDL converts.
  m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m.failed = false;
  {
    std::lock_guard<std::recursive_mutex> g(m.lock);
    m.rate = have.freq > 0 ? have.freq : kMixerRate;
  }
  SDL_PauseAudioDevice(m.device, 0);
  return true;
}

void AudioClose() {
  MixerState& m = Mixer();
  if (m.device != 0) {
    SDL_CloseAudioDevice(m.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.device = 0;
  }
  m.tried = false;
  m.failed = false;
}

bool AudioHasDevice() { return Mixer().device != 0; }
bool AudioOpenFailed() { return Mixer().failed; }

int AudioRate() {
  std::lock_guard<std::recursive_mutex> g(Mixer().lock);
  return Mixer().rate;
}

void AudioAddSource(AudioSource* source) {
  MixerState& m = Mixer();
  std::lock_guard<std::recursive_mutex> g(m.lock);
  if (!source || !m.where.emplace(source, m.sources.size()).second) return;
  m.sources.push_back(source);
}

void AudioRemoveSource(AudioSource* source) {
  MixerState& m = Mixer();
  std::lock_guard<std::recursive_mutex> g(m.lock);
  const auto it = m.where.find(source);
  if (it == m.where.end()) return;
  m.sources[it->second] = nullptr;
  m.where.erase(it);
  ++m.removed;
  // Once half the list is gaps it is closed up (never while the sources are being mixed, as one may
  // remove itself), keeping the order.
  if (m.rendering || m.removed < 64 || 2 * m.removed < m.sources.size()) return;
  std::size_t to = 0;
  for (AudioSource* s : m.sources) {
    if (!s) continue;
    m.where[s] = to;
    m.sources[to++] = s;
  }
  m.sources.resize(to);
  m.removed = 0;
}

std::recursive_mutex& AudioLock() { return Mixer().lock; }

void AudioRender(float* out, int frames) {
  MixerState& m = Mixer();
  std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
  std::lock_guard<std::recursive_mutex> g(m.lock);
  // A source may remove itself while mixing (a one-shot Ogg reaching its end does not, but be safe):
  // its place becomes null, and one added meanwhile is first mixed next time.
  m.rendering = true;
  const std::size_t count = m.sources.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (AudioSource* s = m.sources[i]) s->MixInto(out, frames, m.rate);
  }
  m.rendering = false;
  m.limiter.Process(out, frames, m.rate);
  // The limiter keeps every sample under full scale; the clamp only guards the conversion to 16 bits.
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace plat

#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio_limiter.h"

namespace plat {
namespace {

static_assert(kMixerDelayFrames == PeakLimiter::kDelayFrames);

struct MixerState {
  std::recursive_mutex lock;
  std::vector<AudioSource*> sources;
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
  std::lock_guard<std::recursive_mutex> g(Mixer().lock);
  auto& v = Mixer().sources;
  if (std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}

void AudioRemoveSource(AudioSource* source) {
  std::lock_guard<std::recursive_mutex> g(Mixer().lock);
  auto& v = Mixer().sources;
  v.erase(std::remove(v.begin(), v.end(), source), v.end());
}

std::recursive_mutex& AudioLock() { return Mixer().lock; }

void AudioRender(float* out, int frames) {
  MixerState& m = Mixer();
  std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
  std::lock_guard<std::recursive_mutex> g(m.lock);
  // A source may remove itself while mixing (a one-shot Ogg reaching its end does not, but be safe).
  std::vector<AudioSource*> current = m.sources;
  for (AudioSource* s : current) s->MixInto(out, frames, m.rate);
  m.limiter.Process(out, frames, m.rate);
  // The limiter keeps every sample under full scale; the clamp only guards the conversion to 16 bits.
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace plat

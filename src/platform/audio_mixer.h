// The one audio device of the program and the mixer that feeds it. Every sound (effect buffers, the
// MIDI synthesiser, Ogg players) is a source that the mixer adds into the device's buffer from the
// SDL audio callback. Without a device nothing pulls the sources, so everything is silent but works;
// the program's sound start-up refuses to go on when a device was wanted and could not be opened.
#pragma once
#include <mutex>

namespace plat {

// The rate the mixer asks the device for, and the one used when there is no device.
constexpr int kMixerRate = 44100;
// What the mix gives out was made by the sources this many frames (1.5 ms) before: the limiter at
// its end looks that far ahead.
constexpr int kMixerDelayFrames = 64;

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Adds `frames` stereo frames (interleaved left, right) into `out`. Runs with the mixer lock held.
  virtual void MixInto(float* out, int frames, int rate) = 0;
};

// Opens the device once (main thread); later calls return the first answer. False means there is no
// device: the sources go on in silence. Under SDL's dummy driver that is by choice (tests step the
// mixer themselves); otherwise the device could not be opened, which AudioOpenFailed tells.
bool AudioOpen();
// Closes the device; the sources stay registered.
void AudioClose();
bool AudioHasDevice();
// The last AudioOpen found no sound device it could open (SDL's driver missing or failing).
bool AudioOpenFailed();
// The output rate: the device's once opened, kMixerRate otherwise.
int AudioRate();

// Sources are added and removed under the mixer lock; a removed source is never called again.
void AudioAddSource(AudioSource* source);
void AudioRemoveSource(AudioSource* source);

// Held while the mixer runs the sources; the sources' control calls take it too.
std::recursive_mutex& AudioLock();

// Mixes `frames` stereo frames of every source into `out` (cleared first) and ends in a peak
// limiter, so the sum never passes full scale and is never clipped; what comes out is
// kMixerDelayFrames late. The device callback uses it; tests and benchmarks call it directly to
// render without a device.
void AudioRender(float* out, int frames);

}  // namespace plat

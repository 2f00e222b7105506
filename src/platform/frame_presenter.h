// Where presented frames go. The drawing layer converts its back buffer to one 32-bit frame per
// present and hands it to every installed presenter: the SDL window (shown by the main thread),
// a PNG writer for tests and the end-to-end runner, or nothing at all.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/raster_surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xFFRRGGBB, top row first
  unsigned long long number = 0;      // 1 for the first frame presented in this run
};

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Called on the drawing thread; must not keep a reference to the frame.
  virtual void Present(const Frame& frame) = 0;
};

class NullPresenter : public FramePresenter {
 public:
  void Present(const Frame&) override {}
};

// Writes chosen frames as "frame_NNNNNN.png" into a folder (all frames when the set is empty).
class PngFramePresenter : public FramePresenter {
 public:
  PngFramePresenter(std::string folder, std::set<unsigned long long> frames);
  void Present(const Frame& frame) override;
  std::vector<std::string> Written() const;

 private:
  std::string m_folder;
  std::set<unsigned long long> m_frames;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_written;
};

// The newest frame, handed from the drawing thread to the main thread under one lock.
class FrameMailbox {
 public:
  void Put(const Frame& frame);
  // The newest frame not yet taken; false when nothing new arrived.
  bool TakeNewest(Frame& out);
  // The last frame put (for showing again on expose); false before the first one.
  bool Last(Frame& out) const;

 private:
  mutable std::mutex m_mutex;
  Frame m_frame;
  bool m_fresh = false;
  bool m_any = false;
};

// Shows frames in the SDL window, scaled to its size. Present() may run on any thread: it only
// posts the frame to the mailbox and wakes the main thread with FrameReadyEventType(); the main
// thread calls ShowPending() for that event and ShowLast() on expose.
class SdlWindowPresenter : public FramePresenter {
 public:
  SdlWindowPresenter(SDL_Window* window, bool vsync);
  ~SdlWindowPresenter() override;
  void Present(const Frame& frame) override;
  void ShowPending();
  void ShowLast();
  FrameMailbox& Mailbox() { return m_mailbox; }

 private:
  void Show(const Frame& frame);
  SDL_Window* m_window;
  bool m_vsync;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  int m_texWidth = 0;
  int m_texHeight = 0;
  FrameMailbox m_mailbox;
  Frame m_scratch;
};

// The SDL event type that tells the main thread a frame is waiting (registered on first use).
std::uint32_t FrameReadyEventType();

void AddFramePresenter(std::shared_ptr<FramePresenter> presenter);
void RemoveFramePresenter(const std::shared_ptr<FramePresenter>& presenter);
void ClearFramePresenters();

// Converts a back buffer (P8 through the palette) to a 32-bit frame and hands it to every
// presenter. The first call also installs a PNG writer when PLAYER_PNG_FRAMES is set ("all" or a
// comma-separated list of frame numbers), writing into PLAYER_PNG_DIR (default: the working folder).
void PresentRaster(const RasterSurface& back, const PALETTEENTRY* palette);
unsigned long long PresentedFrameCount();
// The last frame handed over (tests).
Frame LastPresentedFrame();

}  // namespace plat

/*
 * Each present converts the back buffer into one shared frame, numbers it and passes it to the
 * installed presenters in the order they were added, all under the hub's lock. The PNG presenter
 * writes its file at once on the calling thread. The window presenter only copies the frame into
 * its mailbox and posts an SDL event; drawing happens later, when the main thread asks for the
 * pending or last frame. The hub's lock and the mailbox's lock are separate, so drawing doesn't
 * hold up the next conversion.
 */
#include "platform/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bitmap_image.h"

namespace plat {

PngFramePresenter::PngFramePresenter(std::string folder, std::set<unsigned long long> frames)
    : m_folder(std::move(folder)), m_frames(std::move(frames)) {}

// Frame 42 becomes "frame_000042.png"; a number over six digits is written in full. The lock
// covers only the list, which gets a path once its file is written.
void PngFramePresenter::Present(const Frame& frame) {
  if (!m_frames.empty() && !m_frames.count(frame.number)) return;
  char name[64];
  std::snprintf(name, sizeof name, "frame_%06llu.png", frame.number);
  std::string path = m_folder.empty() ? std::string(name) : m_folder + "/" + name;
  if (WritePngFile(path, frame.pixels.data(), frame.width, frame.height)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_written.push_back(path);
  }
}

std::vector<std::string> PngFramePresenter::Written() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_written;
}

// Overwrites a frame not yet taken, so a slow reader skips frames instead of queueing them.
void FrameMailbox::Put(const Frame& frame) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_frame.width = frame.width;
  m_frame.height = frame.height;
  m_frame.number = frame.number;
  m_frame.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  m_fresh = true;
  m_any = true;
}

// Copies instead of moving, because Last() must still find the frame afterwards.
bool FrameMailbox::TakeNewest(Frame& out) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_fresh) return false;
  out.width = m_frame.width;
  out.height = m_frame.height;
  out.number = m_frame.number;
  out.pixels.assign(m_frame.pixels.begin(), m_frame.pixels.end());
  m_fresh = false;
  return true;
}

bool FrameMailbox::Last(Frame& out) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_any) return false;
  out = m_frame;
  return true;
}

// SDL returns (Uint32)-1 when no event types are left; Present() then posts nothing.
std::uint32_t FrameReadyEventType() {
  static const std::uint32_t type = SDL_RegisterEvents(1);
  return type;
}

SdlWindowPresenter::SdlWindowPresenter(SDL_Window* window, bool vsync) : m_window(window), m_vsync(vsync) {}

SdlWindowPresenter::~SdlWindowPresenter() {
  // The texture goes first: destroying a renderer also frees its textures.
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

void SdlWindowPresenter::Present(const Frame& frame) {
  // The frame goes in before the event, so the woken thread finds it. If frames 5 and 6 arrive
  // before the first event is handled, that event shows 6 and the second finds nothing new.
  m_mailbox.Put(frame);
  if (SDL_WasInit(SDL_INIT_EVENTS) && FrameReadyEventType() != static_cast<std::uint32_t>(-1)) {
    SDL_Event ev;
    std::memset(&ev, 0, sizeof ev);
    ev.type = FrameReadyEventType();
    SDL_PushEvent(&ev);
  }
}

void SdlWindowPresenter::ShowPending() {
  if (m_mailbox.TakeNewest(m_scratch)) Show(m_scratch);
}

void SdlWindowPresenter::ShowLast() {
  if (m_mailbox.Last(m_scratch)) Show(m_scratch);
}

void SdlWindowPresenter::Show(const Frame& frame) {
  if (!m_window || frame.width <= 0 || frame.height <= 0) return;
  // Created on the first frame shown, hence on the thread that draws; after a failure the next
  // frame tries again.
  if (!m_renderer) {
    m_renderer = SDL_CreateRenderer(m_window, -1, m_vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return;
  }
  // A texture's size is fixed, so a frame of another size needs a new one.
  if (!m_texture || m_texWidth != frame.width || m_texHeight != frame.height) {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    if (!m_texture) return;
    m_texWidth = frame.width;
    m_texHeight = frame.height;
  }
  // The pitch is in bytes: 640 pixels make 2560.
  SDL_UpdateTexture(m_texture, nullptr, frame.pixels.data(), frame.width * 4);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
}

namespace {

// The mutex guards every other field.
struct PresentHub {
  std::mutex mutex;
  std::vector<std::shared_ptr<FramePresenter>> presenters;
  Frame frame;
  unsigned long long count = 0;
  bool envChecked = false;
};

PresentHub& Hub() {
  static PresentHub hub;
  return hub;
}

// Runs with the hub's lock held, so it adds to the list directly; AddFramePresenter would lock
// again.
void InstallPngPresenterFromEnvironment(PresentHub& hub) {
  const char* frames = std::getenv("PLAYER_PNG_FRAMES");
  if (!frames || !*frames) return;
  std::set<unsigned long long> chosen;
  if (std::strcmp(frames, "all") != 0) {
    const char* p = frames;
    while (*p) {
      char* end = nullptr;
      const unsigned long long n = std::strtoull(p, &end, 10);
      if (end == p) {
        // Steps over a character that starts no number: "3,10" gives 3, skips the comma, then
        // gives 10.
        ++p;
        continue;
      }
      chosen.insert(n);
      p = end;
    }
    // An empty set would mean every frame, so text without a number installs nothing.
    if (chosen.empty()) return;
  }
  const char* dir = std::getenv("PLAYER_PNG_DIR");
  hub.presenters.push_back(std::make_shared<PngFramePresenter>(dir ? dir : "", std::move(chosen)));
}

}  // namespace

void AddFramePresenter(std::shared_ptr<FramePresenter> presenter) {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  if (presenter) hub.presenters.push_back(std::move(presenter));
}

// Waits for a present in progress, so the hub no longer calls the presenter once this returns.
void RemoveFramePresenter(const std::shared_ptr<FramePresenter>& presenter) {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  hub.presenters.erase(std::remove(hub.presenters.begin(), hub.presenters.end(), presenter), hub.presenters.end());
}

void ClearFramePresenters() {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  hub.presenters.clear();
}

void PresentRaster(const RasterSurface& back, const PALETTEENTRY* palette) {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  if (!hub.envChecked) {
    hub.envChecked = true;
    InstallPngPresenterFromEnvironment(hub);
  }
  hub.frame.width = back.Width();
  hub.frame.height = back.Height();
  hub.frame.pixels.resize(static_cast<std::size_t>(back.Width()) * back.Height());
  ConvertTo32(back, palette, hub.frame.pixels.data());
  hub.frame.number = ++hub.count;
  // The lock is still held: a presenter that calls back into these hub functions would deadlock.
  for (auto& p : hub.presenters) p->Present(hub.frame);
}

unsigned long long PresentedFrameCount() {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  return hub.count;
}

Frame LastPresentedFrame() {
  PresentHub& hub = Hub();
  std::lock_guard<std::mutex> lock(hub.mutex);
  return hub.frame;
}

}  // namespace plat

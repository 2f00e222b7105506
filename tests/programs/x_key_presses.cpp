// x_key_presses WINDOW COUNT OUT TRACE [KEY]: presses KEY (an X key name, default "a") COUNT times
// through XTest while WINDOW has the keyboard, each held for 80 ms, and writes one line per press
// to OUT, in microseconds of the machine's monotonic clock: when the press happened, when it
// arrived, and the same two of the release.
//
// The presses fall at random moments of the game's frame, spread evenly over it: press i is aimed
// at its own hundredth (for 100 presses) of the frame, in random order, at a random point within
// it. The frame is read from TRACE, the player's input trace with the time of each poll
// (PLAYER_INPUT_TRACE_CLOCK): the last poll and the usual time between polls. So the presses meet
// every phase of the frame alike, and a median over them does not hang on which phases chance
// picked. Where a press really lands does not matter to the measure, which takes the times below.
//
// Neither time is when this program sent the key, which the scheduler may hold up. This program
// also receives the key events it causes (on WINDOW, beside the window's owner):
// - "happened" is the X server's stamp on the event, its monotonic clock in whole milliseconds,
//   raised to the moment just before the request was sent when that is later; so it never lies
//   after the real event;
// - "arrived" is when this program, waiting for the event on its connection as the window's owner
//   waits on its own, had it: the event was there for a waiting client by then, however long the
//   busy machine took to let one run.
//
// Exit status: 0 done; 1 usage, no display or no XTest; 2 the window is gone or never got a key
// (it does not have the keyboard); 3 the server's times are not the monotonic clock's; 4 the trace
// has no poll times.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

bool windowGone = false;

int NoteError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) windowGone = true;
  return 0;
}

std::int64_t NowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void SleepUs(std::int64_t us) {
  timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) != 0) {
  }
}

void SleepUntilUs(std::int64_t when) {
  timespec t{static_cast<time_t>(when / 1000000), static_cast<long>(when % 1000000) * 1000};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

// The game's frame from the trace's last polls: when the last one was, and the median time between
// them. False when the trace has no poll times yet.
bool ReadFrame(const char* trace, std::int64_t& lastPoll, std::int64_t& period) {
  FILE* f = std::fopen(trace, "r");
  if (!f) return false;
  std::vector<std::int64_t> times;
  char line[160];
  while (std::fgets(line, sizeof line, f)) {
    long long poll, dir, num, buttons, at;
    if (std::sscanf(line, "%lld %lld %lld %lld %lld", &poll, &dir, &num, &buttons, &at) == 5) times.push_back(at);
  }
  std::fclose(f);
  if (times.size() < 2) return false;
  const std::size_t from = times.size() > 31 ? times.size() - 31 : 0;
  std::vector<std::int64_t> gaps;
  for (std::size_t i = from + 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
  lastPoll = times.back();
  period = std::max<std::int64_t>(gaps[gaps.size() / 2], 1000);
  return true;
}

struct Sent {
  int status;  // 0, or the exit status of the failure
  std::int64_t happened;
  std::int64_t arrived;
};

// Sends the key's press or release and waits for this program's copy of the event.
Sent SendKey(Display* d, KeyCode code, bool press) {
  const int type = press ? KeyPress : KeyRelease;
  const std::int64_t sent = NowUs();
  XTestFakeKeyEvent(d, code, press ? True : False, CurrentTime);
  XFlush(d);
  // A guard against an event that never comes: a busy machine can hold up the X server for seconds.
  const std::int64_t deadline = sent + 60000000;
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != type || e.xkey.keycode != code) continue;
      const std::int64_t arrived = NowUs();
      const std::int64_t nowMs = arrived / 1000;
      // The server's 32-bit millisecond stamp, widened by this program's clock.
      const std::int64_t stampMs = nowMs - static_cast<std::uint32_t>(static_cast<std::uint32_t>(nowMs) - e.xkey.time);
      if (stampMs < sent / 1000 - 1 || stampMs > nowMs + 1) return {3, 0, 0};
      return {0, std::max(stampMs * 1000, sent), arrived};
    }
    if (windowGone) return {2, 0, 0};
    const std::int64_t left = deadline - NowUs();
    if (left <= 0) return {2, 0, 0};
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left / 1000 + 1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || argc > 6) {
    std::fprintf(stderr, "usage: x_key_presses WINDOW COUNT OUT TRACE [KEY]\n");
    return 1;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int count = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "x_key_presses: no display with XTest\n");
    return 1;
  }
  XSetErrorHandler(NoteError);
  const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argc == 6 ? argv[5] : "a"));
  if (!code) {
    std::fprintf(stderr, "x_key_presses: no such key\n");
    return 1;
  }
  // Keys go to the window with the keyboard; a second client may listen to them there too.
  XSelectInput(d, window, KeyPressMask | KeyReleaseMask);
  XSync(d, False);
  FILE* out = std::fopen(argv[3], "w");
  if (!out || windowGone) {
    std::fprintf(stderr, windowGone ? "x_key_presses: no such window\n" : "x_key_presses: cannot write %s\n", argv[3]);
    return windowGone ? 2 : 1;
  }
  std::mt19937 random(static_cast<unsigned>(NowUs()));
  std::vector<int> slots(static_cast<std::size_t>(count > 0 ? count : 0));
  std::iota(slots.begin(), slots.end(), 0);
  std::shuffle(slots.begin(), slots.end(), random);
  std::uniform_real_distribution<double> within(0.0, 1.0);
  for (int i = 0; i < count; ++i) {
    std::int64_t lastPoll, period;
    if (!ReadFrame(argv[4], lastPoll, period)) {
      std::fprintf(stderr, "x_key_presses: no poll times in %s\n", argv[4]);
      return 4;
    }
    // At least 50 ms after the last release, at this press's point of a frame.
    const double phase = (slots[static_cast<std::size_t>(i)] + within(random)) / count;
    const std::int64_t earliest = NowUs() + 50000;
    std::int64_t at = lastPoll + static_cast<std::int64_t>(phase * static_cast<double>(period));
    if (at < earliest) at += (earliest - at + period - 1) / period * period;
    SleepUntilUs(at);
    const Sent press = SendKey(d, code, true);
    if (press.status == 0) SleepUs(80000);
    const Sent release = SendKey(d, code, false);  // also after a failed press: no key left held
    const int status = press.status ? press.status : release.status;
    if (status == 3) std::fprintf(stderr, "x_key_presses: the X server's times are not the monotonic clock's\n");
    if (status == 2) std::fprintf(stderr, "x_key_presses: press %d never reached the window\n", i + 1);
    if (status) return status;
    std::fprintf(out, "%lld %lld %lld %lld\n", static_cast<long long>(press.happened),
                 static_cast<long long>(press.arrived), static_cast<long long>(release.happened),
                 static_cast<long long>(release.arrived));
  }
  std::fclose(out);
  XCloseDisplay(d);
  return 0;
}

#pragma once

// Waiting in a test for another thread or process to reach a state. The limit is a guard against a
// hang only, so that a fault fails the test instead of holding it: far beyond a slow run under the
// sanitizer on a busy two-core machine, and well below the time limit of a test case (5 minutes).
#include <thread>

inline constexpr std::chrono::seconds kWaitLimit{120};

// Runs `step` between checks of `done` until `done` holds or kWaitLimit has passed; returns whether
// it holds. `step` is what the waiting thread does meanwhile (pump its queue, sleep a little).
template <typename Done, typename Step>
bool WaitUntil(Done&& done, Step&& step) {
  const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return done();
    step();
  }
  return true;
}

// The same, sleeping a millisecond between checks.
template <typename Done>
bool WaitUntil(Done&& done) {
  return WaitUntil(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
}

// Waiting in a test for what a running worker does in its own time.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "view/core/background_formatter.h"

namespace qw::testing {

// Polls, with the token taken for each look, until `done` holds; false after 20 seconds.
template <typename Done>
bool WaitForTheWorker(BackgroundFormatter& formatter, Done done) {
  for (int32_t i = 0; i < 2000; ++i) {
    formatter.SuspendWorkThread();
    const bool finished = done();
    formatter.ResumeWorkThread();
    if (finished) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// What `read` sees once a second thread, asking for the token while the worker is blocked in
// `engine`, has it; the worker is released meanwhile.
template <typename Engine, typename Read>
auto ReadOnceTheTokenIsTaken(BackgroundFormatter& formatter, Engine& engine, Read read) {
  decltype(read()) seen{};
  std::thread asker([&] {
    formatter.SuspendWorkThread();
    seen = read();
    formatter.ResumeWorkThread();
  });
  // The asker waits for the token the blocked worker holds; then the worker goes on.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  engine.Release();
  asker.join();
  return seen;
}

}  // namespace qw::testing

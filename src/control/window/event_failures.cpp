/*
 * Keeps a process-wide registry of failure sinks and watches, and turns a caught exception into a
 * message for them. The scope objects add an entry on construction and remove it on destruction;
 * ReportEventFailure copies what is registered under the lock, then calls the copies with the lock
 * released.
 */
#include "control/window/event_failures.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"

namespace qw {

namespace {

// The sinks are installed and used on the window's thread, but a worker's failure may be reported
// while a window goes: the lock keeps the two apart.
struct Sinks {
  std::mutex mutex;
  // One counter numbers both lists, so an id is never shared by a sink and a watch.
  uint64_t next_id = 1;
  std::vector<std::pair<uint64_t, EventFailureSink>> installed;
  std::vector<std::pair<uint64_t, EventFailureSink>> watches;
};

Sinks& TheSinks() {
  static Sinks sinks;
  return sinks;
}

}  // namespace

EventFailureSinkScope::EventFailureSinkScope(EventFailureSink sink) {
  Sinks& sinks = TheSinks();
  const std::lock_guard<std::mutex> lock(sinks.mutex);
  id_ = sinks.next_id++;
  sinks.installed.emplace_back(id_, std::move(sink));
}

EventFailureSinkScope::~EventFailureSinkScope() {
  Sinks& sinks = TheSinks();
  const std::lock_guard<std::mutex> lock(sinks.mutex);
  // Removal goes by id, not by position, so scopes may end in any order: with sinks 1 and 2
  // installed, ending 1 leaves 2 taking the reports.
  std::erase_if(sinks.installed, [this](const auto& entry) { return entry.first == id_; });
}

EventFailureWatchScope::EventFailureWatchScope(EventFailureSink watch) {
  Sinks& sinks = TheSinks();
  const std::lock_guard<std::mutex> lock(sinks.mutex);
  id_ = sinks.next_id++;
  sinks.watches.emplace_back(id_, std::move(watch));
}

EventFailureWatchScope::~EventFailureWatchScope() {
  Sinks& sinks = TheSinks();
  const std::lock_guard<std::mutex> lock(sinks.mutex);
  std::erase_if(sinks.watches, [this](const auto& entry) { return entry.first == id_; });
}

std::u16string EventFailureMessage(const std::exception_ptr& failure) {
  try {
    // A null pointer skips the throw and ends at the fixed sentence, as do an empty message and an
    // exception of a foreign type.
    if (failure) std::rethrow_exception(failure);
  } catch (const Exception& error) {
    if (!error.Message().empty()) return error.Message();
  } catch (const std::exception& error) {
    const std::string text = error.what();
    if (!text.empty()) return Utf8ToUtf16(text);
  } catch (...) {
  }
  return u"An internal error occurred.";
}

void ReportEventFailure(const std::exception_ptr& failure) noexcept {
  try {
    const std::u16string message = EventFailureMessage(failure);
    EventFailureSink sink;
    std::vector<EventFailureSink> watches;
    {
      // The mutex is not recursive, so calling a sink inside this block would deadlock as soon as
      // it opened or closed a scope or reported a failure itself.
      Sinks& sinks = TheSinks();
      const std::lock_guard<std::mutex> lock(sinks.mutex);
      // Entries are appended, so the last one is the newest living sink.
      if (!sinks.installed.empty()) sink = sinks.installed.back().second;
      for (const auto& entry : sinks.watches) watches.push_back(entry.second);
    }
    for (const EventFailureSink& watch : watches) watch(message);
    if (sink) {
      sink(message);
      return;
    }
    std::fprintf(stderr, "quobrant-writer: %s\n", Utf16ToUtf8(message).c_str());
  } catch (...) {
    // Nothing is left to tell: the failure was already caught, and the program goes on.
  }
}

}  // namespace qw

// How code off the interface thread, or code that runs before the editing control has a window,
// gets work done on the interface thread without touching the window itself.
//
// While the control has a window, requests go straight to the interface thread's queue
// (BeginInvokeBackgroundThreadUIUpdater). Before that, a DeferredBackgroundThreadUIUpdater only
// collects them, each (owner, procedure) pair once, at the place of its latest request; when the
// window appears they are queued in that order. WindowBoundUIUpdater does this switching for the
// control, and is what other threads call.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qw {

class UIThreadSyncService;

// A procedure shared by reference: two requests are the same when they name the same instance.
using ProcedureRef = std::shared_ptr<const std::function<void()>>;

inline ProcedureRef MakeProcedure(std::function<void()> procedure) {
  return std::make_shared<const std::function<void()>>(std::move(procedure));
}

struct OwnedProcedure {
  const void* owner = nullptr;  // not owned; the guard under which the procedure is queued
  ProcedureRef procedure_ref;
  // The same owner and the same procedure instance.
  friend bool operator==(const OwnedProcedure&, const OwnedProcedure&) = default;
};

class BackgroundThreadUIUpdater {
 public:
  virtual ~BackgroundThreadUIUpdater() = default;
  virtual void UpdateUI(const void* sender, ProcedureRef method) = 0;
  virtual void UpdateUI(const OwnedProcedure& update) {
    UpdateUI(update.owner, update.procedure_ref);
  }
};

// Queues every request on the interface thread at once. Any thread may call it.
class BeginInvokeBackgroundThreadUIUpdater final : public BackgroundThreadUIUpdater {
 public:
  // The service outlives the updater.
  explicit BeginInvokeBackgroundThreadUIUpdater(UIThreadSyncService& service) : service_(service) {}
  using BackgroundThreadUIUpdater::UpdateUI;
  void UpdateUI(const void* sender, ProcedureRef method) override;

 private:
  UIThreadSyncService& service_;
};

// Collects requests until the window exists. Locked, as worker threads may ask before then.
class DeferredBackgroundThreadUIUpdater final : public BackgroundThreadUIUpdater {
 public:
  using BackgroundThreadUIUpdater::UpdateUI;
  void UpdateUI(const void* sender, ProcedureRef method) override;
  // The collected requests, oldest first.
  std::vector<OwnedProcedure> Updates() const;

 private:
  mutable std::mutex mutex_;
  std::vector<OwnedProcedure> updates_;  // guarded by mutex_; each pair at most once
};

// The control's updater: deferred until the window is created, then queuing directly; deferred
// again after the window is destroyed. Requests may come from any thread; the window events come
// on the interface thread.
class WindowBoundUIUpdater {
 public:
  // The service outlives the updater.
  explicit WindowBoundUIUpdater(UIThreadSyncService& service);

  void UpdateUI(const void* sender, ProcedureRef method);
  // Queues the collected requests in their order and queues later ones directly.
  void OnWindowCreated();
  void OnWindowDestroyed();
  bool HasWindow() const;

 private:
  UIThreadSyncService& service_;
  mutable std::mutex mutex_;
  std::unique_ptr<BackgroundThreadUIUpdater> current_;  // guarded by mutex_
  DeferredBackgroundThreadUIUpdater* deferred_;  // current_ while there is no window, else null
};

}  // namespace qw

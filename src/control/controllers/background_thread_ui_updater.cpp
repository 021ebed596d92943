#include "control/controllers/background_thread_ui_updater.h"

#include <algorithm>

#include "control/controllers/ui_thread_sync_service.h"

namespace qw {

void BeginInvokeBackgroundThreadUIUpdater::UpdateUI(const void* sender, ProcedureRef method) {
  if (!method) return;
  service_.EnqueueInvokeInUIThread(sender, [method = std::move(method)] { (*method)(); });
}

void DeferredBackgroundThreadUIUpdater::UpdateUI(const void* sender, ProcedureRef method) {
  const OwnedProcedure update{sender, std::move(method)};
  std::lock_guard lock(mutex_);
  std::erase(updates_, update);
  updates_.push_back(update);
}

std::vector<OwnedProcedure> DeferredBackgroundThreadUIUpdater::Updates() const {
  std::lock_guard lock(mutex_);
  return updates_;
}

WindowBoundUIUpdater::WindowBoundUIUpdater(UIThreadSyncService& service) : service_(service) {
  auto deferred = std::make_unique<DeferredBackgroundThreadUIUpdater>();
  deferred_ = deferred.get();
  current_ = std::move(deferred);
}

void WindowBoundUIUpdater::UpdateUI(const void* sender, ProcedureRef method) {
  std::lock_guard lock(mutex_);
  current_->UpdateUI(sender, std::move(method));
}

void WindowBoundUIUpdater::OnWindowCreated() {
  std::lock_guard lock(mutex_);
  if (!deferred_) return;
  auto direct = std::make_unique<BeginInvokeBackgroundThreadUIUpdater>(service_);
  for (const OwnedProcedure& update : deferred_->Updates()) direct->UpdateUI(update);
  deferred_ = nullptr;
  current_ = std::move(direct);
}

void WindowBoundUIUpdater::OnWindowDestroyed() {
  std::lock_guard lock(mutex_);
  auto deferred = std::make_unique<DeferredBackgroundThreadUIUpdater>();
  deferred_ = deferred.get();
  current_ = std::move(deferred);
}

bool WindowBoundUIUpdater::HasWindow() const {
  std::lock_guard lock(mutex_);
  return deferred_ == nullptr;
}

}  // namespace qw

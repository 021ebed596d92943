#include "model/core/service_manager.h"

#include <mutex>

namespace qw {

bool ServiceManager::ServiceExists(ServiceType service_type) const {
  std::shared_lock lock(mutex_);
  return services_.contains(service_type);
}

size_t ServiceManager::Count() const {
  std::shared_lock lock(mutex_);
  return services_.size();
}

std::shared_ptr<void> ServiceManager::GetService(ServiceType service_type) {
  std::shared_ptr<IServiceCreatorCallback> creator;
  {
    std::shared_lock lock(mutex_);
    auto it = services_.find(service_type);
    if (it == services_.end()) return nullptr;
    if (!it->second.creator) return it->second.instance;
    creator = it->second.creator;
  }
  // Outside the lock: the creator may look other services up or register some.
  std::shared_ptr<void> instance = creator->CreateService(*this, service_type);
  if (!instance) return nullptr;
  std::unique_lock lock(mutex_);
  auto it = services_.find(service_type);
  if (it == services_.end()) return instance;
  // Another lookup may have replaced the creator first: its service is the one registered.
  if (it->second.creator != creator) return it->second.instance;
  it->second = Entry{instance, nullptr};
  return instance;
}

bool ServiceManager::AddEntry(ServiceType service_type, Entry entry) {
  // A null service registers nothing: it would only keep the real one out.
  if (!entry.instance && !entry.creator) return false;
  std::unique_lock lock(mutex_);
  return services_.try_emplace(service_type, std::move(entry)).second;
}

void ServiceManager::AddService(ServiceType service_type, std::shared_ptr<void> service_instance,
                                bool /*promote*/) {
  if (AddEntry(service_type, Entry{std::move(service_instance), nullptr}))
    RaiseServiceListChanged();
}

void ServiceManager::AddService(ServiceType service_type,
                                std::shared_ptr<IServiceCreatorCallback> callback,
                                bool /*promote*/) {
  if (AddEntry(service_type, Entry{nullptr, std::move(callback)})) RaiseServiceListChanged();
}

void ServiceManager::RemoveService(ServiceType service_type, bool /*promote*/) {
  Entry removed;
  {
    std::unique_lock lock(mutex_);
    auto it = services_.find(service_type);
    if (it == services_.end()) return;
    removed = std::move(it->second);
    services_.erase(it);
  }
  // The service is released outside the lock, so that its destructor may use the container.
  removed = Entry{};
  RaiseServiceListChanged();
}

void ServiceManager::RaiseServiceListChanged() {
  service_list_changed_.Invoke(this, EventArgs::Empty());
}

}  // namespace qw

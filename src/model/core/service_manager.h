// A container of services keyed by their interface type. A service is registered either as an
// instance or as a creator that runs on the first request and is then replaced by what it made.
// The key is the pointer type, which needs only a declaration of the interface: the model
// registers services of libraries above it.
//
// The first registration of a type wins; a later one is ignored (remove the service first to
// replace it). A creator that makes nothing stays registered and is asked again next time.
//
// The background formatter's worker looks services up during layout (the hyphenation service)
// while the interface thread adds and removes them, and a lookup may itself replace a creator by
// its service: the registry is guarded by a shared mutex (shared for plain lookups, exclusive for
// changes). A creator runs outside the lock, so it may use the container itself.
#pragma once

#include <functional>
#include <memory>
#include <shared_mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "model/core/events.h"

namespace qw {

// The identity of a service: its interface type.
using ServiceType = std::type_index;
template <typename T>
ServiceType ServiceTypeOf() {
  return std::type_index(typeid(T*));
}

class IServiceProvider {
 public:
  static constexpr std::string_view kInterfaceId = "{1188A15C-3C34-4C64-8C99-A43CED18F4C7}";
  virtual ~IServiceProvider() = default;
  // Null when nothing is registered under the type, or its creator made nothing.
  virtual std::shared_ptr<void> GetService(ServiceType service_type) = 0;

  template <typename T>
  std::shared_ptr<T> GetService() {
    return std::static_pointer_cast<T>(GetService(ServiceTypeOf<T>()));
  }
};

class IServiceContainer;

class IServiceCreatorCallback {
 public:
  static constexpr std::string_view kInterfaceId = "{0DC56176-9232-4147-A3C2-C25C1C632888}";
  virtual ~IServiceCreatorCallback() = default;
  // The service for the type, or null to be asked again at the next request.
  virtual std::shared_ptr<void> CreateService(IServiceContainer& container,
                                              ServiceType service_type) = 0;
};

class IServiceContainer : public IServiceProvider {
 public:
  static constexpr std::string_view kInterfaceId = "{4FE3F549-537D-4E39-B76A-CC4784F83BB9}";
  using IServiceProvider::GetService;

  // `promote` asks to register in a parent container; there is none, so it changes nothing.
  virtual void AddService(ServiceType service_type, std::shared_ptr<void> service_instance) = 0;
  virtual void AddService(ServiceType service_type, std::shared_ptr<void> service_instance,
                          bool promote) = 0;
  virtual void AddService(ServiceType service_type,
                          std::shared_ptr<IServiceCreatorCallback> callback) = 0;
  virtual void AddService(ServiceType service_type,
                          std::shared_ptr<IServiceCreatorCallback> callback, bool promote) = 0;
  virtual void RemoveService(ServiceType service_type) = 0;
  virtual void RemoveService(ServiceType service_type, bool promote) = 0;

  template <typename T>
  void AddService(std::shared_ptr<T> instance) {
    AddService(ServiceTypeOf<T>(), std::shared_ptr<void>(std::move(instance)));
  }
  // The creator runs at the first request; null leaves it registered.
  template <typename T>
  void AddService(std::function<std::shared_ptr<T>()> creator) {
    AddService(ServiceTypeOf<T>(), MakeCreator(std::move(creator)));
  }
  template <typename T>
  void RemoveService() {
    RemoveService(ServiceTypeOf<T>());
  }

 private:
  template <typename T>
  static std::shared_ptr<IServiceCreatorCallback> MakeCreator(
      std::function<std::shared_ptr<T>()> creator);
};

namespace detail {
class FunctionServiceCreator final : public IServiceCreatorCallback {
 public:
  explicit FunctionServiceCreator(std::function<std::shared_ptr<void>()> creator)
      : creator_(std::move(creator)) {}
  std::shared_ptr<void> CreateService(IServiceContainer&, ServiceType) override {
    return creator_();
  }

 private:
  std::function<std::shared_ptr<void>()> creator_;
};
}  // namespace detail

template <typename T>
std::shared_ptr<IServiceCreatorCallback> IServiceContainer::MakeCreator(
    std::function<std::shared_ptr<T>()> creator) {
  return std::make_shared<detail::FunctionServiceCreator>(
      [creator = std::move(creator)]() -> std::shared_ptr<void> { return creator(); });
}

class ServiceManager final : public IServiceContainer {
 public:
  using IServiceContainer::AddService;
  using IServiceContainer::GetService;
  using IServiceContainer::RemoveService;

  ServiceManager() = default;
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;

  // True while anything (a service or its creator) is registered under the type.
  bool ServiceExists(ServiceType service_type) const;
  template <typename T>
  bool ServiceExists() const {
    return ServiceExists(ServiceTypeOf<T>());
  }
  std::shared_ptr<void> GetService(ServiceType service_type) override;
  void AddService(ServiceType service_type, std::shared_ptr<void> service_instance) override {
    AddService(service_type, std::move(service_instance), false);
  }
  void AddService(ServiceType service_type, std::shared_ptr<void> service_instance,
                  bool promote) override;
  void AddService(ServiceType service_type,
                  std::shared_ptr<IServiceCreatorCallback> callback) override {
    AddService(service_type, std::move(callback), false);
  }
  void AddService(ServiceType service_type, std::shared_ptr<IServiceCreatorCallback> callback,
                  bool promote) override;
  void RemoveService(ServiceType service_type) override { RemoveService(service_type, false); }
  void RemoveService(ServiceType service_type, bool promote) override;

  // Raised once for every add and removal that changed the registry; never for an ignored add
  // nor when a creator is replaced by its service. Handlers run outside the lock.
  Event<ServiceManager>& ServiceListChanged() { return service_list_changed_; }
  // The number of registered types.
  size_t Count() const;

 private:
  struct Entry {
    std::shared_ptr<void> instance;
    std::shared_ptr<IServiceCreatorCallback> creator;
  };
  bool AddEntry(ServiceType service_type, Entry entry);
  void RaiseServiceListChanged();

  mutable std::shared_mutex mutex_;
  std::unordered_map<ServiceType, Entry> services_;
  Event<ServiceManager> service_list_changed_;
};

}  // namespace qw

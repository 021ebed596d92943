// A container of services keyed by their interface type. A service is registered either as an
// instance or as a creator that runs on the first request. The key is the pointer type, which
// needs only a declaration of the interface: the model registers services of libraries above it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

namespace qw {

class ServiceManager {
 public:
  using Creator = std::function<std::shared_ptr<void>()>;

  template <typename T>
  void AddService(std::shared_ptr<T> instance) {
    entries_[std::type_index(typeid(T*))] = Entry{std::move(instance), nullptr};
  }
  template <typename T>
  void AddService(std::function<std::shared_ptr<T>()> creator) {
    entries_[std::type_index(typeid(T*))] = Entry{nullptr, [creator] { return creator(); }};
  }
  template <typename T>
  void RemoveService() {
    entries_.erase(std::type_index(typeid(T*)));
  }
  // nullptr when nothing is registered under T.
  template <typename T>
  std::shared_ptr<T> GetService() {
    auto it = entries_.find(std::type_index(typeid(T*)));
    if (it == entries_.end()) return nullptr;
    if (!it->second.instance && it->second.creator) it->second.instance = it->second.creator();
    return std::static_pointer_cast<T>(it->second.instance);
  }

 private:
  struct Entry {
    std::shared_ptr<void> instance;
    Creator creator;
  };
  std::map<std::type_index, Entry> entries_;
};

}  // namespace qw

#include "model/core/service_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace qw {
namespace {

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual int Id() const = 0;
};

class Greeter final : public IGreeter {
 public:
  explicit Greeter(int id, int* destroyed = nullptr) : id_(id), destroyed_(destroyed) {}
  ~Greeter() override {
    if (destroyed_) ++*destroyed_;
  }
  int Id() const override { return id_; }

 private:
  int id_;
  int* destroyed_;
};

class IOther {
 public:
  virtual ~IOther() = default;
};

class Other final : public IOther {
 public:
  explicit Other(int* destroyed = nullptr) : destroyed_(destroyed) {}
  ~Other() override {
    if (destroyed_) ++*destroyed_;
  }

 private:
  int* destroyed_;
};

// Makes nothing until told to, counting how often it was asked.
class CountingCreator final : public IServiceCreatorCallback {
 public:
  std::shared_ptr<void> CreateService(IServiceContainer&, ServiceType type) override {
    ++calls;
    last_type = type;
    if (!ready) return nullptr;
    return std::shared_ptr<IGreeter>(std::make_shared<Greeter>(7));
  }
  int calls = 0;
  bool ready = false;
  ServiceType last_type = ServiceTypeOf<void>();
};

struct ServiceManagerTest : ::testing::Test {
  ServiceManagerTest() {
    manager.ServiceListChanged().Add([this](ServiceManager* sender, const EventArgs&) {
      EXPECT_EQ(sender, &manager);
      ++changes;
    });
  }
  ServiceManager manager;
  int changes = 0;
};

TEST_F(ServiceManagerTest, FirstRegistrationWinsAndTheSecondIsNotReferenced) {
  auto first = std::make_shared<Greeter>(1);
  auto second = std::make_shared<Greeter>(2);
  manager.AddService<IGreeter>(first);
  manager.AddService<IGreeter>(second);
  manager.AddService(ServiceTypeOf<IGreeter>(), std::shared_ptr<void>(second), true);
  EXPECT_EQ(manager.GetService<IGreeter>()->Id(), 1);
  EXPECT_EQ(second.use_count(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manager.Count(), 1U);
}

TEST_F(ServiceManagerTest, RemovalRaisesOnlyWhenSomethingWasRegistered) {
  manager.RemoveService<IGreeter>();
  manager.RemoveService(ServiceTypeOf<IOther>(), true);
  EXPECT_EQ(changes, 0);
  manager.AddService<IGreeter>(std::make_shared<Greeter>(1));
  manager.RemoveService<IGreeter>();
  manager.RemoveService<IGreeter>();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(manager.ServiceExists<IGreeter>());
  EXPECT_EQ(manager.GetService<IGreeter>(), nullptr);
  // Once removed, the type can be registered anew.
  manager.AddService<IGreeter>(std::make_shared<Greeter>(3));
  EXPECT_EQ(manager.GetService<IGreeter>()->Id(), 3);
}

TEST_F(ServiceManagerTest, ACreatorThatMakesNothingStaysRegisteredAndIsAskedAgain) {
  auto creator = std::make_shared<CountingCreator>();
  manager.AddService(ServiceTypeOf<IGreeter>(), std::shared_ptr<IServiceCreatorCallback>(creator));
  EXPECT_TRUE(manager.ServiceExists<IGreeter>());
  EXPECT_EQ(manager.GetService<IGreeter>(), nullptr);
  EXPECT_EQ(manager.GetService<IGreeter>(), nullptr);
  EXPECT_EQ(creator->calls, 2);
  EXPECT_EQ(creator->last_type, ServiceTypeOf<IGreeter>());
  creator->ready = true;
  std::shared_ptr<IGreeter> made = manager.GetService<IGreeter>();
  ASSERT_NE(made, nullptr);
  // The service took the creator's place: no more calls, the same object, and no list change.
  EXPECT_EQ(manager.GetService<IGreeter>(), made);
  EXPECT_EQ(creator->calls, 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(creator.use_count(), 1);
}

TEST_F(ServiceManagerTest, AFunctionCreatorRunsOnceAtTheFirstRequest) {
  int runs = 0;
  manager.AddService<IGreeter>(std::function<std::shared_ptr<IGreeter>()>([&runs] {
    ++runs;
    return std::make_shared<Greeter>(5);
  }));
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(manager.GetService<IGreeter>()->Id(), 5);
  EXPECT_EQ(manager.GetService<IGreeter>()->Id(), 5);
  EXPECT_EQ(runs, 1);
}

TEST_F(ServiceManagerTest, ANullServiceRegistersNothing) {
  manager.AddService<IGreeter>(std::shared_ptr<IGreeter>());
  EXPECT_FALSE(manager.ServiceExists<IGreeter>());
  EXPECT_EQ(changes, 0);
}

TEST(ServiceManager, DestructionReleasesEveryServiceOnce) {
  int destroyed = 0;
  {
    ServiceManager manager;
    manager.AddService<IGreeter>(std::make_shared<Greeter>(1, &destroyed));
    manager.AddService<IOther>(std::make_shared<Other>(&destroyed));
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(ServiceManager, KeepsTheInterfaceIdentifiers) {
  EXPECT_EQ(IServiceProvider::kInterfaceId, "{1188A15C-3C34-4C64-8C99-A43CED18F4C7}");
  EXPECT_EQ(IServiceContainer::kInterfaceId, "{4FE3F549-537D-4E39-B76A-CC4784F83BB9}");
  EXPECT_EQ(IServiceCreatorCallback::kInterfaceId, "{0DC56176-9232-4147-A3C2-C25C1C632888}");
}

// A worker looking services up while the interface thread adds and removes others, and lazy
// creators being replaced under concurrent lookups (the thread sanitizer build checks this).
TEST(ServiceManager, LookupsRaceWithChangesSafely) {
  ServiceManager manager;
  manager.AddService<IGreeter>(
      std::function<std::shared_ptr<IGreeter>()>([] { return std::make_shared<Greeter>(9); }));
  std::atomic<bool> stop = false;
  std::vector<std::thread> readers;
  std::atomic<int> seen = 0;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop) {
        if (auto greeter = manager.GetService<IGreeter>()) seen += greeter->Id() == 9 ? 1 : 0;
        (void)manager.GetService<IOther>();
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    manager.AddService<IOther>(std::make_shared<Other>());
    manager.RemoveService<IOther>();
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(seen.load(), 0);
}

}  // namespace
}  // namespace qw

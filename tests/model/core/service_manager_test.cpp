#include "model/core/service_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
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

// One of the services the interface thread adds and removes below, numbered in order.
class NumberedOther final : public IOther {
 public:
  NumberedOther(int number, std::atomic<int>& destroyed) : number_(number), destroyed_(destroyed) {}
  ~NumberedOther() override { ++destroyed_; }
  int Number() const { return number_; }

 private:
  int number_;
  std::atomic<int>& destroyed_;
};

// Workers looking services up while the interface thread adds and removes another, and a lazy
// creator replaced by its service under concurrent lookups (the thread sanitizer build checks
// the locking). Every worker has made its first lookups before the first change, so lookups and
// changes overlap however the threads are scheduled. Every lookup of the lazy service answers the
// one service that stays registered, however many lookups ran its creator at once; a lookup of the
// changing one answers a live service or none; and each removed service is freed once, when the
// last lookup lets go of it.
TEST(ServiceManager, LookupsDuringChangesAnswerTheRegisteredServices) {
  constexpr int kReaders = 3;
  constexpr int kChanges = 2000;
  ServiceManager manager;
  std::atomic<int> created = 0;
  manager.AddService<IGreeter>(std::function<std::shared_ptr<IGreeter>()>([&created] {
    ++created;
    return std::make_shared<Greeter>(9);
  }));
  std::atomic<int> destroyed = 0;
  std::atomic<bool> stop = false;
  std::latch started(kReaders);
  struct Seen {
    std::shared_ptr<IGreeter> first_greeter;
    int other_greeters = 0;
    int missing_greeters = 0;
    int bad_others = 0;
  };
  std::vector<Seen> seen(kReaders);
  std::vector<std::thread> readers;
  for (int i = 0; i < kReaders; ++i) {
    readers.emplace_back([&, &mine = seen[i]] {
      auto look_up = [&] {
        std::shared_ptr<IGreeter> greeter = manager.GetService<IGreeter>();
        if (!greeter)
          ++mine.missing_greeters;
        else if (!mine.first_greeter)
          mine.first_greeter = greeter;
        else if (greeter != mine.first_greeter)
          ++mine.other_greeters;
        auto other = std::static_pointer_cast<NumberedOther>(manager.GetService<IOther>());
        if (other && (other->Number() < 0 || other->Number() >= kChanges)) ++mine.bad_others;
      };
      look_up();
      started.count_down();
      while (!stop) look_up();
    });
  }
  started.wait();
  for (int i = 0; i < kChanges; ++i) {
    manager.AddService<IOther>(std::make_shared<NumberedOther>(i, destroyed));
    manager.RemoveService<IOther>();
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();

  const std::shared_ptr<IGreeter> registered = manager.GetService<IGreeter>();
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered->Id(), 9);
  EXPECT_GE(created.load(), 1);
  for (int i = 0; i < kReaders; ++i) {
    EXPECT_EQ(seen[i].first_greeter, registered) << "reader " << i;
    EXPECT_EQ(seen[i].missing_greeters, 0) << "reader " << i;
    EXPECT_EQ(seen[i].other_greeters, 0) << "reader " << i;
    EXPECT_EQ(seen[i].bad_others, 0) << "reader " << i;
  }
  EXPECT_EQ(destroyed.load(), kChanges);
  EXPECT_FALSE(manager.ServiceExists<IOther>());
}

}  // namespace
}  // namespace qw

/*
 * Tests two process-wide registries: the current spell checker instance with its listeners, and
 * the adapter factories found by a control's class name. Both outlive a test, so each test takes
 * out what it put in, or later tests would see leftovers and pointers to dead locals.
 */
#include "spelling/core/spell_checker_registries.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

// A control without a parent whose class chain, own class first, and window state are set by the
// test.
class PlainControl : public Control {
 public:
  PlainControl(std::vector<std::string> chain, bool window)
      : chain_(std::move(chain)), window_(window) {}
  ~PlainControl() override { NotifyDestroying(); }
  Control* Parent() const override { return nullptr; }
  bool HandleAllocated() const override { return window_; }
  std::vector<std::string> ClassChain() const override { return chain_; }

 private:
  std::vector<std::string> chain_;
  bool window_;
};

class CountingListener final : public ISpellCheckerInstanceListener {
 public:
  int calls = 0;
  void SpellCheckerInstanceChanged(const void*) override { ++calls; }
};

TEST(SpellCheckerInstance, ListenerTwiceIsCalledTwiceAndNeedsTwoUnregisters) {
  CountingListener listener;
  SpellCheckerInstance::RegisterListener(&listener);
  SpellCheckerInstance::RegisterListener(&listener);
  struct Unrelated {
    virtual ~Unrelated() = default;
  } unrelated;
  // The object implements none of the spell checker interfaces, so the typed getters below answer
  // null while the listener is still called, once per registration.
  SpellCheckerInstance::SetInstance(&unrelated);
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(SpellCheckerInstance::SpellChecker(), nullptr);
  EXPECT_EQ(SpellCheckerInstance::SpellChecker2(), nullptr);
  EXPECT_EQ(SpellCheckerInstance::SpellChecker3(), nullptr);
  SpellCheckerInstance::UnregisterListener(&listener);
  // One registration is left, so the count goes from 2 to 3. This also drops the pointer to the
  // local object.
  SpellCheckerInstance::SetInstance(nullptr);
  EXPECT_EQ(listener.calls, 3);
  SpellCheckerInstance::UnregisterListener(&listener);
  SpellCheckerInstance::SetInstance(nullptr);
  EXPECT_EQ(listener.calls, 3);
  EXPECT_EQ(SpellCheckerInstance::ListenerCount(), 0);
  SpellCheckerInstance::CheckFinish();  // nothing registered: nothing happens
}

TEST(SpellCheckerAdapters, NearestRegisteredAncestorAndWindowRequired) {
  int made = 0;
  // Returns an empty adapter; only the number of factory calls matters.
  SpellCheckerAdapters::Register("Edit", [&](Control&) {
    ++made;
    return SpellCheckerAdapterPtr();
  });
  EXPECT_THROW(SpellCheckerAdapters::Register("Edit", [](Control&) { return nullptr; }),
               SpellCheckerException);
  // "Memo" has no factory, so the search goes on to its ancestor "Edit".
  PlainControl memo({"Memo", "Edit", "Widget"}, true);
  PlainControl hidden({"Memo", "Edit", "Widget"}, false);
  PlainControl button({"Button", "Widget"}, true);
  (void)SpellCheckerAdapters::CreateAdapter(&memo);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(SpellCheckerAdapters::IsSupported(&memo));
  EXPECT_FALSE(SpellCheckerAdapters::IsSupported(&hidden));
  EXPECT_FALSE(SpellCheckerAdapters::IsSupported(&button));
  EXPECT_FALSE(SpellCheckerAdapters::IsSupported(nullptr));
  SpellCheckerAdapters::Unregister("Edit");
  // Removing a name that is no longer registered does nothing.
  SpellCheckerAdapters::Unregister("Edit");
  EXPECT_FALSE(SpellCheckerAdapters::IsSupported(&memo));
}

}  // namespace
}  // namespace qw

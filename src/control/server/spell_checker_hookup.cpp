#include "control/server/spell_checker_hookup.h"

#include <utility>

#include "spelling/core/spell_checker_registries.h"

namespace qw {

class SpellCheckerHookup::Listener final : public ISpellCheckerInstanceListener {
 public:
  explicit Listener(std::function<void()> on_change) : on_change_(std::move(on_change)) {}
  void SpellCheckerInstanceChanged(const void* /*sender*/) override { on_change_(); }

 private:
  std::function<void()> on_change_;
};

SpellCheckerHookup::SpellCheckerHookup(std::function<void()> on_change)
    : listener_(std::make_unique<Listener>(std::move(on_change))) {
  SpellCheckerInstance::RegisterListener(listener_.get());
}

SpellCheckerHookup::~SpellCheckerHookup() {
  SpellCheckerInstance::UnregisterListener(listener_.get());
}

bool SpellCheckerHookup::CheckerExists() { return SpellCheckerInstance::SpellChecker() != nullptr; }

int SpellCheckerHookup::ListenerCount() { return SpellCheckerInstance::ListenerCount(); }

}  // namespace qw

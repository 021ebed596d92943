// One idle pass of the ribbon's action list: the update cycle of the window's 206 actions, each
// making, asking and freeing a command, against a control whose commands answer at once. This is
// the framework's own share of an idle turn; the commands' own work comes on top.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/actions/action_catalog.h"
#include "app/actions/action_control.h"
#include "app/actions/rich_edit_control_action.h"
#include "commands/core/command.h"

namespace {

class QuickCommand final : public qw::Command {
 public:
  void ForceExecute(qw::ICommandUIState&) override {}
  std::u16string GetDescription() const override { return u"Description"; }
  std::u16string GetMenuCaption() const override { return u"Caption"; }

 protected:
  void UpdateUIStateCore(qw::ICommandUIState& state) override { state.SetEnabled(true); }
};

class QuickControl final : public qw::IActionControl {
 public:
  bool Focused() const override { return true; }
  bool Enabled() const override { return true; }
  std::unique_ptr<qw::Command> CreateCommand(std::string_view) override {
    return std::make_unique<QuickCommand>();
  }
  std::u16string CommandImageName(std::string_view) const override { return {}; }
  bool CanPrint() const override { return true; }
  qw::DocumentCapability PrintingCapability() const override {
    return qw::DocumentCapability::Default;
  }
  void Print() override {}
  void PrintPreview() override {}
  double ModelUnitsToPoints(int32_t value) const override { return value / 20.0; }
  double PointsToModelUnits(double points) const override { return points * 20.0; }
};

class Targets final : public qw::IActionTargetProvider {
 public:
  explicit Targets(qw::ActionTarget* control) : control_(control) {}
  std::vector<qw::ActionTarget*> ActionTargets() override { return {control_}; }

 private:
  qw::ActionTarget* control_;
};

void BM_IdlePassOfTheWindowsActions(benchmark::State& state) {
  QuickControl control;
  Targets targets(&control);
  qw::ActionList list(targets);
  for (const qw::ActionClass& action_class : qw::ActionClasses()) {
    list.Add(qw::CreateAction(action_class));
  }
  for (std::string_view twice :
       {"RichEditControlInsertPageBreak", "RichEditControlSearchFindNext",
        "RichEditControlShowEditStyleForm", "RichEditControlShowFontForm"}) {
    list.Add(qw::CreateAction(*qw::FindActionClass(twice)));
  }
  for (auto _ : state) list.UpdateActions();
  state.counters["actions"] = static_cast<double>(list.Actions().size());
}
BENCHMARK(BM_IdlePassOfTheWindowsActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

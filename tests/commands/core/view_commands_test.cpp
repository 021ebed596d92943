// The view commands over a control with a real, laid-out view: zoom, rulers, Show/Hide ¶, the view
// switch, the page colour and the choice the indent buttons make.
#include "commands/core/view_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/document_capabilities_options.h"
#include "model/core/rich_edit_options.h"
#include "model/core/ruler_options.h"
#include "model/document/document_selections.h"
#include "model/document/property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

// StateOf fills this by position, so enabled, visible, checked is also the order to read in the
// expectations: Shown{true, true, false} is a command that can be run and seen but is not ticked.
// The defaulted comparison lets one EXPECT_EQ check all three flags together.
struct Shown {
  bool enabled;
  bool visible;
  bool checked;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Builds a new command and a new default state on every call, so nothing an earlier query left
// behind can reach the result. The flags are read after UpdateUIState has had its turn, not from
// the state as it was created.
template <class CommandType>
Shown StateOf(IRichEditControl& control) {
  CommandType command(control);
  std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  return {state->Enabled(), state->Visible(), state->Checked()};
}

// GoogleTest constructs the fixture anew for each test, so options, read-only mode and selection
// changed in one test do not reach the next. In the text "first" has its mark at 5, "second" runs
// from 6 with its mark at 12, and "third" starts at 13; the positions used below count on that.
class ViewCommandsTest : public ::testing::Test {
 protected:
  RichEditBehaviorOptions& Behavior() { return *fixture_.Control().Options().Behavior(); }
  // Writes the live selection directly, without going through a command. Equal values make a
  // caret.
  void SelectRange(int32_t start, int32_t end) {
    Selection& selection = *fixture_.Model().Selections().Full();
    selection.SetStart(start);
    selection.SetEnd(end);
  }

  ViewFixture fixture_{u"first\rsecond\rthird"};
};

TEST_F(ViewCommandsTest, ZoomStepsAreLimitedByTheOptionsAsTheyAreSet) {
  // An empty delta leaves the command on its own step, which the first row fixes at 0.1: 1.0
  // becomes 1.1. With a lowered maximum the sum is cut back: 2.95 + 0.5 = 3.45 ends at 3.0.
  struct Case {
    const char* name;
    float from;
    std::optional<float> delta;
    float max_zoom;
    float expected;
  };
  const Case in_cases[] = {
      {"default step", 1.0F, std::nullopt, 5.0F, 1.1F},
      {"lowered maximum", 2.95F, 0.5F, 3.0F, 3.0F},
      // With the default maximum the command itself does not limit the factor.
      {"default maximum", 4.8F, 0.5F, 5.0F, 5.3F},
  };
  for (const Case& c : in_cases) {
    // The maximum has to be in the options before the command runs, and the factor is set again
    // for each row because the row before has moved it.
    Behavior().SetMaxZoomFactor(c.max_zoom);
    fixture_.View().SetZoomFactor(c.from);
    ZoomInCommand command(fixture_.Control());
    if (c.delta) command.SetDelta(*c.delta);
    command.Execute();
    // The steps are float sums such as 1.0F + 0.1F, so the comparison allows for rounding in the
    // last places.
    EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), c.expected) << c.name;
  }
  // The loop below does not apply max_zoom from its rows, so the maximum is set once here for both
  // of them.
  Behavior().SetMaxZoomFactor(5.0F);
  // Going down the limit is the minimum: 0.15 less the default 0.1 would be 0.05 and ends at 0.1,
  // while 2.0 less 0.5 is clear of it.
  const Case out_cases[] = {
      {"never below the minimum", 0.15F, std::nullopt, 5.0F, 0.1F},
      {"a step down", 2.0F, 0.5F, 5.0F, 1.5F},
  };
  for (const Case& c : out_cases) {
    fixture_.View().SetZoomFactor(c.from);
    ZoomOutCommand command(fixture_.Control());
    if (c.delta) command.SetDelta(*c.delta);
    command.Execute();
    EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), c.expected) << c.name;
  }
}

TEST_F(ViewCommandsTest, ZoomAndZoomPercentTakeTheValueTheirStateCarries) {
  fixture_.View().SetZoomFactor(1.25F);
  {
    // The percent command converts both ways: the factor 1.25 is shown in its state as 125, and
    // 150 written back into that state becomes the factor 1.5.
    ZoomPercentCommand command(fixture_.Control());
    std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    auto* value = AsValueBasedState<float>(*state);
    // The value is dereferenced below, so a state that carries no float has to end the test here.
    ASSERT_NE(value, nullptr);
    EXPECT_FLOAT_EQ(value->Value(), 125.0F);
    value->SetValue(150.0F);
    command.ForceExecute(*state);
    EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), 1.5F);
  }
  {
    ZoomCommand command(fixture_.Control());
    // This state is built by hand and not updated first, so the 2.0 in it can come from nowhere
    // but the caller. It is a plain factor, not a percentage.
    ValueBasedCommandUIState<float> state(2.0F);
    command.ForceExecute(state);
    EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), 2.0F);
    // Through Execute the state shows the current factor, which is then set again.
    command.Execute();
    EXPECT_FLOAT_EQ(fixture_.View().ZoomFactor(), 2.0F);
  }
  EXPECT_EQ(ZoomCommand(fixture_.Control()).GetMenuCaption(), u"Zoom");
  EXPECT_EQ(ZoomPercentCommand(fixture_.Control()).GetDescription(), u"Zoom");
}

// Read-only stays on through all three checks. Disabled greys the command but leaves it visible,
// while Hidden clears both flags; a different zoom command is asked each time, so all three are
// seen to follow the one capability.
TEST_F(ViewCommandsTest, ZoomingStaysOpenOnAReadOnlyControlAndFollowsItsCapability) {
  fixture_.Control().SetReadOnly(true);
  EXPECT_EQ(StateOf<ZoomInCommand>(fixture_.Control()), (Shown{true, true, false}));
  Behavior().SetZooming(DocumentCapability::Disabled);
  EXPECT_EQ(StateOf<ZoomOutCommand>(fixture_.Control()), (Shown{false, true, false}));
  Behavior().SetZooming(DocumentCapability::Hidden);
  EXPECT_EQ(StateOf<ZoomCommand>(fixture_.Control()), (Shown{false, false, false}));
}

TEST_F(ViewCommandsTest, RulersToggleBetweenHiddenAndAutoOnlyWhereTheViewShowsThem) {
  auto& control = fixture_.Control();
  // The reference is used again after SetViewType further down. That call replaces the view but
  // keeps the control, so the options object asked for here is still the one in use.
  HorizontalRulerOptions& horizontal = control.Options().HorizontalRuler();
  EXPECT_EQ(StateOf<ToggleShowHorizontalRulerCommand>(control), (Shown{true, true, true}));
  ToggleShowHorizontalRulerCommand(control).Execute();
  EXPECT_EQ(horizontal.Visibility(), RichEditRulerVisibility::Hidden);
  // Hiding the ruler unticks the command but leaves it enabled; otherwise the second toggle could
  // not bring the ruler back.
  EXPECT_EQ(StateOf<ToggleShowHorizontalRulerCommand>(control), (Shown{true, true, false}));
  ToggleShowHorizontalRulerCommand(control).Execute();
  EXPECT_EQ(horizontal.Visibility(), RichEditRulerVisibility::Auto);

  // Enabled follows whether the view shows that ruler by default, whatever the visibility option
  // says. Checked follows the option first and falls back on the view for Auto: Auto in the draft
  // view ticks the horizontal ruler and not the vertical one, while Hidden in print layout unticks
  // both and leaves both enabled.
  struct Case {
    RichEditViewType view;
    RichEditRulerVisibility visibility;
    Shown horizontal;
    Shown vertical;
  };
  const Case cases[] = {
      {RichEditViewType::Draft,
       RichEditRulerVisibility::Auto,
       {true, true, true},
       {false, true, false}},
      {RichEditViewType::Simple,
       RichEditRulerVisibility::Auto,
       {false, true, false},
       {false, true, false}},
      // A ruler set to Visible counts as shown whatever the view.
      {RichEditViewType::Simple,
       RichEditRulerVisibility::Visible,
       {false, true, true},
       {false, true, true}},
      {RichEditViewType::PrintLayout,
       RichEditRulerVisibility::Hidden,
       {true, true, false},
       {true, true, false}},
  };
  for (const Case& c : cases) {
    // Drops the old view and lays out a new one of the row's type. Both rulers then get the same
    // visibility, so any difference between the two expectations comes from the view.
    fixture_.SetViewType(c.view);
    horizontal.SetVisibility(c.visibility);
    control.Options().VerticalRuler().SetVisibility(c.visibility);
    EXPECT_EQ(StateOf<ToggleShowHorizontalRulerCommand>(control), c.horizontal)
        << static_cast<int>(c.view);
    EXPECT_EQ(StateOf<ToggleShowVerticalRulerCommand>(control), c.vertical)
        << static_cast<int>(c.view);
  }
}

// The cast is unchecked, so this modifier may be applied just to ranges whose runs derive from
// TextRunBase. The test keeps to three letters inside one word.
struct HideModifier : RunPropertyModifierBase {
  void ModifyTextRun(RunBase& run, int32_t) override {
    static_cast<TextRunBase&>(run).CharacterProperties().SetHidden(true);
  }
};

TEST_F(ViewCommandsTest, ShowHideMovesASelectionOutOfTextThatBecomesHidden) {
  auto& control = fixture_.Control();
  PieceTable& story = fixture_.Story();
  HideModifier hide;
  // Start 1 and length 3 hide positions 1, 2 and 3, which makes 4 the first visible position after
  // them.
  story.Formatting().ApplyCharacterFormatting(1, 3, hide);  // "irs" of "first"
  control.Options().SetShowHiddenText(true);
  EXPECT_EQ(StateOf<ToggleShowWhitespaceCommand>(control), (Shown{true, true, true}));
  // The selection starts inside the hidden letters and ends in "second", so just its start has to
  // move when they disappear: 2 goes to 4 and 8 stays.
  SelectRange(2, 8);

  ToggleShowWhitespaceCommand(control).Execute();
  EXPECT_FALSE(control.Options().ShowHiddenText());
  const Selection& selection = *fixture_.Model().Selections().Full();
  EXPECT_EQ(selection.Start(), 4);
  EXPECT_EQ(selection.End(), 8);
  EXPECT_EQ(StateOf<ToggleShowWhitespaceCommand>(control), (Shown{true, true, false}));

  // Open on a read-only control too; showing hidden text moves nothing.
  control.SetReadOnly(true);
  EXPECT_EQ(StateOf<ToggleShowWhitespaceCommand>(control), (Shown{true, true, false}));
  // Turning hidden text back on does not restore the old start of 2; the selection keeps the place
  // it was moved to.
  ToggleShowWhitespaceCommand(control).Execute();
  EXPECT_TRUE(control.Options().ShowHiddenText());
  EXPECT_EQ(selection.Start(), 4);
  EXPECT_EQ(ToggleShowWhitespaceCommand(control).GetMenuCaption(), u"Show/Hide ¶");
}

TEST_F(ViewCommandsTest, EachViewCommandIsCheckedExactlyWhileItsViewIsActive) {
  auto& control = fixture_.Control();
  for (RichEditViewType active :
       {RichEditViewType::Simple, RichEditViewType::Draft, RichEditViewType::PrintLayout}) {
    // Sets the type on the control directly; the fixture's SetViewType would also rebuild and lay
    // out the view, which the checked flags do not need.
    control.SetActiveViewType(active);
    EXPECT_EQ(StateOf<SwitchToSimpleViewCommand>(control).checked,
              active == RichEditViewType::Simple);
    EXPECT_EQ(StateOf<SwitchToDraftViewCommand>(control).checked,
              active == RichEditViewType::Draft);
    EXPECT_EQ(StateOf<SwitchToPrintLayoutViewCommand>(control).checked,
              active == RichEditViewType::PrintLayout);
  }
  // The loop ends on print layout, so this switch and the one after it both change the active type
  // and neither could pass by doing nothing.
  SwitchToDraftViewCommand(control).Execute();
  EXPECT_EQ(control.ActiveViewType(), RichEditViewType::Draft);
  SwitchToPrintLayoutViewCommand(control).Execute();
  EXPECT_EQ(control.ActiveViewType(), RichEditViewType::PrintLayout);
}

TEST_F(ViewCommandsTest, PageColorIsSetOnlyFromAStateThatCarriesOne) {
  auto& control = fixture_.Control();
  DocumentSettings& settings = fixture_.Model().DocumentSettings();
  settings.SetPageBackColor(0xFF00FF00);
  // The display flag has to start off, or finding it on later would prove nothing about the
  // command.
  ASSERT_FALSE(settings.DisplayBackgroundShape());

  ChangePageColorCommand command(control);
  // This state has no colour to offer, so the command must leave the settings alone, even though
  // it is forced to run.
  DefaultCommandUIState plain;
  command.ForceExecute(plain);
  EXPECT_FALSE(settings.DisplayBackgroundShape());

  // Its own default state shows the current colour, so the colour stays and the display turns on.
  command.Execute();
  EXPECT_EQ(settings.PageBackColor(), 0xFF00FF00U);
  EXPECT_TRUE(settings.DisplayBackgroundShape());

  ValueBasedCommandUIState<AlphaColor> red(0xFFFF0000);
  command.ForceExecute(red);
  EXPECT_EQ(settings.PageBackColor(), 0xFFFF0000U);
  // Asks just that something can be undone, not which of the changes above recorded it.
  EXPECT_TRUE(fixture_.Model().History().CanUndo());

  control.SetReadOnly(true);
  EXPECT_EQ(StateOf<ChangePageColorCommand>(control), (Shown{false, true, false}));
}

// A change the indent buttons run: it records that it ran, and is open or not as it is told.
class RecordingChange final : public RichEditMenuItemSimpleCommand {
 public:
  // The log is kept by reference and must outlive the command. The name is what the test later
  // finds in it, so it must match the text in the expected rows.
  RecordingChange(IRichEditControl& control, std::vector<std::string>& log, std::string name,
                  bool enabled)
      : RichEditMenuItemSimpleCommand(control),
        log_(log),
        name_(std::move(name)),
        enabled_(enabled) {}
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void ExecuteCore() override { log_.push_back(name_); }
  // Sets the enabled flag alone, which is the answer an indent button gets when it asks whether
  // its change may run.
  void UpdateUIStateCore(ICommandUIState& state) override { state.SetEnabled(enabled_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  bool enabled_;
};

// Wraps either indent command and replaces just the three factories for the change to run. The
// choice among them stays with Base, so the name in the log shows which branch Base took, and no
// paragraph or list is really altered.
template <class Base>
class RecordingIndent final : public Base {
 public:
  RecordingIndent(IRichEditControl& control, std::vector<std::string>& log, bool enabled)
      : Base(control), log_(log), enabled_(enabled) {}

 protected:
  std::unique_ptr<Command> Make(const char* name) {
    // Base is a template parameter, so its members are found only through this->.
    return std::make_unique<RecordingChange>(this->RichEditControl(), log_, name, enabled_);
  }
  std::unique_ptr<Command> CreateNumerationParagraphIndentCommand() override {
    return Make("list indent");
  }
  std::unique_ptr<Command> CreateNumerationLevelCommand() override { return Make("list level"); }
  std::unique_ptr<Command> CreateParagraphLeftIndentCommand() override {
    return Make("left indent");
  }

 private:
  std::vector<std::string>& log_;
  bool enabled_;
};

TEST_F(ViewCommandsTest, TheIndentButtonsChangeTheListOrTheParagraphsAsTheSelectionLies) {
  // "first" and "second" are the list's two paragraphs, "third" is outside lists.
  DocumentModel& model = fixture_.Model();
  // The abstract list goes in before the numbering list, which is built with index 0 to refer to
  // it.
  model.Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model.Numbering()));
  model.Numbering().AddNumberingListUsingHistory(
      std::make_unique<NumberingList>(model.Numbering(), 0));
  fixture_.Story().Numbering().AddParagraphToList(0, 0, 0);
  fixture_.Story().Numbering().AddParagraphToList(1, 0, 0);

  // The change is the name that RecordingIndent logs, so a row states which factory must be called
  // for that selection.
  struct Case {
    int32_t start;
    int32_t end;
    const char* change;
  };
  // With the marks at 5 and 12, positions 3 and 8 lie in the two list paragraphs and 14 in
  // "third". The end of a selection is exclusive: 8 to 13 stops at the start of "third" and counts
  // as inside the list, while 8 to 15 takes in some of its letters and does not.
  const Case cases[] = {
      {0, 0, "list indent"},  // a caret in the list's first paragraph moves the whole list
      {3, 3, "list indent"},   {8, 8, "list level"},    // in its second paragraph the level changes
      {14, 14, "left indent"},                          // outside lists the paragraph's indent
      {2, 9, "list indent"},   {8, 15, "left indent"},  // a selection reaching out of the list
      {8, 13, "list level"},  // one that ends right after the list's last mark stays in it
  };
  for (const Case& c : cases) {
    SelectRange(c.start, c.end);
    std::vector<std::string> log;
    // Both buttons write to the same log, so each row expects its change twice: the direction must
    // not affect which kind of change is chosen.
    RecordingIndent<IncrementIndentCommand>(fixture_.Control(), log, true).Execute();
    RecordingIndent<DecrementIndentCommand>(fixture_.Control(), log, true).Execute();
    EXPECT_EQ(log, (std::vector<std::string>{c.change, c.change})) << c.start << "-" << c.end;
  }

  // Increment asks its change's state; decrement runs the change unasked.
  SelectRange(14, 14);
  std::vector<std::string> log;
  RecordingIndent<IncrementIndentCommand>(fixture_.Control(), log, false).Execute();
  EXPECT_TRUE(log.empty());
  RecordingIndent<DecrementIndentCommand>(fixture_.Control(), log, false).Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"left indent"}));

  // Position 14 is one letter into "third" and 13 is its start, so the same command object answers
  // differently once the selection moves: it reads the selection at the time of the call. The
  // answer concerns rows, so it needs the laid-out view of the fixture.
  IncrementIndentCommand plain(fixture_.Control());
  EXPECT_FALSE(plain.SelectionBeginFirstRowStartPos());
  SelectRange(13, 13);
  EXPECT_TRUE(plain.SelectionBeginFirstRowStartPos());
  EXPECT_EQ(plain.GetMenuCaption(), u"Increase Indent");
  fixture_.Control().SetReadOnly(true);
  EXPECT_EQ(StateOf<DecrementIndentCommand>(fixture_.Control()), (Shown{false, true, false}));
}

}  // namespace
}  // namespace qw

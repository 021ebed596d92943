/*
 * Checks how actions created from the catalog bind to a control, show the state of its commands
 * and send clicks, shortcuts and values back to it. A test puts an action into the list, sets
 * per-command state on a recording control, runs UpdateActions as the idle turn, then compares the
 * action's properties with the calls in the control's log. State changed after an idle turn stays
 * unseen by the action's cached properties until the next one, and several tests depend on that
 * gap. The last two tests walk the whole catalog and pin its naming rule, kinds and counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/actions/action_catalog.h"
#include "app/actions/recording_control.h"
#include "app/actions/rich_edit_control_action.h"

namespace qw {
namespace {

using testing::OtherTarget;
using testing::RecordingActionControl;
using testing::Targets;

// Member order matters: list_ is built from targets_ and declared last, so it is destroyed first,
// while the targets are still alive. Tests reassign targets_.targets after construction and expect
// the list to follow.
class ActionsTest : public ::testing::Test {
 protected:
  // The unrelated target comes first, so binding has to pass over it to reach control_.
  ActionsTest() { targets_.targets = {&other_, &control_}; }

  // The name must be in the catalog, as the pointer is dereferenced right after the check. EXPECT
  // is used because the ASSERT macros return void and don't compile in a function that returns a
  // reference. Tests keep the returned reference across further Add calls, so actions must not
  // move when the list grows.
  BasicAction& Add(std::string_view class_name) {
    const ActionClass* action_class = FindActionClass(class_name);
    EXPECT_NE(action_class, nullptr) << class_name;
    return list_.Add(CreateAction(*action_class));
  }

  OtherTarget other_;
  RecordingActionControl control_;
  Targets targets_;
  ActionList list_{targets_};
};

// Keeps every pushed value in order, so a test can check both the latest value and how many pushes
// took place.
class RecordingValueClient final : public IActionValueClient {
 public:
  void SetActionValue(const ActionValue& value) override { values.push_back(value); }
  std::vector<ActionValue> values;
};

TEST_F(ActionsTest, AnActionNeverOfferedAControlStaysDisabledAndAClickDoesNothing) {
  // control_ is left out of the targets but still exists, so its empty log at the end shows that
  // nothing reached it.
  targets_.targets = {&other_};
  BasicAction& bold = Add("RichEditControlToggleFontBold");
  list_.UpdateActions();
  EXPECT_FALSE(bold.Enabled());
  EXPECT_FALSE(bold.Checked());
  // Unbound, it shows the texts of its command class.
  EXPECT_EQ(bold.Caption(), u"&Bold");
  EXPECT_FALSE(bold.Hint().empty());
  EXPECT_FALSE(bold.Execute());
  EXPECT_FALSE(bold.Checked());
  EXPECT_TRUE(control_.log.empty());
}

TEST_F(ActionsTest, TheFirstIdlePassBindsTheControlAndShowsTheCommandsState) {
  BasicAction& bold = Add("RichEditControlToggleFontBold");
  // States are keyed by command class name, not action class name, and must be set before the idle
  // turn that reads them.
  control_.states["ToggleFontBoldCommand"].checked = true;
  EXPECT_EQ(bold.Control(), nullptr);
  list_.UpdateActions();
  EXPECT_EQ(bold.Control(), &control_);
  EXPECT_TRUE(bold.Enabled());
  EXPECT_TRUE(bold.Checked());
  const auto& action = static_cast<RichEditControlAction&>(bold);
  EXPECT_EQ(action.DefaultImageNameInIconLibrary(), u"Images\\ToggleFontBoldCommand.png");
  for (const auto& entry : control_.Calls("update"))
    EXPECT_EQ(entry.source, CommandSourceType::Menu);

  // A disabled control disables its actions whatever the command says.
  control_.enabled = false;
  list_.UpdateActions();
  EXPECT_FALSE(bold.Enabled());
}

TEST_F(ActionsTest, ADisabledCommandIsNotRunByAClickButAValueActionForcesItsValue) {
  BasicAction& undo = Add("RichEditControlUndo");
  auto& size = static_cast<RichEditControlSingleValueAction&>(Add("RichEditControlChangeFontSize"));
  list_.UpdateActions();
  ASSERT_TRUE(undo.Enabled());
  ASSERT_TRUE(size.Enabled());
  // The commands turn disabled after the items were drawn enabled.
  control_.states["UndoCommand"].enabled = false;
  // Assigning a whole state also resets the fields not named here to their defaults. The 11
  // differs from the 14 set below, so the call counts as a change.
  control_.states["ChangeFontSizeCommand"] = {.enabled = false, .value = 11.0F};
  // No idle turn has run since the state changed, so the action still looks enabled. The click has
  // to ask the command again to be refused, while the value setter goes through "force"
  // regardless.
  EXPECT_FALSE(undo.Execute());
  size.SetValue(14.0F);
  const auto forced = control_.Calls("force");
  ASSERT_EQ(forced.size(), 1U);
  EXPECT_EQ(forced[0].command_class, "ChangeFontSizeCommand");
  EXPECT_EQ(std::get<float>(forced[0].value), 14.0F);
  EXPECT_EQ(forced[0].source, CommandSourceType::Menu);
}

TEST_F(ActionsTest, TheSameValueTwiceExecutesOnce) {
  auto& name = static_cast<RichEditControlStringValueAction&>(Add("RichEditControlChangeFontName"));
  // A different starting value makes the first Carlito a real change. No idle turn runs between
  // the two calls, so the second is compared with what the first left in the action.
  control_.states["ChangeFontNameCommand"].value = std::u16string(u"Arial");
  list_.UpdateActions();
  name.SetValueFromVariant(std::u16string(u"Carlito"));
  name.SetValueFromVariant(std::u16string(u"Carlito"));
  EXPECT_EQ(control_.Calls("force").size(), 1U);
}

TEST_F(ActionsTest, FontSizeNullBecomesMinusOneAndSizesBelowOneShowEmpty) {
  auto& size = static_cast<RichEditControlSingleValueAction&>(Add("RichEditControlChangeFontSize"));
  RecordingValueClient combo;
  size.AddValueClient(&combo);
  control_.states["ChangeFontSizeCommand"].value = 12.0F;
  list_.UpdateActions();
  // One push in total: registering the client before the first idle turn sends nothing by itself.
  ASSERT_EQ(combo.values.size(), 1U);
  // The command holds a float, but clients receive a double.
  EXPECT_EQ(std::get<double>(combo.values[0]), 12.0);

  size.SetValueFromVariant(std::monostate{});
  ASSERT_EQ(control_.Calls("force").size(), 1U);
  // An empty choice is passed on as -1, the same number that the loop below expects to be shown as
  // empty.
  EXPECT_EQ(std::get<float>(control_.Calls("force")[0].value), -1.0F);

  for (float shown : {0.0F, -1.0F}) {
    control_.states["ChangeFontSizeCommand"].value = shown;
    list_.UpdateActions();
    // Checking the last value instead of the count leaves open whether going from 0 to -1, both
    // shown as empty, causes another push.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(combo.values.back())) << shown;
  }
  // A value only reaches the items when it changed.
  const size_t shown_before = combo.values.size();
  list_.UpdateActions();
  EXPECT_EQ(combo.values.size(), shown_before);
}

TEST_F(ActionsTest, ValuesSetWithoutAControlDoNothing) {
  targets_.targets = {&other_};
  auto& size = static_cast<RichEditControlSingleValueAction&>(Add("RichEditControlChangeFontSize"));
  // Enabling by hand rules out the disabled state as the reason, so the missing control is what
  // stops the value.
  size.SetEnabled(true);
  size.SetValue(20.0F);
  EXPECT_TRUE(control_.log.empty());
}

TEST(ActionColorsTest, RibbonColoursAndAlphaColoursMapBothWays) {
  struct ToRibbon {
    AlphaColor alpha;
    uint32_t ribbon;
  };
  // Alpha 0 gives the default colour whatever the other bytes are, so 0x00FFFFFF and 0x00010203
  // both map to it. Otherwise alpha is dropped and the red and blue bytes swap: 0xFF112233 becomes
  // 0x00332211, and the half-transparent 0x80FF0000 becomes 0x000000FF.
  for (const ToRibbon& c :
       {ToRibbon{0x00000000, kRibbonDefaultColor}, ToRibbon{0x00FFFFFF, kRibbonDefaultColor},
        ToRibbon{0x00010203, kRibbonDefaultColor}, ToRibbon{0xFF112233, 0x00332211},
        ToRibbon{0x80FF0000, 0x000000FF}}) {
    EXPECT_EQ(AlphaColorToRibbonColor(c.alpha), c.ribbon) << std::hex << c.alpha;
  }
  struct FromRibbon {
    uint32_t ribbon;
    AlphaColor alpha;
  };
  // Default and no colour both become 0, so a round trip turns no colour into default. Other
  // colours come back with alpha 0xFF, which keeps ribbon black (0) as 0xFF000000, distinct from
  // the empty 0.
  for (const FromRibbon& c : {FromRibbon{kRibbonDefaultColor, 0}, FromRibbon{kRibbonNoColor, 0},
                              FromRibbon{0x00332211, 0xFF112233}, FromRibbon{0, 0xFF000000}}) {
    EXPECT_EQ(RibbonColorToAlphaColor(c.ribbon), c.alpha) << std::hex << c.ribbon;
  }
}

TEST_F(ActionsTest, AColourPickersAutomaticChoiceReachesTheCommandAsTheEmptyColour) {
  auto& color =
      static_cast<RichEditControlAlphaColorValueAction&>(Add("RichEditControlChangeFontColor"));
  RecordingValueClient picker;
  color.AddValueClient(&picker);
  control_.states["ChangeFontColorCommand"].value = uint32_t{0xFF00FF00};
  list_.UpdateActions();
  // Clients get ribbon colours as signed integers, while the command side uses unsigned alpha
  // colours. Green reads the same after the byte swap, so here just the alpha goes.
  EXPECT_EQ(std::get<int32_t>(picker.values.back()), 0x0000FF00);
  color.SetValueFromVariant(static_cast<int32_t>(kRibbonDefaultColor));
  EXPECT_EQ(std::get<uint32_t>(control_.Calls("force").back().value), 0U);
  control_.states["ChangeFontColorCommand"].value = kModelDefaultAlphaColor;
  list_.UpdateActions();
  EXPECT_EQ(std::get<int32_t>(picker.values.back()), static_cast<int32_t>(kRibbonDefaultColor));
}

TEST_F(ActionsTest, ADesignTimeCaptionIsKeptOthersFollowTheCommandAtEachIdleTurn) {
  BasicAction& kept = Add("RichEditControlUndo");
  // Set before the first idle turn, so the action must remember that its caption was assigned and
  // skip it on both turns below.
  kept.SetCaption(u"Zpět");
  BasicAction& following = Add("RichEditControlRedo");
  list_.UpdateActions();
  EXPECT_EQ(kept.Caption(), u"Zpět");
  EXPECT_EQ(following.Caption(), u"Caption");
  EXPECT_EQ(following.Hint(), u"Hint of Caption");
  control_.caption = u"Wiederholen";
  list_.UpdateActions();
  EXPECT_EQ(kept.Caption(), u"Zpět");
  EXPECT_EQ(following.Caption(), u"Wiederholen");
}

TEST_F(ActionsTest, TheObsoletePictureIndexIsReadAndNeverWritten) {
  // One action backed by a command and one printing action, so both families are held to the same
  // rule.
  for (std::string_view name : {"RichEditControlUndo", "RichEditControlShowPrintForm"}) {
    BasicAction& action = Add(name);
    // True means the name was recognised and its value consumed, so old stored forms still load;
    // an unknown name gives false. StoredProperties stays empty even after the read.
    EXPECT_TRUE(action.ReadStoredProperty("LargeImageIndex", 7)) << name;
    EXPECT_FALSE(action.ReadStoredProperty("SomethingElse", 7)) << name;
    EXPECT_TRUE(action.StoredProperties().empty()) << name;
  }
}

TEST_F(ActionsTest, PrintingActionsFollowThePrintingCapabilityAndTheControl) {
  auto& print =
      static_cast<CustomRichEditControlPrintingAction&>(Add("RichEditControlShowPrintForm"));
  auto& preview =
      static_cast<CustomRichEditControlPrintingAction&>(Add("RichEditControlShowPrintPreviewForm"));
  list_.UpdateActions();
  EXPECT_EQ(print.Caption(), u"&Print");
  EXPECT_EQ(print.Hint(),
            u"Select a printer, number of copies, and other printing options before printing.");
  EXPECT_EQ(print.DefaultImageNameInIconLibrary(), u"Print\\PrintDialog.png");
  EXPECT_EQ(preview.Caption(), u"Print Pre&view");
  EXPECT_EQ(preview.Hint(), u"Preview pages before printing.");
  EXPECT_EQ(preview.DefaultImageNameInIconLibrary(), u"Print\\Preview.png");

  struct Case {
    DocumentCapability printing;
    bool control_enabled;
    bool enabled;
    bool visible;
  };
  // Disabled greys the item but keeps it visible, while Hidden also removes it. The last row shows
  // that a disabled control greys the item without hiding it, even though the capability allows
  // printing.
  for (const Case& c : {Case{DocumentCapability::Default, true, true, true},
                        Case{DocumentCapability::Enabled, true, true, true},
                        Case{DocumentCapability::Disabled, true, false, true},
                        Case{DocumentCapability::Hidden, true, false, false},
                        Case{DocumentCapability::Default, false, false, true}}) {
    control_.printing = c.printing;
    control_.enabled = c.control_enabled;
    list_.UpdateActions();
    EXPECT_EQ(print.Enabled(), c.enabled) << static_cast<int>(c.printing);
    EXPECT_EQ(print.Visible(), c.visible) << static_cast<int>(c.printing);
    EXPECT_EQ(preview.Enabled(), c.enabled) << static_cast<int>(c.printing);
  }
  // The last row left the control disabled. No idle turn follows this reset, so Enabled() still
  // holds false and Execute must judge the current state for itself to succeed.
  control_.printing = DocumentCapability::Default;
  control_.enabled = true;
  EXPECT_TRUE(print.Execute());
  EXPECT_TRUE(preview.Execute());
  // The log was never cleared, so a size of 2 also proves that the idle turns above logged nothing
  // for printing actions. ASSERT protects the indexing below.
  ASSERT_EQ(control_.log.size(), 2U);
  EXPECT_EQ(control_.log[0].call, "print");
  EXPECT_EQ(control_.log[1].call, "preview");
}

TEST_F(ActionsTest, AnAutoCheckActionClickedWhileDisabledIsNeitherToggledNorRun) {
  BasicAction& bold = Add("RichEditControlToggleFontBold");
  list_.UpdateActions();
  control_.states["ToggleFontBoldCommand"].enabled = false;
  EXPECT_FALSE(bold.Execute());
  EXPECT_FALSE(bold.Checked());
  EXPECT_TRUE(control_.Calls("force").empty());

  // Enabled, the click toggles before the command runs; the next idle turn shows the command's.
  control_.states["ToggleFontBoldCommand"].enabled = true;
  EXPECT_TRUE(bold.Execute());
  EXPECT_TRUE(bold.Checked());
  EXPECT_EQ(control_.Calls("force").size(), 1U);
  // The command's checked state was never set to true, so this turn overwrites the toggle made by
  // the click.
  list_.UpdateActions();
  EXPECT_FALSE(bold.Checked());
}

TEST_F(ActionsTest, OutlineWidthInPointsIsTruncatedModelUnits) {
  auto& width = static_cast<RichEditControlChangeFloatingObjectOutlineWidth&>(
      Add("RichEditControlChangeFloatingObjectOutlineWidth"));
  // Reading the width before a control is bound must give 0.
  EXPECT_EQ(width.ValueAsPoints(), 0.0);
  list_.UpdateActions();
  // A point is 20 units here: 1.5 gives 30, while 0.04 gives 0.8, which is cut to 0 and not
  // rounded to 1.
  for (auto [points, units] : {std::pair{1.5, 30}, std::pair{0.04, 0}}) {
    width.SetValueAsPoints(points);
    EXPECT_EQ(width.Value(), units) << points;
  }
  // The points are computed back from the stored units, so the 0.04 set last reads as 0.
  EXPECT_DOUBLE_EQ(width.ValueAsPoints(), 0.0);
}

TEST_F(ActionsTest, AShortcutReachesOnlyAFocusedControl) {
  auto& undo = static_cast<RichEditControlAction&>(Add("RichEditControlUndo"));
  list_.UpdateActions();
  control_.focused = false;
  EXPECT_FALSE(undo.ExecuteShortCut());
  control_.focused = true;
  EXPECT_TRUE(undo.ExecuteShortCut());
  EXPECT_EQ(control_.Calls("force").size(), 1U);
}

// Every class creates its command class: the name without the control prefix plus "Command",
// except these.
const std::map<std::string, std::string, std::less<>>& Departures() {
  // std::less<> lets find take a string_view without building a std::string for each lookup.
  static const std::map<std::string, std::string, std::less<>> kDepartures = {
      {"RichEditControlNewDocument", "CreateEmptyDocumentCommand"},
      {"RichEditControlSearchFind", "FindCommand"},
      {"RichEditControlSearchFindNext", "FindAndSelectForwardCommand"},
      {"RichEditControlSearchReplace", "ReplaceCommand"},
      {"RichEditControlTextHighlight", "ChangeFontBackColorCommand"},
      {"RichEditControlTextUpperCase", "MakeTextUpperCaseCommand"},
      {"RichEditControlTextLowerCase", "MakeTextLowerCaseCommand"},
      {"RichEditControlShowNumberingForm", "ShowNumberingListFormCommand"},
      {"RichEditControlShowInsertTableForm", "InsertTableCommand"},
      {"RichEditControlShowTableOfContentsForm", "ShowTOCFormCommand"},
      {"RichEditControlAddParagraphsToTableOfContentsPlaceholder",
       "AddParagraphsToTableOfContentsCommand"},
      {"RichEditControlTableOfContentsSetParagraphBodyTextLevel",
       "SetParagraphBodyTextLevelCommand"},
      {"RichEditControlShowRangeEditingPermissions", "ShowRangeEditingPermissionsFormCommand"},
      {"RichEditControlPaperSizeGallery", "ProcessPaperSizeGalleryCommand"},
      {"RichEditControlPageMarginsGallery", "ProcessPageMarginsGalleryCommand"},
  };
  return kDepartures;
}

// Tries the table first, then the heading rule, then the plain rule, by which RichEditControlUndo
// gives UndoCommand. The name must start with the control prefix, since the last step cuts by
// length without checking.
std::string ExpectedCommandClass(std::string_view action_class) {
  if (auto it = Departures().find(action_class); it != Departures().end()) return it->second;
  // Heading classes drop "TableOfContents" from the middle of the name and keep whatever follows
  // this prefix. The body text class doesn't match the prefix, so it has its own table entry.
  const std::string level = "RichEditControlTableOfContentsSetParagraphHeading";
  if (action_class.starts_with(level)) {
    return "SetParagraphHeading" + std::string(action_class.substr(level.size())) + "Command";
  }
  return std::string(action_class.substr(std::string_view("RichEditControl").size())) + "Command";
}

TEST_F(ActionsTest, EveryClassCreatesItsCommandClass) {
  size_t departures = 0;
  size_t printing = 0;
  for (const ActionClass& action_class : ActionClasses()) {
    // Printing actions reach the control through its print and preview calls and have no command
    // class to compare.
    if (action_class.kind == ActionKind::Printing) {
      ++printing;
      continue;
    }
    // Clearing for each class ties the "create" entries below to the action just added.
    control_.log.clear();
    BasicAction& action = list_.Add(CreateAction(action_class));
    EXPECT_EQ(action.Name(), action_class.name);
    action.SetEnabled(true);
    // No idle turn has run, so the action has to find its control without one.
    EXPECT_TRUE(action.Execute()) << action_class.name;
    const auto created = control_.Calls("create");
    ASSERT_FALSE(created.empty()) << action_class.name;
    const std::string expected = ExpectedCommandClass(action_class.name);
    // 15 is the length of "RichEditControl". The comparison counts names that break the plain
    // rule, whichever branch produced them.
    if (expected != std::string(action_class.name.substr(15)) + "Command") ++departures;
    for (const auto& entry : created) EXPECT_EQ(entry.command_class, expected) << action_class.name;
  }
  EXPECT_EQ(ActionClasses().size(), 202U);
  EXPECT_EQ(printing, 2U);
  // The table supplies 15 of these and the heading rule the other nine. Of the 202 classes, 2
  // print and 176 follow the plain rule. Adding a class means updating these totals.
  EXPECT_EQ(departures, 24U);
}

TEST(ActionCatalogTest, KindsAndMarkers) {
  std::map<ActionKind, size_t> kinds;
  std::set<std::string_view> names;
  for (const ActionClass& action_class : ActionClasses()) {
    ++kinds[action_class.kind];
    // insert reports false for a name already in the set, so duplicates fail here.
    EXPECT_TRUE(names.insert(action_class.name).second) << action_class.name;
    const std::unique_ptr<BasicAction> action = CreateAction(action_class);
    EXPECT_EQ(action->AutoCheck(), action_class.kind == ActionKind::AutoCheck) << action_class.name;
    EXPECT_EQ(dynamic_cast<IActionColorValue*>(action.get()) != nullptr,
              action_class.kind == ActionKind::ColorValue)
        << action_class.name;
    // The range test relies on the enum order: value kinds must stay together from StringValue to
    // ColorValue, with no other kind between them.
    EXPECT_EQ(
        dynamic_cast<IActionValue*>(action.get()) != nullptr,
        action_class.kind >= ActionKind::StringValue && action_class.kind <= ActionKind::ColorValue)
        << action_class.name;
  }
  EXPECT_EQ(kinds[ActionKind::AutoCheck], 34U);
  EXPECT_EQ(kinds[ActionKind::ColorValue], 5U);
  EXPECT_EQ(kinds[ActionKind::StringValue], 1U);
  EXPECT_EQ(kinds[ActionKind::FloatValue], 2U);
  EXPECT_EQ(kinds[ActionKind::IntegerValue], 1U);
  const auto font_name = CreateAction(*FindActionClass("RichEditControlChangeFontName"));
  EXPECT_NE(dynamic_cast<IActionFontNameValue*>(font_name.get()), nullptr);
  const auto font_size = CreateAction(*FindActionClass("RichEditControlChangeFontSize"));
  EXPECT_NE(dynamic_cast<IActionFontSizeValue*>(font_size.get()), nullptr);
  // Zoom shares the float value base with font size but must not carry the font size interface, so
  // a client can tell the two apart.
  const auto zoom = CreateAction(*FindActionClass("RichEditControlZoomPercent"));
  EXPECT_EQ(dynamic_cast<IActionFontSizeValue*>(zoom.get()), nullptr);
  EXPECT_NE(dynamic_cast<RichEditControlSingleValueAction*>(zoom.get()), nullptr);
}

}  // namespace
}  // namespace qw

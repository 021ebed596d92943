// What every option of the settings objects does under its setter, Reset and Assign, one table per
// class: the setter reports the option's action once and nothing when the value stays, Reset
// brings back the default and Assign copies the option, each with one event naming what changed.
// Options that are neither reset nor copied, or that report nothing, say so in their row.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/core/ruler_options.h"

namespace qw {
namespace {

using Action = RichEditOptionsAction;

// How Reset and Assign treat one option.
struct Treatment {
  // True when Reset restores the default; false means the changed value must survive a Reset.
  bool reset = true;
  // Matters only when `reset` is true: whether the event raised by Reset names this option's
  // action.
  bool reset_reported = true;
  // True when Assign takes the source's value; false means the target must keep its own.
  bool copied = true;
  // Matters only when `copied` is true: whether the event raised by Assign names this option's
  // action.
  bool copy_reported = true;
};

// One row of a table. The option's value type is hidden inside the two functions, so flags,
// colours, strings and enums of one class fit in the same vector and CheckOptions never needs to
// know the types.
template <typename Options>
struct OptionCase {
  const char* name;
  std::function<void(Options&)> set_other;  // a value other than the default
  // Compares just this option in two objects, so a mismatch points at one row and not at the whole
  // object.
  std::function<bool(const Options&, const Options&)> same;
  std::optional<Action> action;  // what the setter reports; none for an unreported switch
  Treatment treatment;
};

// Builds a row from a getter and setter given as member pointers. The getter is called on const
// objects, so it must be a const member, and its results must be comparable with ==. Leaving out
// the treatment means that the option is both reset and copied, and reported each time.
template <typename Options, typename Getter, typename Setter, typename Value>
OptionCase<Options> Case(const char* name, Getter get, Setter set, Value other,
                         std::optional<Action> action, Treatment treatment = {}) {
  // `other` is captured by value because the row is used long after this call has returned.
  return {name, [set, other](Options& options) { (options.*set)(other); },
          [get](const Options& a, const Options& b) { return (a.*get)() == (b.*get)(); }, action,
          treatment};
}

// Records the action set of each change event in order. The handler keeps a pointer to this
// object, so the log must stay where it is for as long as the options can raise events.
// CheckOptions therefore creates it as a local next to the options it watches.
class EventLog {
 public:
  explicit EventLog(RichEditNotificationOptions& options) {
    options.Changed().Add(
        [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
          events.push_back(args.Actions());
        });
  }
  std::vector<RichEditOptionsActions> events;
};

// One event with exactly `expected`, or none when it is empty.
void ExpectEvents(const EventLog& log, RichEditOptionsActions expected) {
  // An empty set stands for no event at all, not for an event without actions.
  if (expected.Empty()) {
    EXPECT_TRUE(log.events.empty());
    return;
  }
  // A wrong count returns from this function here, so the element below is read only when it
  // exists. More than one event also fails, even if together they name the right actions.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0], expected);
}

// `repeated_copy`: what a second Assign of the same source still reports.
template <typename Options>
void CheckOptions(const std::vector<OptionCase<Options>>& cases,
                  RichEditOptionsActions repeated_copy = {}) {
  // Never modified, so it serves as the reference for default values in the setter and Reset
  // checks.
  const Options defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh object and log, so an event from one option cannot hide or add to that
    // of another.
    Options options;
    EventLog log(options);
    c.set_other(options);
    // Guards the table itself: if the row's value were the default, the setter would have nothing
    // to change and the Reset and Assign checks would prove nothing for this option.
    EXPECT_FALSE(c.same(options, defaults)) << "the value the row sets is the default";
    // The second call sets the value already held. The log is examined only after both calls, so a
    // setter that reported an unchanged value would show up as two events.
    c.set_other(options);
    ExpectEvents(log, c.action ? RichEditOptionsActions{*c.action} : RichEditOptionsActions{});
  }

  // The source for Assign, with each listed option moved off its default.
  Options changed;
  for (const auto& c : cases) c.set_other(changed);
  {
    SCOPED_TRACE("Reset");
    Options options;
    for (const auto& c : cases) c.set_other(options);
    // Subscribing after the setters have run keeps their events out of the log, so only what Reset
    // raises is counted.
    EventLog log(options);
    options.Reset();
    RichEditOptionsActions expected;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      // Checks both directions: a reset option must equal the default, and one marked as kept must
      // still differ from it.
      EXPECT_EQ(c.same(options, defaults), c.treatment.reset);
      // Collects the actions that the single event must carry. An option that is not reset, is
      // reset silently or has no action adds nothing; if no row adds anything, no event may
      // arrive.
      if (c.treatment.reset && c.treatment.reset_reported && c.action)
        expected |= RichEditOptionsActions{*c.action};
    }
    ExpectEvents(log, expected);
  }
  {
    SCOPED_TRACE("Assign");
    // Starts from defaults, so each listed option differs from `changed` before the copy, as the
    // first loop has checked. An option that is not copied therefore still differs afterwards.
    Options options;
    EventLog log(options);
    options.Assign(changed);
    RichEditOptionsActions expected;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(c.same(options, changed), c.treatment.copied);
      // Same rule as for Reset, but with the copy flags: a silently copied option must have the
      // new value and yet be missing from the event.
      if (c.treatment.copied && c.treatment.copy_reported && c.action)
        expected |= RichEditOptionsActions{*c.action};
    }
    ExpectEvents(log, expected);
    log.events.clear();
    // The target already equals the source in the copied options, so a repeat should normally
    // report nothing. The log is cleared first to keep the event of the first copy out of this
    // check.
    options.Assign(changed);
    ExpectEvents(log, repeated_copy);
  }
}

// For options that Reset and Assign both leave alone. The two reporting flags keep their defaults
// but have no effect, since they are read only when the option is reset or copied.
constexpr Treatment kKept{.reset = false, .copied = false};
constexpr DocumentCapability kDisabled = DocumentCapability::Disabled;

// The largest table, mixing capabilities, flags, zoom limits, enums and a string. OfficeScrolling,
// Touch and PasteLineBreakSubstitution carry kKept: their setters report as usual, but Reset and
// Assign must neither change nor report them.
TEST(OptionsResetAndAssign, RichEditBehaviorOptions) {
  using O = RichEditBehaviorOptions;
  // The argument after the table is what a second Assign still reports. The maximum zoom is moved
  // away and back during the copy, so its action is raised although the value ends at 2.0 as
  // before; the minimum raises nothing.
  CheckOptions<O>(
      {
          Case<O>("Copy", &O::Copy, &O::SetCopy, kDisabled, Action::AllowCopy),
          Case<O>("Paste", &O::Paste, &O::SetPaste, kDisabled, Action::AllowPaste),
          Case<O>("Drag", &O::Drag, &O::SetDrag, kDisabled, Action::AllowDrag),
          Case<O>("Drop", &O::Drop, &O::SetDrop, kDisabled, Action::AllowDrop),
          Case<O>("Cut", &O::Cut, &O::SetCut, kDisabled, Action::AllowCut),
          Case<O>("Printing", &O::Printing, &O::SetPrinting, kDisabled, Action::AllowPrinting),
          Case<O>("Zooming", &O::Zooming, &O::SetZooming, kDisabled, Action::AllowZooming),
          Case<O>("SaveAs", &O::SaveAs, &O::SetSaveAs, kDisabled, Action::AllowSaveAs),
          Case<O>("Save", &O::Save, &O::SetSave, kDisabled, Action::AllowSave),
          Case<O>("CreateNew", &O::CreateNew, &O::SetCreateNew, kDisabled, Action::AllowCreateNew),
          Case<O>("Open", &O::Open, &O::SetOpen, kDisabled, Action::AllowOpen),
          Case<O>("ShowPopupMenu", &O::ShowPopupMenu, &O::SetShowPopupMenu, kDisabled,
                  Action::AllowShowPopupMenu),
          Case<O>("OfficeScrolling", &O::OfficeScrolling, &O::SetOfficeScrolling, kDisabled,
                  Action::AllowOfficeScrolling, kKept),
          Case<O>("Touch", &O::Touch, &O::SetTouch, kDisabled, Action::AllowTouch, kKept),
          Case<O>("PasteSingleCellAsText", &O::PasteSingleCellAsText, &O::SetPasteSingleCellAsText,
                  true, Action::PasteSingleCellAsText),
          Case<O>("PasteLineBreakSubstitution", &O::PasteLineBreakSubstitution,
                  &O::SetPasteLineBreakSubstitution, LineBreakSubstitute::Space,
                  Action::PasteLineBreakSubstitution, kKept),
          Case<O>("MinZoomFactor", &O::MinZoomFactor, &O::SetMinZoomFactor, 0.5f,
                  Action::MinZoomFactor),
          Case<O>("MaxZoomFactor", &O::MaxZoomFactor, &O::SetMaxZoomFactor, 2.0f,
                  Action::MaxZoomFactor),
          Case<O>("FontSource", &O::FontSource, &O::SetFontSource, RichEditBaseValueSource::Control,
                  Action::FontSource),
          Case<O>("ForeColorSource", &O::ForeColorSource, &O::SetForeColorSource,
                  RichEditBaseValueSource::Document, Action::ForeColorSource),
          Case<O>("TabMarker", &O::TabMarker, &O::SetTabMarker, std::u16string(u"  "),
                  Action::TabMarker),
          Case<O>("UseFontSubstitution", &O::UseFontSubstitution, &O::SetUseFontSubstitution, false,
                  Action::UseFontSubstitution),
          Case<O>("OvertypeAllowed", &O::OvertypeAllowed, &O::SetOvertypeAllowed, false,
                  Action::OvertypeAllowed),
          Case<O>("PageBreakInsertMode", &O::PageBreakInsertMode, &O::SetPageBreakInsertMode,
                  PageBreakInsertMode::CurrentLine, Action::PageBreakInsertMode),
      },
      // The copy widens the zoom range before it narrows it again.
      RichEditOptionsActions{Action::MaxZoomFactor});
}

TEST(OptionsResetAndAssign, EditingCopyPasteAndDataFormats) {
  {
    using O = RichEditEditingOptions;
    // A reset of the editing options is not reported.
    constexpr Treatment kSilentReset{.reset_reported = false};
    // With both rows silent on Reset, the expected set stays empty and CheckOptions demands no
    // event, while still checking that both flags are back at their defaults. Assign reports both
    // as usual.
    CheckOptions<O>({
        Case<O>("MergeParagraphsContent", &O::MergeParagraphsContent, &O::SetMergeParagraphsContent,
                false, Action::MergeParagraphsContent, kSilentReset),
        Case<O>("MergeUseFirstParagraphStyle", &O::MergeUseFirstParagraphStyle,
                &O::SetMergeUseFirstParagraphStyle, false, Action::MergeUseFirstParagraphStyle,
                kSilentReset),
    });
  }
  {
    using O = CopyPasteOptions;
    // No treatment is given, so both options must be named together in one event, once for Reset
    // and once for Assign.
    CheckOptions<O>({
        Case<O>("InsertOptions", &O::InsertOptions, &O::SetInsertOptions,
                RichEditInsertOptions::KeepSourceFormatting, Action::InsertOptions),
        Case<O>("MaintainDocumentSectionSettings", &O::MaintainDocumentSectionSettings,
                &O::SetMaintainDocumentSectionSettings, true,
                Action::MaintainDocumentSectionSettings),
    });
  }
  {
    using O = DataFormatOptions;
    // The values differ in direction because each must be the opposite of its default: HTML is
    // switched on, plain text and RTF are switched off.
    CheckOptions<O>({
        Case<O>("AllowHtml", &O::AllowHtml, &O::SetAllowHtml, true, Action::AllowHtml),
        Case<O>("AllowPlainText", &O::AllowPlainText, &O::SetAllowPlainText, false,
                Action::AllowPlainText),
        Case<O>("AllowRtf", &O::AllowRtf, &O::SetAllowRtf, false, Action::AllowRtf),
    });
  }
}

TEST(OptionsResetAndAssign, FieldSearchAndPrintingOptions) {
  {
    using O = FieldOptions;
    // Assign takes the display settings silently and leaves the update switches alone.
    constexpr Treatment kSilentCopy{.copy_reported = false};
    // Only the copy is skipped; Reset still restores these options and reports them.
    constexpr Treatment kNotCopied{.copied = false};
    // Reset must name all seven actions in one event. Assign must raise no event: three rows are
    // copied silently and the other four are not copied, so the expected set ends up empty.
    CheckOptions<O>({
        Case<O>("HighlightMode", &O::HighlightMode, &O::SetHighlightMode,
                FieldsHighlightMode::Always, Action::HighlightMode, kSilentCopy),
        Case<O>("HighlightColor", &O::HighlightColor, &O::SetHighlightColor, AlphaColor{0xFF0000FF},
                Action::HighlightColor, kSilentCopy),
        Case<O>("UseCurrentCultureDateTimeFormat", &O::UseCurrentCultureDateTimeFormat,
                &O::SetUseCurrentCultureDateTimeFormat, true,
                Action::UseCurrentCultureForDateTimeFormatting, kSilentCopy),
        Case<O>("UpdateDocVariablesBeforePrint", &O::UpdateDocVariablesBeforePrint,
                &O::SetUpdateDocVariablesBeforePrint, false, Action::UpdateDocVariablesBeforePrint,
                kNotCopied),
        Case<O>("UpdateDocVariablesBeforeCopy", &O::UpdateDocVariablesBeforeCopy,
                &O::SetUpdateDocVariablesBeforeCopy, false, Action::UpdateDocVariablesBeforeCopy,
                kNotCopied),
        Case<O>("UpdateFieldsOnPaste", &O::UpdateFieldsOnPaste, &O::SetUpdateFieldsOnPaste, false,
                Action::UpdateFieldsOnPaste, kNotCopied),
        Case<O>("ThrowExceptionOnInvalidFormatSwitch", &O::ThrowExceptionOnInvalidFormatSwitch,
                &O::SetThrowExceptionOnInvalidFormatSwitch, false,
                Action::ThrowExceptionOnInvalidFormatSwitch, kNotCopied),
    });
  }
  {
    using O = DocumentSearchOptions;
    CheckOptions<O>({
        Case<O>("RegExResultMaxGuaranteedLength", &O::RegExResultMaxGuaranteedLength,
                &O::SetRegExResultMaxGuaranteedLength, 7, Action::RegExResultMaxGuaranteedLength),
    });
  }
  {
    using O = PrintingOptions;
    // UpdateDocVariablesBeforePrint reports the same action as the option of that name in
    // FieldOptions, but here Assign copies and reports it.
    CheckOptions<O>({
        Case<O>("EnablePageBackgroundOnPrint", &O::EnablePageBackgroundOnPrint,
                &O::SetEnablePageBackgroundOnPrint, true, Action::EnablePageBackgroundOnPrint),
        Case<O>("UpdateDocVariablesBeforePrint", &O::UpdateDocVariablesBeforePrint,
                &O::SetUpdateDocVariablesBeforePrint, false, Action::UpdateDocVariablesBeforePrint),
    });
  }
}

TEST(OptionsResetAndAssign, SpellingAutoCorrectAndAuthentication) {
  {
    using O = SpellCheckerOptions;
    // One flag is on by default and the other off, so the rows set opposite values.
    CheckOptions<O>({
        Case<O>("AutoDetectDocumentCulture", &O::AutoDetectDocumentCulture,
                &O::SetAutoDetectDocumentCulture, false, Action::AutoDetectDocumentCulture),
        Case<O>("IgnoreNoProof", &O::IgnoreNoProof, &O::SetIgnoreNoProof, true,
                Action::IgnoreNoProof),
    });
  }
  {
    using O = AutoCorrectOptions;
    CheckOptions<O>(
        {Case<O>("DetectUrls", &O::DetectUrls, &O::SetDetectUrls, false, Action::DetectUrls)});
  }
  {
    using O = AuthenticationOptions;
    // The password goes through SecretText, and the row works the same way as for the plain
    // strings because it needs only a copyable value and an == on what the getter returns.
    CheckOptions<O>({
        Case<O>("UserName", &O::UserName, &O::SetUserName, std::u16string(u"ann"),
                Action::AuthenticationUserName),
        Case<O>("Group", &O::Group, &O::SetGroup, std::u16string(u"staff"),
                Action::AuthenticationGroup),
        Case<O>("EMail", &O::EMail, &O::SetEMail, std::u16string(u"a@b.c"),
                Action::AuthenticationEMail),
        Case<O>("Password", &O::Password, &O::SetPassword, SecretText(u"pw"),
                Action::AuthenticationPassword),
    });
  }
}

TEST(OptionsResetAndAssign, DisplayOptions) {
  {
    using O = BookmarkOptions;
    CheckOptions<O>({
        Case<O>("Visibility", &O::Visibility, &O::SetVisibility,
                RichEditBookmarkVisibility::Visible, Action::BookmarkVisibility),
        Case<O>("Color", &O::Color, &O::SetColor, AlphaColor{0xFF00FF00}, Action::BookmarkColor),
        Case<O>("AllowNameResolution", &O::AllowNameResolution, &O::SetAllowNameResolution, true,
                Action::AllowNameResolution),
    });
  }
  {
    using O = RangePermissionOptions;
    // One colour serves four options. It has to differ from each of their defaults, or the check
    // after the first setter call fails for that row.
    constexpr AlphaColor kOther = 0xFF102030;
    CheckOptions<O>({
        Case<O>("Visibility", &O::Visibility, &O::SetVisibility,
                RichEditRangePermissionVisibility::Hidden, Action::RangePermissionsVisibility),
        Case<O>("Color", &O::Color, &O::SetColor, kOther, Action::RangePermissionsColor),
        Case<O>("BracketsColor", &O::BracketsColor, &O::SetBracketsColor, kOther,
                Action::RangePermissionsBracketsColor),
        Case<O>("HighlightColor", &O::HighlightColor, &O::SetHighlightColor, kOther,
                Action::RangePermissionsHighlightColor),
        Case<O>("HighlightBracketsColor", &O::HighlightBracketsColor, &O::SetHighlightBracketsColor,
                kOther, Action::RangePermissionsHighlightBracketsColor),
    });
  }
  {
    using O = TableOptions;
    CheckOptions<O>({Case<O>("GridLines", &O::GridLines, &O::SetGridLines,
                             RichEditTableGridLinesVisibility::Hidden, Action::GridLines)});
  }
  {
    using O = DocumentSaveOptions;
    // The names are passed as std::u16string so that the row holds its own text and not a pointer
    // to a literal.
    CheckOptions<O>({
        Case<O>("CurrentFileName", &O::CurrentFileName, &O::SetCurrentFileName,
                std::u16string(u"a.rtf"), Action::CurrentFileName),
        Case<O>("DefaultFileName", &O::DefaultFileName, &O::SetDefaultFileName,
                std::u16string(u"b.rtf"), Action::DefaultFileName),
        Case<O>("CurrentFormat", &O::CurrentFormat, &O::SetCurrentFormat,
                RichEditDocumentFormat::Html, Action::CurrentFormat),
        Case<O>("DefaultFormat", &O::DefaultFormat, &O::SetDefaultFormat,
                RichEditDocumentFormat::PlainText, Action::DefaultFormat),
    });
  }
  {
    using O = RichEditMailMergeOptions;
    // Static, so the address stays valid for all the options objects the checks create. They
    // receive only a pointer to it.
    static MemoryTabularDataSource somewhere;
    IMailMergeDataSource* const source = &somewhere;
    // KeepLastParagraph has no action, so its setter must leave the log empty and it is left out
    // of the combined events. Reset and the first Assign must each name exactly DataSource and
    // ViewMergedData.
    CheckOptions<O>({
        Case<O>("DataSource", &O::DataSource, &O::SetDataSource, source, Action::DataSource),
        // A plain switch: reset and copied, never reported.
        Case<O>("KeepLastParagraph", &O::KeepLastParagraph, &O::SetKeepLastParagraph, true,
                std::nullopt),
        Case<O>("ViewMergedData", &O::ViewMergedData, &O::SetViewMergedData, true,
                Action::ViewMergedData),
    });
  }
}

// The views' layout options differ only in their defaults; each is reset to its own.
template <typename O>
std::vector<OptionCase<O>> ViewLayoutCases(bool extend_default, bool match_default) {
  // Each row sets the opposite of the default passed in. For the draft view, (true, false) sets
  // the first option to false and the second to true. Passing a wrong default makes the row set
  // the real default, which CheckOptions reports.
  return {
      Case<O>("AllowTablesToExtendIntoMargins", &O::AllowTablesToExtendIntoMargins,
              &O::SetAllowTablesToExtendIntoMargins, !extend_default,
              Action::AllowTablesToExtendIntoMargins),
      Case<O>("MatchHorizontalTableIndentsToTextEdge", &O::MatchHorizontalTableIndentsToTextEdge,
              &O::SetMatchHorizontalTableIndentsToTextEdge, !match_default,
              Action::MatchHorizontalTableIndentsToTextEdge),
  };
}

TEST(OptionsResetAndAssign, ViewLayoutAndRulerOptions) {
  // The arguments are the expected defaults: tables extend into the margins in the draft and
  // simple views but not in the print layout, and indents do not match the text edge in any of the
  // three.
  CheckOptions(ViewLayoutCases<DraftViewLayoutOptions>(true, false));
  CheckOptions(ViewLayoutCases<PrintLayoutViewLayoutOptions>(false, false));
  CheckOptions(ViewLayoutCases<SimpleViewLayoutOptions>(true, false));
  {
    using O = HorizontalRulerOptions;
    // The ruler is set to Hidden here, whereas the vertical ruler below is set to Visible. Each
    // value must differ from the default of its own class, so the two rows cannot be made alike.
    CheckOptions<O>({
        Case<O>("Visibility", &O::Visibility, &O::SetVisibility, RichEditRulerVisibility::Hidden,
                Action::Visibility),
        Case<O>("ShowTabs", &O::ShowTabs, &O::SetShowTabs, false, Action::ShowTabs),
        Case<O>("ShowLeftIndent", &O::ShowLeftIndent, &O::SetShowLeftIndent, false,
                Action::ShowLeftIndent),
        Case<O>("ShowRightIndent", &O::ShowRightIndent, &O::SetShowRightIndent, false,
                Action::ShowRightIndent),
    });
  }
  {
    using O = VerticalRulerOptions;
    CheckOptions<O>({Case<O>("Visibility", &O::Visibility, &O::SetVisibility,
                             RichEditRulerVisibility::Visible, Action::Visibility)});
  }
  {
    using O = HyperlinkOptions;
    // The modifier keys are passed as a 16-bit value, cast explicitly so that the row stores that
    // type and not an int.
    CheckOptions<O>({
        Case<O>("ShowToolTip", &O::ShowToolTip, &O::SetShowToolTip, false, Action::ShowToolTip),
        Case<O>("ModifierKeys", &O::ModifierKeys, &O::SetModifierKeys, uint16_t{0x2000},
                Action::ModifierKeys),
    });
  }
}

}  // namespace
}  // namespace qw

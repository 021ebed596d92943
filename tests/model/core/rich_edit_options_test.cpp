/*
 * Checks the option classes of the editor: their defaults, the limits their setters keep, what
 * Reset and Assign copy or leave, and the events they raise. Most event tests attach an EventLog
 * to an options object, change it and compare the action sets received. Where the log is attached
 * matters, since changes made before anyone listens are never reported. The colour position of
 * RangePermissionOptions is shared by the whole process, so tests that draw colours affect each
 * other's starting point.
 */
#include "model/core/rich_edit_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/core/display_options.h"

namespace qw {
namespace {

using Action = RichEditOptionsAction;

// Every event an options object raises, as its action sets in order.
class EventLog {
 public:
  explicit EventLog(RichEditNotificationOptions& options) {
    // The handler holds this log's address, so the options must raise nothing after the log is
    // gone; the tests declare the log after the options. A copied log would receive nothing
    // itself.
    options.Changed().Add(
        [this](RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs& args) {
          events_.push_back(args.Actions());
        });
  }
  const std::vector<RichEditOptionsActions>& Events() const { return events_; }

 private:
  std::vector<RichEditOptionsActions> events_;
};

TEST(RichEditNotificationOptions, ChangesInsideNestedUpdatesLeaveAsOneEventAtTheOutermostEnd) {
  RichEditBehaviorOptions options;
  EventLog log(options);
  options.BeginUpdate();
  options.BeginUpdate();
  options.SetCopy(DocumentCapability::Disabled);
  options.SetTabMarker(u"    ");
  // Closes the inner of two levels, so the copy and tab marker changes stay pending and are joined
  // by the overtype change before the outer end sends all three.
  options.EndUpdate();
  EXPECT_TRUE(log.Events().empty());
  options.SetOvertypeAllowed(false);
  options.EndUpdate();
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events()[0], (RichEditOptionsActions{Action::AllowCopy, Action::TabMarker,
                                                     Action::OvertypeAllowed}));
}

TEST(RichEditNotificationOptions, EqualValuesAndResetAtTheDefaultsRaiseNothing) {
  RichEditBehaviorOptions options;
  EventLog log(options);
  // Default and a single tab are the values a new object already has, so neither setter sees a
  // change.
  options.SetCopy(DocumentCapability::Default);
  options.SetTabMarker(u"\t");
  options.Reset();
  EXPECT_TRUE(log.Events().empty());
}

TEST(RichEditNotificationOptions, CancelledChangesGoOutWithTheNextOne) {
  DataFormatOptions options;
  EventLog log(options);
  options.BeginUpdate();
  options.SetAllowHtml(true);
  // Cancelling closes the update without an event but keeps the recorded action, which is why
  // AllowHtml turns up beside AllowRtf below.
  options.CancelUpdate();
  EXPECT_TRUE(log.Events().empty());
  options.SetAllowRtf(false);
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events()[0], (RichEditOptionsActions{Action::AllowHtml, Action::AllowRtf}));
}

TEST(RichEditNotificationOptions, ChangesMadeWhileNobodyListensAreDropped) {
  DataFormatOptions options;
  options.SetAllowHtml(true);
  // Attached only after the HTML change. Unlike a cancelled change, that one is not kept for
  // later, so the event below holds AllowRtf alone.
  EventLog log(options);
  options.SetAllowRtf(false);
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events()[0], RichEditOptionsActions{Action::AllowRtf});
}

TEST(RichEditBehaviorOptions, ZoomLimitsStayOrderedAndInsideTheirBounds) {
  struct Case {
    float min_before;
    float max_before;
    // Chooses which limit receives the value. Both limits are checked afterwards, so a setter that
    // moved the other limit to make room would fail: asking for a minimum of 3 with a maximum of 2
    // gives 2 and 2, not 3 and 3.
    bool set_max;
    float value;
    float min_after;
    float max_after;
  };
  const Case cases[] = {
      {0.1f, 5.0f, true, 0.05f, 0.1f, 0.1f},   // the maximum cannot go below the minimum
      {0.1f, 5.0f, true, 12.0f, 0.1f, 5.0f},   // nor above 5
      {0.5f, 2.0f, false, 3.0f, 2.0f, 2.0f},   // the minimum cannot pass the maximum
      {0.5f, 2.0f, false, 0.01f, 0.1f, 2.0f},  // nor go below 0.1
  };
  for (const Case& c : cases) {
    // Each case needs a new object, because a limit is clamped against whatever the other one
    // holds at that moment.
    RichEditBehaviorOptions options;
    options.SetMinZoomFactor(c.min_before);
    options.SetMaxZoomFactor(c.max_before);
    options.SetMinZoomFactor(c.min_before);
    if (c.set_max) {
      options.SetMaxZoomFactor(c.value);
    } else {
      options.SetMinZoomFactor(c.value);
    }
    EXPECT_FLOAT_EQ(options.MinZoomFactor(), c.min_after) << c.value;
    EXPECT_FLOAT_EQ(options.MaxZoomFactor(), c.max_after) << c.value;
  }
}

TEST(RichEditBehaviorOptions, AZoomChangeWithinTheToleranceIsNoChange) {
  RichEditBehaviorOptions options;
  EventLog log(options);
  options.SetMaxZoomFactor(4.99999f);
  EXPECT_TRUE(log.Events().empty());
  // The value is left at 5 too, not just unreported: 4.99999 is further from 5 than the four float
  // steps that EXPECT_FLOAT_EQ lets pass.
  EXPECT_FLOAT_EQ(options.MaxZoomFactor(), 5.0f);
}

TEST(RichEditBehaviorOptions, ResetAndAssignLeaveTouchAlone) {
  RichEditBehaviorOptions options;
  options.SetTouch(DocumentCapability::Disabled);
  options.SetCopy(DocumentCapability::Hidden);
  options.SetMinZoomFactor(0.5f);
  options.SetMaxZoomFactor(2.0f);
  // Hidden forbids copying just as Disabled forbids saving further down; after Reset the
  // capability allows it again.
  EXPECT_FALSE(options.CopyAllowed());
  options.Reset();
  EXPECT_EQ(options.Touch(), DocumentCapability::Disabled);
  EXPECT_TRUE(options.CopyAllowed());

  RichEditBehaviorOptions source;
  source.SetMinZoomFactor(3.0f);  // needs the copy to widen before it narrows
  source.SetSave(DocumentCapability::Disabled);
  options.Assign(source);
  EXPECT_EQ(options.Touch(), DocumentCapability::Disabled);
  EXPECT_FLOAT_EQ(options.MinZoomFactor(), 3.0f);
  EXPECT_FLOAT_EQ(options.MaxZoomFactor(), 5.0f);
  EXPECT_FALSE(options.SaveAllowed());
}

TEST(FieldOptions, AssignTakesTheDisplaySettingsOnlyAndRaisesNothing) {
  FieldOptions source;
  source.SetHighlightMode(FieldsHighlightMode::Always);
  source.SetHighlightColor(0xFF112233);
  source.SetUseCurrentCultureDateTimeFormat(true);
  source.SetUpdateFieldsOnPaste(false);
  FieldOptions target;
  EventLog log(target);
  // Three values of the target change here without an event, so a listener cannot rely on Changed
  // to learn of an Assign.
  target.Assign(source);
  EXPECT_TRUE(log.Events().empty());
  EXPECT_EQ(target.HighlightMode(), FieldsHighlightMode::Always);
  EXPECT_EQ(target.HighlightColor(), 0xFF112233u);
  EXPECT_TRUE(target.UseCurrentCultureDateTimeFormat());
  // The source has false here; the target keeps its own default of true because this setting is
  // not among those copied.
  EXPECT_TRUE(target.UpdateFieldsOnPaste());
}

TEST(AuthenticationOptions, GrantsARangeByNameEMailOrGroupIgnoringCase) {
  AuthenticationOptions options;
  options.SetUserName(u"Jana");
  options.SetEMail(u"jana@example.org");
  struct Case {
    std::u16string user;
    std::u16string group;
    bool granted;
  };
  // The user is compared with both the name and the e-mail address, and the group "everyone"
  // admits a user who matches neither. The options' own group is still empty, so the last row also
  // shows that two empty groups do not match.
  const Case cases[] = {
      {u"JANA", u"", true},
      {u"Jana@Example.org", u"", true},
      {u"Petr", u"everyone", true},
      {u"Petr", u"Editors", false},
      {u"", u"", false},  // an empty user name of the options matches nothing
  };
  for (const Case& c : cases) EXPECT_EQ(options.GrantsRange(c.user, c.group), c.granted);
  options.SetGroup(u"Editors");
  // Petr was refused for this group above; only the group set on the options has changed, and it
  // matches despite the case.
  EXPECT_TRUE(options.GrantsRange(u"Petr", u"EDITORS"));
}

TEST(RangePermissionOptions, ColoursComeRoundRobinAcrossInstances) {
  std::vector<AlphaColor> colours;
  // Earlier draws in the same process may have moved the shared position, so only relations are
  // checked: the ninth colour equals the first, and the seven between differ from it.
  for (int i = 0; i < 9; ++i) colours.push_back(RangePermissionOptions::GetColor());
  EXPECT_EQ(colours[8], colours[0]);
  for (int i = 1; i < 8; ++i) EXPECT_NE(colours[i], colours[0]);
}

TEST(RichEditLayoutOptions, AViewChangeIsReportedByTheLayoutOptions) {
  RichEditLayoutOptions options;
  EXPECT_TRUE(options.DraftView().AllowTablesToExtendIntoMargins());
  EXPECT_FALSE(options.PrintLayoutView().AllowTablesToExtendIntoMargins());
  EventLog log(options);
  // The log listens to the layout options alone, so this event must have been passed on from the
  // view.
  options.SimpleView().SetAllowTablesToExtendIntoMargins(false);
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_EQ(log.Events()[0], RichEditOptionsActions{Action::AllowTablesToExtendIntoMargins});

  // Takes over the values of the print layout view, turning the draft view's switch from true to
  // false, which is the second event.
  options.SetDraftView(options.PrintLayoutView());
  EXPECT_FALSE(options.DraftView().AllowTablesToExtendIntoMargins());
  // Both the draft and the simple view change back here, and their changes are gathered into a
  // single event.
  options.Reset();
  EXPECT_EQ(log.Events().size(), 3u);  // the copy, then one event for the whole reset
  EXPECT_TRUE(options.DraftView().AllowTablesToExtendIntoMargins());
  EXPECT_TRUE(options.SimpleView().AllowTablesToExtendIntoMargins());
}

TEST(BookmarkOptions, ResetRestoresTheDefaults) {
  BookmarkOptions options;
  options.SetVisibility(RichEditBookmarkVisibility::Visible);
  options.SetColor(0xFF000000);
  options.SetAllowNameResolution(true);
  options.Reset();
  EXPECT_EQ(options.Visibility(), RichEditBookmarkVisibility::Auto);
  EXPECT_EQ(options.Color(), kDefaultBracketsColor);
  EXPECT_FALSE(options.AllowNameResolution());
}

TEST(DocumentSaveOptions, BlankNamesAreStoredEmptyAndOthersAsGiven) {
  DocumentSaveOptions options;
  EventLog log(options);
  options.SetCurrentFileName(u"  \t ");
  options.SetDefaultFileName(u" \n");
  // Blank names are reduced to empty before the comparison with the stored value, which is empty
  // already, so nothing has changed.
  EXPECT_TRUE(log.Events().empty());
  options.SetDefaultFileName(u" a.rtf ");
  // Only names that are blank throughout are altered; the spaces around this one stay.
  EXPECT_EQ(options.DefaultFileName(), u" a.rtf ");
  options.SetCurrentFileName(u"b.docx");
  options.SetCurrentFormat(RichEditDocumentFormat::OpenXml);
  options.Reset();
  EXPECT_EQ(options.CurrentFileName(), u"");
  EXPECT_EQ(options.CurrentFormat(), RichEditDocumentFormat::Undefined);
  EXPECT_EQ(options.DefaultFormat(), RichEditDocumentFormat::Rtf);
}

TEST(RangePermissionOptions, ColoursComeInTheTableOrderThenWrap) {
  // Puts the shared position back to the start, so that exact colours can be expected whatever ran
  // before. The ninth entry repeats the first to show the wrap after eight.
  RangePermissionOptions::ResetColorPositionForTesting();
  const AlphaColor expected[] = {0xFFD5D5FF, 0xFFFFD5FF, 0xFFFFE6D5, 0xFFD5FFFE, 0xFFFFFED5,
                                 0xFFE9E9E9, 0xFFFFD5D5, 0xFFD5FFD5, 0xFFD5D5FF};
  for (AlphaColor colour : expected) EXPECT_EQ(RangePermissionOptions::GetColor(), colour);
}

TEST(RichEditBehaviorOptions, ZoomChangesWithinTheToleranceOfTheSmallerValueAreNone) {
  struct Case {
    float value;
    bool reported;
  };
  // From 0.1, a step to 0.10001 is about 0.0001 of the value and passes unnoticed, while 0.1002 is
  // about 0.002 of it and is reported.
  for (const Case& c : {Case{0.10001f, false}, Case{0.1002f, true}, Case{0.1f, false}}) {
    RichEditBehaviorOptions options;
    options.SetMinZoomFactor(0.1f);
    // Attached after the starting value is set, so that only the change under test is counted.
    EventLog log(options);
    options.SetMinZoomFactor(c.value);
    EXPECT_EQ(log.Events().size(), c.reported ? 1u : 0u) << c.value;
  }
}

TEST(ViewLayoutOptions, AssignAcrossViewKindsCopiesBothSwitches) {
  PrintLayoutViewLayoutOptions print_layout;
  // Flipped rather than set to a fixed value, so the source differs from its own default whatever
  // that is.
  print_layout.SetMatchHorizontalTableIndentsToTextEdge(
      !print_layout.MatchHorizontalTableIndentsToTextEdge());
  DraftViewLayoutOptions draft;
  draft.Assign(print_layout);
  EXPECT_EQ(draft.AllowTablesToExtendIntoMargins(), print_layout.AllowTablesToExtendIntoMargins());
  EXPECT_EQ(draft.MatchHorizontalTableIndentsToTextEdge(),
            print_layout.MatchHorizontalTableIndentsToTextEdge());
}

// Copying from an options class of another kind is refused when compiling, not ignored.
template <typename Target, typename Source>
concept Assignable = requires(Target& target, const Source& source) {
  // Inside a concept a call that does not compile makes the result false instead of stopping the
  // build, which lets the asserts below check for a refusal.
  target.Assign(source);
};
static_assert(!Assignable<BookmarkOptions, RangePermissionOptions>);
static_assert(!Assignable<DocumentSaveOptions, RichEditBehaviorOptions>);
// Guards the two refusals above, which would also hold if the concept were false for every pair.
static_assert(Assignable<BookmarkOptions, BookmarkOptions>);

TEST(DocumentSaveOptions, AFreshObjectProposesNoNameAndRtf) {
  DocumentSaveOptions options;
  const IDocumentSaveOptions& save = options;
  EXPECT_EQ(save.DefaultFileName(), u"");
  EXPECT_EQ(save.DefaultFormat(), RichEditDocumentFormat::Rtf);
  EXPECT_EQ(save.CurrentFormat(), RichEditDocumentFormat::Undefined);
  EXPECT_TRUE(options.CanSaveToCurrentFileName());
  EventLog log(options);
  options.SetCurrentFileName(u"a.rtf");
  // Control characters count as blank along with the space, so the name becomes empty; replacing
  // "a.rtf" is a real change and gives the second event.
  options.SetCurrentFileName(u"\x01\x1F ");
  EXPECT_EQ(options.CurrentFileName(), u"");
  EXPECT_EQ(log.Events().size(), 2u);
  // True with an empty name, as on the new object above, so the answer does not tell whether there
  // is a name to save to.
  EXPECT_TRUE(options.CanSaveToCurrentFileName());
}

}  // namespace
}  // namespace qw

// The font, paragraph and tabs dialog commands over a laid-out document: what each dialog is
// shown with (the caret's input position or paragraph, what several selection items share), what
// an accepted, handled or cancelled dialog does to the model and its undo history, and when the
// commands are offered at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/structure/show_form_commands.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "formatting_fixture.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "recording_dialog_requests.h"

namespace qw::testing {
namespace {

class DialogCommandsTest : public FormattingTest {
 protected:
  void Open(std::u16string_view text) {
    FormattingTest::Open(text);
    dialogs_.Clear();
    Control().SetDialogRequests(&dialogs_);
    Model().History().Clear();
  }
  void TearDown() override {
    if (fixture_) Control().SetDialogRequests(nullptr);
  }
  void AddItem(int32_t start, int32_t end) {
    auto item = std::make_unique<SelectionItem>(&Story());
    item->SetStart(start);
    item->SetEnd(end);
    GetSelection().AddSelection(std::move(item));
  }
  void SetFont(int32_t start, int32_t length, const std::u16string& name) {
    RunFontNamePropertyModifier modifier(name);
    Story().Formatting().ApplyCharacterFormatting(start, length, modifier);
  }
  void SetAlignment(int32_t paragraph, ParagraphAlignment alignment) {
    Story().Paragraphs()[paragraph]->ParagraphProperties().SetAlignment(alignment);
  }
  void SetStops(int32_t paragraph, std::initializer_list<int32_t> positions) {
    TabFormattingInfo tabs;
    for (const int32_t position : positions) tabs.Add(TabInfo(position));
    Story().Paragraphs()[paragraph]->SetOwnTabs(tabs);
  }
  static std::string Positions(const TabFormattingInfo& tabs) {
    std::string text;
    for (const TabInfo& tab : tabs.List()) text += std::to_string(tab.position) + " ";
    return text;
  }
  // The runs and paragraphs, each paragraph's own stops and the default tab width.
  std::u16string Document() const {
    std::string tabs;
    for (int32_t i = 0; i < Story().Paragraphs().Count(); ++i)
      tabs += "[" + Positions(*Story().Paragraphs()[i]->GetTabs()) + "]";
    tabs += " default " + std::to_string(Model().DocumentSettings().DefaultTabWidth());
    return Snapshot() + u"\n" + Utf8ToUtf16(tabs);
  }

  RecordingDialogRequests dialogs_;
};

MergedCharacterProperties Italic() {
  CharacterFormattingInfo info;
  info.font_italic = true;
  CharacterFormattingOptions options;
  options.SetValue(UsedCharacterFormattingOption::UseFontItalic, true);
  return MergedCharacterProperties(info, options);
}

MergedParagraphProperties Centered() {
  ParagraphFormattingInfo info;
  info.alignment = ParagraphAlignment::Center;
  ParagraphFormattingOptions options;
  options.SetValue(UsedParagraphFormattingOption::UseAlignment, true);
  return MergedParagraphProperties(info, options);
}

// The font dialog at a caret reads the input position, not the run beside it, and what it
// accepts there goes to the next typed text only.
TEST_F(DialogCommandsTest, AtTheCaretTheFontDialogReadsAndSetsTheInputPosition) {
  Open(u"Hello world");
  Select(6, 6);
  // Bold at a word start changes only the input position: no run is bold.
  ToggleFontBoldCommand bold(Control());
  bold.Execute();
  ASSERT_EQ(OwnRuns(), u"Hello world|¶");
  ShowFontFormCommand font(Control());
  font.Execute();
  ASSERT_EQ(dialogs_.Requests(), std::vector<std::string>{"ShowFontForm"});
  ASSERT_TRUE(dialogs_.character_properties.has_value());
  EXPECT_TRUE(dialogs_.character_properties->Info().font_bold);
  EXPECT_TRUE(dialogs_.character_properties->Options().GetValue(
      UsedCharacterFormattingOption::UseFontBold));
  dialogs_.font_callback(Italic());
  EXPECT_EQ(OwnRuns(), u"Hello world|¶") << "the text around the caret is untouched";
  Press("Type:X");
  EXPECT_EQ(OwnRuns(), u"Hello |X{b,i}|world|¶");
}

// A caret shows its own paragraph; several items show an alignment only where all agree.
TEST_F(DialogCommandsTest, TheParagraphDialogShowsTheCaretParagraphOrWhatTheItemsShare) {
  struct Case {
    ParagraphAlignment first, third;
    bool two_items;  // else a caret in the third paragraph
    bool uniform;
  };
  using A = ParagraphAlignment;
  const Case cases[] = {
      {A::Left, A::Right, false, true},
      {A::Center, A::Center, true, true},
      {A::Left, A::Right, true, false},
  };
  for (const Case& c : cases) {
    Open(u"one\rtwo\rthree");
    SetAlignment(0, c.first);
    SetAlignment(2, c.third);
    if (c.two_items) {
      Select(0, 2);
      AddItem(9, 11);
    } else {
      Select(9, 9);
    }
    ShowParagraphFormCommand(Control()).Execute();
    ASSERT_TRUE(dialogs_.paragraph_properties.has_value());
    const MergedParagraphProperties& shown = *dialogs_.paragraph_properties;
    const std::string trace = std::to_string(static_cast<int>(c.first)) + "/" +
                              std::to_string(static_cast<int>(c.third)) +
                              (c.two_items ? " two items" : " caret");
    EXPECT_EQ(shown.Options().GetValue(UsedParagraphFormattingOption::UseAlignment), c.uniform)
        << trace;
    if (c.uniform) {
      EXPECT_EQ(shown.Info().alignment, c.third) << trace;
    }
  }
}

// Items in paragraphs with equal stops show those stops; unequal ones show none.
TEST_F(DialogCommandsTest, TheTabsDialogShowsEqualStopsAndAnEmptySetForDifferentOnes) {
  struct Case {
    std::initializer_list<int32_t> first, third;
    const char* shown;
  };
  const Case cases[] = {
      {{720, 2160}, {720, 2160}, "720 2160 "},
      {{720, 2160}, {720}, ""},
      {{720}, {1440}, ""},
  };
  for (const Case& c : cases) {
    Open(u"one\rtwo\rthree");
    Model().DocumentSettings().SetDefaultTabWidth(360);
    SetStops(0, c.first);
    SetStops(1, {5000});
    SetStops(2, c.third);
    Select(1, 1);
    AddItem(9, 10);
    ShowTabsFormCommand(Control()).Execute();
    ASSERT_EQ(dialogs_.Requests(), std::vector<std::string>{"ShowTabsForm"});
    EXPECT_EQ(Positions(dialogs_.tab_info), c.shown);
    EXPECT_EQ(dialogs_.tabs_default_width, 360);
  }
}

// The walk stops at the first item that differs: the dialog shows the first item's font, with
// its use flag set, not an empty name.
TEST_F(DialogCommandsTest, ItemsWithDifferentFontsShowTheFirstItemsFont) {
  for (const bool first_is_face : {true, false}) {
    Open(u"Hello world");
    SetFont(0, 5, u"Qw Face");
    SetFont(6, 5, u"Qw Other");
    if (first_is_face) {
      Select(0, 5);
      AddItem(6, 11);
    } else {
      Select(6, 11);
      AddItem(0, 5);
    }
    ShowFontFormCommand(Control()).Execute();
    ASSERT_TRUE(dialogs_.character_properties.has_value());
    EXPECT_EQ(dialogs_.character_properties->Info().font_name,
              first_is_face ? u"Qw Face" : u"Qw Other");
    EXPECT_TRUE(dialogs_.character_properties->Options().GetValue(
        UsedCharacterFormattingOption::UseFontName));
  }
}

// A form-showing handler that sets Handled answers for the dialog: with OK its values apply as
// one undo step (each accepted dialog one more), with Cancel nothing changes and nothing is
// recorded. No form is ever opened: the control's forms have no window to show on here.
TEST_F(DialogCommandsTest, AHandledDialogAppliesItsValuesOnOkOnlyOneUndoStepEach) {
  struct Row {
    const char* name;
    std::function<void(RichEditDialogRequests&)> handle;
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
  };
  DialogResult result = DialogResult::Ok;
  const Row rows[] = {
      {"font",
       [&result](RichEditDialogRequests& requests) {
         requests.OnFontFormShowing().Add(
             [&result](IRichEditControl*, FontFormShowingEventArgs& e) {
               e.ControllerParameters().SourceCharacterProperties() = Italic();
               e.SetHandled(true);
               e.SetDialogResult(result);
             });
       },
       Make<ShowFontFormCommand>},
      {"paragraph",
       [&result](RichEditDialogRequests& requests) {
         requests.OnParagraphFormShowing().Add(
             [&result](IRichEditControl*, ParagraphFormShowingEventArgs& e) {
               e.ControllerParameters().ParagraphProperties() = Centered();
               e.SetHandled(true);
               e.SetDialogResult(result);
             });
       },
       Make<ShowParagraphFormCommand>},
      {"tabs",
       [&result](RichEditDialogRequests& requests) {
         requests.OnTabsFormShowing().Add(
             [&result](IRichEditControl*, TabsFormShowingEventArgs& e) {
               TabFormattingInfo tabs;
               tabs.Add(TabInfo(1440));
               e.ControllerParameters().TabInfo() = tabs;
               e.ControllerParameters().SetDefaultTabWidth(360);
               e.SetHandled(true);
               e.SetDialogResult(result);
             });
       },
       Make<ShowTabsFormCommand>},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(u"one\rtwo");
    QtDialogForms forms(nullptr);
    RichEditDialogRequests requests(Control(), forms);
    row.handle(requests);
    Control().SetDialogRequests(&requests);
    Select(0, 3);
    const std::u16string before = Document();
    for (const DialogResult cancel : {DialogResult::Cancel, DialogResult::None}) {
      result = cancel;
      row.make(Control())->Execute();
      EXPECT_EQ(Document(), before);
      EXPECT_EQ(Model().History().Count(), 0);
    }
    result = DialogResult::Ok;
    row.make(Control())->Execute();
    const std::u16string applied = Document();
    EXPECT_NE(applied, before);
    EXPECT_EQ(Model().History().Count(), 1);
    EXPECT_EQ(Control().UpdateDepth(), 0);
    // A second accepted dialog on the next paragraph is a second step; undo takes back one.
    Select(4, 7);
    row.make(Control())->Execute();
    EXPECT_EQ(Model().History().Count(), 2);
    Model().History().Undo();
    EXPECT_EQ(Document(), applied);
    Model().History().Undo();
    EXPECT_EQ(Document(), before);
    Control().SetDialogRequests(&dialogs_);
  }
}

// A dialog the user cancels (the recording double never answers) leaves everything alone.
TEST_F(DialogCommandsTest, ACancelledDialogChangesNothing) {
  const Factory makes[] = {Make<ShowFontFormCommand>, Make<ShowParagraphFormCommand>,
                           Make<ShowTabsFormCommand>};
  for (const Factory make : makes) {
    Open(u"one\rtwo");
    Select(0, 5);
    const std::u16string before = Document();
    make(Control())->Execute();
    EXPECT_EQ(dialogs_.Requests().size(), 1U);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(Model().History().Count(), 0);
  }
}

// The tabs command follows the paragraph-tabs capability alone among the capabilities.
TEST_F(DialogCommandsTest, TheParagraphTabsCapabilityRulesTheTabsCommand) {
  using C = DocumentCapability;
  const struct {
    C tabs;
    C paragraph_formatting;
    const char* state;
  } cases[] = {
      {C::Default, C::Default, "enabled visible -"},
      {C::Hidden, C::Default, "- - -"},
      {C::Disabled, C::Default, "- visible -"},
      {C::Enabled, C::Hidden, "enabled visible -"},
  };
  Open(u"one\rtwo");
  Select(1, 1);
  DocumentCapabilitiesOptions& capabilities = *Control().Options().DocumentCapabilities();
  for (const auto& c : cases) {
    capabilities.Set(DocumentCapabilityOption::ParagraphTabs, c.tabs);
    capabilities.Set(DocumentCapabilityOption::ParagraphFormatting, c.paragraph_formatting);
    ShowTabsFormCommand tabs(Control());
    EXPECT_EQ(UiState(tabs), c.state) << static_cast<int>(c.tabs);
    dialogs_.Clear();
    tabs.Execute();
    EXPECT_EQ(dialogs_.Requests().size(), c.state[0] == 'e' ? 1U : 0U) << static_cast<int>(c.tabs);
  }
}

// Under protection the dialogs are offered only where the selection may be edited: the paragraph
// and tabs dialogs need whole editable paragraphs, the font dialog editable text.
TEST_F(DialogCommandsTest, ProtectionDisablesTheDialogsOutsideTheEditableRange) {
  Open(u"one\rtwo");
  RangePermissionInfo alice;
  alice.SetUserName(u"alice");
  Story().Marks().ApplyDocumentPermission(0, 4, alice);
  Model().AuthenticationOptions().SetUserName(u"alice");
  Model().Protection().EnforceDocumentProtection(u"pw");
  const struct {
    Factory make;
    const char* name;
  } commands[] = {{Make<ShowParagraphFormCommand>, "paragraph"},
                  {Make<ShowTabsFormCommand>, "tabs"},
                  {Make<ShowFontFormCommand>, "font"}};
  for (const auto& c : commands) {
    Select(1, 2);
    EXPECT_EQ(UiState(*c.make(Control())), "enabled visible -") << c.name << " inside";
    Select(5, 6);
    std::unique_ptr<Command> outside = c.make(Control());
    EXPECT_EQ(UiState(*outside), "- visible -") << c.name << " outside";
    dialogs_.Clear();
    outside->Execute();
    EXPECT_TRUE(dialogs_.Requests().empty()) << c.name << ": a disabled command opens no dialog";
  }
}

// Run with a state that carries no value of the dialog's type, an accepted dialog raises the
// internal error and changes nothing; every update the run opened is closed again, so the next
// run applies as usual.
TEST_F(DialogCommandsTest, AStateWithoutTheDialogsValueRaisesTheInternalError) {
  struct Row {
    const char* name;
    Factory make;
    std::function<void()> accept;
  };
  const Row rows[] = {
      {"font", Make<ShowFontFormCommand>, [this] { dialogs_.font_callback(Italic()); }},
      {"paragraph", Make<ShowParagraphFormCommand>,
       [this] { dialogs_.paragraph_callback(Centered()); }},
      {"tabs", Make<ShowTabsFormCommand>,
       [this] {
         TabFormattingInfo tabs;
         tabs.Add(TabInfo(1440));
         dialogs_.tabs_callback(tabs, 360);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(u"one\rtwo");
    Select(0, 3);
    const std::u16string before = Document();
    std::unique_ptr<Command> command = row.make(Control());
    DefaultCommandUIState plain;
    command->ForceExecute(plain);
    ASSERT_EQ(dialogs_.Requests().size(), 1U);
    try {
      row.accept();
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), u"An internal error occurred");
    }
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(Model().History().Count(), 0);
    EXPECT_EQ(Control().UpdateDepth(), 0);
    // The same dialog answered inside the run, as the control's handled event does: the error
    // leaves the run with its updates closed.
    QtDialogForms forms(nullptr);
    RichEditDialogRequests requests(Control(), forms);
    const auto handle = [](auto& e) {
      e.SetHandled(true);
      e.SetDialogResult(DialogResult::Ok);
    };
    requests.OnFontFormShowing().Add([&](IRichEditControl*, FontFormShowingEventArgs& e) {
      e.ControllerParameters().SourceCharacterProperties() = Italic();
      handle(e);
    });
    requests.OnParagraphFormShowing().Add([&](IRichEditControl*, ParagraphFormShowingEventArgs& e) {
      e.ControllerParameters().ParagraphProperties() = Centered();
      handle(e);
    });
    requests.OnTabsFormShowing().Add([&](IRichEditControl*, TabsFormShowingEventArgs& e) {
      TabFormattingInfo tabs;
      tabs.Add(TabInfo(1440));
      e.ControllerParameters().TabInfo() = tabs;
      handle(e);
    });
    Control().SetDialogRequests(&requests);
    try {
      row.make(Control())->ForceExecute(plain);
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), u"An internal error occurred");
    }
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(Control().UpdateDepth(), 0);
    row.make(Control())->Execute();
    EXPECT_NE(Document(), before);
    EXPECT_EQ(Model().History().Count(), 1);
    Control().SetDialogRequests(&dialogs_);
  }
}

}  // namespace
}  // namespace qw::testing

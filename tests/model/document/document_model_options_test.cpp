/*
 * Checks how a document model reacts to changes of its options and settings, and what it keeps,
 * renews or passes on when it is cleared or makes a field result model. An option that affects
 * layout adds change actions to an update, and the tests read them when that update ends. Other
 * changes are seen through the model's events or by asking the model again. The fixture holds one
 * model, which a test may replace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/exception.h"
#include "model/core/control_options.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_options.h"
#include "model/document/document_syntax_highlight.h"
#include "model/document/document_table_defaults.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

class DocumentModelOptionsTest : public ::testing::Test {
 protected:
  // The change actions of every update that ends, merged.
  DocumentModelChangeActions ActionsOf(const std::function<void()>& change) {
    DocumentModelChangeActions actions;
    // The actions are merged while the update is ending, because its deferred changes are gone
    // afterwards. One change may run several updates, hence the merging.
    const EventToken token = model_->Events().EndDocumentUpdate().Add(
        [&actions](DocumentModel*, const DocumentUpdateCompleteEventArgs& args) {
          actions |=
              static_cast<DocumentModelDeferredChanges*>(args.DeferredChanges())->ChangeActions();
        });
    // A change that runs no update leaves the set empty, just like an update without actions.
    change();
    // The handler refers to a local variable, so it must go before this function returns; a later
    // update would otherwise write to a variable that no longer exists.
    model_->Events().EndDocumentUpdate().Remove(token);
    return actions;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The bookmark colour is the counter-example: it must ask for neither a new layout nor a redraw,
// so the actions cannot simply come with every option.
TEST_F(DocumentModelOptionsTest, TableLayoutOptionsLayTheWholeStoryOutAgain) {
  struct Case {
    const char* name;
    std::function<void(DocumentModel&)> change;
    bool relayout;
  };
  const Case cases[] = {
      {"simple view margins",
       [](DocumentModel& m) {
         m.Options().LayoutOptions().SimpleView().SetAllowTablesToExtendIntoMargins(false);
       },
       true},
      {"print view indents",
       [](DocumentModel& m) {
         m.Options().LayoutOptions().PrintLayoutView().SetMatchHorizontalTableIndentsToTextEdge(
             true);
       },
       true},
      {"grid lines",
       [](DocumentModel& m) {
         m.Options().TableOptions().SetGridLines(RichEditTableGridLinesVisibility::Hidden);
       },
       true},
      {"bookmark colour", [](DocumentModel& m) { m.BookmarkOptions().SetColor(0xFF000000); },
       false},
  };
  for (const Case& c : cases) {
    // Each case starts from default options, untouched by the case before. The change reads the
    // model only when it is called, so it gets this new one.
    model_ = DocumentModel::Create();
    const DocumentModelChangeActions actions = ActionsOf([&] { c.change(*model_); });
    EXPECT_EQ(actions.Contains(A::ResetAllPrimaryLayout), c.relayout) << c.name;
    EXPECT_EQ(actions.Contains(A::Redraw), c.relayout) << c.name;
  }
}

TEST_F(DocumentModelOptionsTest, FontSubstitutionFollowsTheBehaviourOption) {
  EXPECT_TRUE(model_->GetUseFontSubstitution());
  // The model's answer follows the option at once, not a value taken when the model was created.
  model_->Options().BehaviorOptions().SetUseFontSubstitution(false);
  EXPECT_FALSE(model_->GetUseFontSubstitution());
}

TEST_F(DocumentModelOptionsTest, OptionsKeepTheirValuesAcrossAClear) {
  model_->Options().SearchOptions().SetRegExResultMaxGuaranteedLength(64);
  // Loading replaces the document's content but must leave the option set above alone.
  SetDocumentPlainText(*model_, u"abc", DocumentModelChangeType::LoadNewDocument);
  EXPECT_EQ(model_->Options().SearchOptions().RegExResultMaxGuaranteedLength(), 64);
}

TEST_F(DocumentModelOptionsTest, TheLineNumberRunIsMadeAgainInTheFirstParagraphAtEveryClear) {
  // The look-up answers a negative index when there is no such style; the run is then expected to
  // have style 0.
  const int32_t line_number_style =
      model_->CharacterStyles().GetStyleIndexByName(CharacterStyleCollection::kLineNumberStyleName);
  // The first pass checks the run of a new model, the second the run made by the clear that ends
  // the first.
  for (int pass = 0; pass < 2; ++pass) {
    // Fetched again in each pass, as the clear at the end of the loop makes a new run; this
    // reference must not be used after it.
    const LineNumberCommonRun& run = model_->LineNumberRun();
    EXPECT_EQ(run.Paragraph(), model_->MainPieceTable()->Paragraphs().First());
    EXPECT_EQ(run.StartIndex(), 0);
    EXPECT_EQ(run.Length(), 1);
    EXPECT_EQ(run.CharacterStyleIndex(), line_number_style >= 0 ? line_number_style : 0);
    model_->MainPieceTable()->InsertText(0, u"text");
    model_->Reinitialize();  // frees the paragraph the run sat in
  }
}

// Asking for either border throws instead of returning one, so callers cannot rely on a default
// here.
TEST_F(DocumentModelOptionsTest, TheEmptyBordersAreNeverMade) {
  EXPECT_THROW(model_->TableDefaults().EmptyTopBorder(), NotImplemented);
  EXPECT_THROW(model_->TableDefaults().EmptyBottomBorder(), NotImplemented);
}

TEST_F(DocumentModelOptionsTest, APageBackgroundChangeIsRaisedByTheModel) {
  int raised = 0;
  model_->Events().PageBackgroundChanged().Add(
      [&raised](DocumentModel*, const EventArgs&) { ++raised; });
  // The change is made on the settings object, yet listeners of the model's own events hear of it,
  // exactly once.
  model_->DocumentSettings().SetPageBackColor(0xFF102030);
  EXPECT_EQ(raised, 1);
}

// Not every field option is passed on: the highlight mode is, while the paste option is false in
// the source and still true in the result. The integrity flag travels as well.
TEST_F(DocumentModelOptionsTest, AFieldResultModelTakesTheFieldDisplaySettings) {
  model_->Options().FieldOptions().SetHighlightMode(FieldsHighlightMode::Always);
  model_->Options().FieldOptions().SetUpdateFieldsOnPaste(false);
  model_->Flags().SetDisableCheckDocumentModelIntegrity(true);
  const std::unique_ptr<DocumentModel> result = model_->GetFieldResultModel();
  EXPECT_TRUE(result->Flags().FieldResultModel());
  EXPECT_TRUE(result->Flags().DisableCheckDocumentModelIntegrity());
  EXPECT_EQ(result->Options().FieldOptions().HighlightMode(), FieldsHighlightMode::Always);
  EXPECT_TRUE(result->Options().FieldOptions().UpdateFieldsOnPaste());
  // Only the new model is marked as a field result; the one it came from stays as it was.
  EXPECT_FALSE(model_->Flags().FieldResultModel());
}

// Forcing a highlight asks for the work through a change action. Listeners for content changes
// must not hear of it, since no text was edited.
TEST_F(DocumentModelOptionsTest, ForcedSyntaxHighlightRaisesNoContentChange) {
  int content_changed = 0;
  model_->Events().ContentChanged().Add(
      [&content_changed](DocumentModel*, const EventArgs&) { ++content_changed; });
  const DocumentModelChangeActions actions = ActionsOf([&] { model_->SyntaxHighlight().Force(); });
  EXPECT_TRUE(actions.Contains(A::ForceSyntaxHighlight));
  EXPECT_EQ(content_changed, 0);
  // Carrying out the highlight directly is refused with an exception, unlike the request above.
  EXPECT_THROW(model_->SyntaxHighlight().Perform(), NotImplemented);
}

}  // namespace
}  // namespace qw

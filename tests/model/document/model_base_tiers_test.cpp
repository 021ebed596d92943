/*
 * Checks a document model from the outside: when it counts as empty, what kind each story reports,
 * when the active story is valid, and how the formatting mark options switch hidden text. Further
 * tests cover web page margins, the reset of formatting to the cache defaults, and two operations
 * on a story's runs: visiting those in a range and reading text between two positions. Tests that
 * need a model create their own, so nothing passes from one test to another. Within a test the
 * steps build on each other, and an expectation often rests on the state the previous step left.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/web_settings.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"
#include "model/formatting/document_cache.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// Gives the derived type with its editing methods. The cast makes no runtime check, so the
// argument must be non-null and point to a real PieceTable, as the stories passed here do.
PieceTable& AsPieceTable(CustomPieceTable* piece_table) {
  return static_cast<PieceTable&>(*piece_table);
}

TEST(DocumentModelEmptiness, AHeaderOrFooterWithTextMakesTheDocumentNonEmpty) {
  auto model = DocumentModel::Create();
  Section& section = *model->Sections().First();
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  section.Footers().Add(RichEditHeaderFooterType::First);
  EXPECT_TRUE(model->IsEmpty());  // headers and footers that hold nothing do not count

  // Looked up by the type it was added under; the section has an Odd header but a First footer, so
  // the two types must not be mixed up.
  PieceTable& footer =
      AsPieceTable(section.Footers().GetObject(RichEditHeaderFooterType::First)->PieceTable());
  footer.InsertText(0, u"page");
  EXPECT_FALSE(model->IsEmpty());
  // A single undo has to take back the whole insert, leaving the footer in place but without text.
  model->Undo();
  EXPECT_TRUE(model->IsEmpty());
}

TEST(DocumentModelStories, EveryStoryAnswersItsKind) {
  auto model = DocumentModel::Create();
  Section& section = *model->Sections().First();
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  section.Footers().Add(RichEditHeaderFooterType::Odd);
  struct Case {
    const char* name;
    CustomPieceTable* story;
    // Positions matter: the list built in the loop below must keep this same order, or flags are
    // compared with the wrong answers.
    std::vector<bool> kind;  // main, header/footer, header, footer, note, foot, end, referenced
  };
  // The notes expect false in the last place because they are created without a reference run; the
  // main story, header and footer count as referenced from the start.
  const std::vector<Case> cases = {
      {"main", model->MainPieceTable(), {true, false, false, false, false, false, false, true}},
      {"header",
       section.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable(),
       {false, true, true, false, false, false, false, true}},
      {"footer",
       section.Footers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable(),
       {false, true, false, true, false, false, false, true}},
      {"foot note",
       model->Stories().CreateFootNote()->PieceTable(),
       {false, false, false, false, true, true, false, false}},
      {"end note",
       model->Stories().CreateEndNote()->PieceTable(),
       {false, false, false, false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    // Puts the story's name into the failure message, since the expectations in this loop are the
    // same lines for all five cases.
    SCOPED_TRACE(c.name);
    const ContentTypeBase& kind = *c.story->ContentType();
    EXPECT_EQ(std::vector<bool>({kind.IsMain(), kind.IsHeaderFooter(), kind.IsHeader(),
                                 kind.IsFooter(), kind.IsNote(), kind.IsFootNote(),
                                 kind.IsEndNote(), kind.IsReferenced()}),
              c.kind);
    EXPECT_FALSE(kind.IsTextBox());
    EXPECT_FALSE(kind.IsComment());
    // The story's own shortcut must agree with its content type; kind[0] is the main flag.
    EXPECT_EQ(c.story->IsMain(), c.kind[0]);
  }
}

TEST(DocumentModelStories, TheActiveStoryIsValidOnlyWhileTheDocumentReferencesIt) {
  auto model = DocumentModel::Create();
  EXPECT_TRUE(model->ValidateActivePieceTable());
  FootNote* note = model->Stories().CreateFootNote();
  model->SetActivePieceTable(note->PieceTable());
  EXPECT_FALSE(model->ValidateActivePieceTable());  // no reference run points at the note yet
  // A new document already has a run 0, so no text has to be inserted first. Setting the reference
  // is the one change between the two answers.
  note->SetReferenceRun(model->MainPieceTable()->Run(0));
  EXPECT_TRUE(model->ValidateActivePieceTable());
}

TEST(HiddenTextVisibility, TheOptionsSwitchEveryStoryAndOnlyOnChange) {
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  PieceTable& note = AsPieceTable(model->Stories().CreateFootNote()->PieceTable());
  for (PieceTable* story : {&main, &note}) {
    story->InsertText(0, u"abc");
    story->Run(0)->CharacterProperties().SetHidden(true);
  }
  // Asks each story for its filter again on every call, so a filter that an option change swaps
  // for another is seen. The pair is main story first, then foot note.
  auto visible = [&] {
    return std::make_pair(main.GetVisibleTextFilter().IsRunVisible(0),
                          note.GetVisibleTextFilter().IsRunVisible(0));
  };
  EXPECT_EQ(visible(), std::make_pair(false, false));

  model->FormattingMarkVisibilityOptions().SetShowHiddenText(true);
  EXPECT_EQ(visible(), std::make_pair(true, true));
  model->FormattingMarkVisibilityOptions().SetShowHiddenText(false);
  EXPECT_EQ(visible(), std::make_pair(false, false));

  // Showing hidden text as marked keeps it in the text flow as well.
  model->FormattingMarkVisibilityOptions().SetHiddenText(RichEditFormattingMarkVisibility::Visible);
  // SetShowHiddenText is still false here, so the visibility comes from this option alone: either
  // of the two is enough.
  EXPECT_EQ(visible(), std::make_pair(true, true));
  model->FormattingMarkVisibilityOptions().SetHiddenText(RichEditFormattingMarkVisibility::Hidden);
  EXPECT_EQ(visible(), std::make_pair(false, false));

  int32_t changes = 0;
  // Added after the switches above, so the count starts at zero for the calls that follow.
  model->FormattingMarkVisibilityOptions().Changed().Add(
      [&](FormattingMarkVisibilityOption) { ++changes; });
  // Both calls write the value the option already holds, which must raise no event.
  model->FormattingMarkVisibilityOptions().SetShowHiddenText(false);
  model->FormattingMarkVisibilityOptions().SetTabCharacter(RichEditFormattingMarkVisibility::Auto);
  EXPECT_EQ(changes, 0);
  model->FormattingMarkVisibilityOptions().SetTabCharacter(
      RichEditFormattingMarkVisibility::Visible);
  EXPECT_EQ(changes, 1);
  // A change to another mark is reported but must leave hidden text hidden.
  EXPECT_EQ(visible(), std::make_pair(false, false));
}

TEST(HiddenTextVisibility, ARebuiltDocumentFollowsItsNewOptions) {
  auto model = DocumentModel::Create();
  model->Reinitialize();
  // The story and the options are both fetched after Reinitialize, so the test works on the
  // objects the rebuilt model uses and checks that they are connected to each other.
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, u"abc");
  main.Run(0)->CharacterProperties().SetHidden(true);
  model->FormattingMarkVisibilityOptions().SetShowHiddenText(true);
  EXPECT_TRUE(main.GetVisibleTextFilter().IsRunVisible(0));
}

TEST(WebSettings, BodyMarginsAreSetWhenAnyMarginIsNotZero) {
  // Setter and value pairs, one per margin. The -5 shows that the test is for not zero, not for
  // greater than zero.
  const std::vector<std::pair<void (WebSettings::*)(int32_t), int32_t>> cases = {
      {&WebSettings::SetLeftMargin, 1},
      {&WebSettings::SetTopMargin, -5},
      {&WebSettings::SetRightMargin, 720},
      {&WebSettings::SetBottomMargin, 2},
  };
  EXPECT_FALSE(WebSettings().IsBodyMarginsSet());
  for (const auto& [set, value] : cases) {
    // Fresh settings for each case keep the other three margins at their defaults, so one margin
    // must be enough. Writing 0 back must clear the answer, which therefore follows the values and
    // not the fact that a setter was called.
    WebSettings settings;
    (settings.*set)(value);
    EXPECT_TRUE(settings.IsBodyMarginsSet());
    (settings.*set)(0);
    EXPECT_FALSE(settings.IsBodyMarginsSet());
  }
}

TEST(EmptyFormatting, NewAndResetFormattingHoldTheCacheDefaultsWithNothingSet) {
  auto model = DocumentModel::Create();
  auto character = model->CreateEmptyCharacterFormatting();
  // Two changes give the reset something to undo; without them the checks below would hold for a
  // reset that does nothing.
  character->SetFontBold(true);
  character->SetFontName(u"Arial");
  model->ResetCharacterFormatting(*character);
  EXPECT_EQ(character->Options().Value(), 0);
  EXPECT_TRUE(character->Info() == model->Cache().CharacterFormattingInfoCache().DefaultItem());

  auto paragraph = model->CreateEmptyParagraphFormatting();
  EXPECT_EQ(paragraph->Options().Value(), 0u);
  EXPECT_TRUE(paragraph->Info() == model->Cache().ParagraphFormattingInfoCache().DefaultItem());
  paragraph->SetLeftIndent(720);
  // Proves that the indent was recorded as set, so the zero after the reset is the work of the
  // reset.
  EXPECT_NE(paragraph->Options().Value(), 0u);
  model->ResetParagraphFormatting(*paragraph);
  EXPECT_EQ(paragraph->Options().Value(), 0u);
  EXPECT_TRUE(paragraph->Info() == model->Cache().ParagraphFormattingInfoCache().DefaultItem());
}

// The defaulted comparison lets whole vectors of visits be compared at once, index and text
// together.
struct VisitedRun {
  int32_t run_index;
  std::u16string text;
  bool operator==(const VisitedRun&) const = default;
};

// Changes no run; it notes each one it is handed, in the order of the calls. It keeps a reference
// to the story, which must outlive it.
class RecordingModifier : public RunPropertyModifierBase {
 public:
  explicit RecordingModifier(const PieceTable& piece_table) : piece_table_(piece_table) {}
  void ModifyTextRun(RunBase& run, int32_t run_index) override {
    // The text is stored as a string of its own at the time of the visit. The cast is unchecked
    // and relies on the story's runs being TextRunBase.
    visited.push_back(
        {run_index, static_cast<TextRunBase&>(run).GetRawText(piece_table_.TextBuffer())});
  }
  std::vector<VisitedRun> visited;

 private:
  const PieceTable& piece_table_;
};

TEST(ModifyRunsInParagraphs, EveryRunOfTheRangeIsVisitedOnceInStoryOrder) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"abcd");
  // The mark takes position 4, right after "abcd", so "ef" starts at 5.
  pt.InsertParagraph(4);
  pt.InsertText(5, u"ef");
  // "ab" | "cd" | ¶ | "e" | "f" | ¶ once the range 2..5 is cut out of its runs.
  RunInfo info = pt.ObtainAffectedRunInfo(2, 4);
  RecordingModifier modifier(pt);
  pt.ModifyRunsInParagraphs(info, modifier);
  // Start 2 and length 4 cover c, d, the mark and e. The visit crosses from the first paragraph
  // into the second, and the neighbours "ab" and "f" stay out; the mark's raw text is a carriage
  // return.
  EXPECT_EQ(modifier.visited, (std::vector<VisitedRun>{{1, u"cd"}, {2, u"\r"}, {3, u"e"}}));
}

TEST(GetTextFromSingleRun, GivesTheRunCharactersBetweenTwoOffsetsBothIncluded) {
  auto model = DocumentModel::Create();
  PieceTable& pt = *model->MainPieceTable();
  pt.InsertText(0, u"hello");
  pt.InsertText(0, u"X");  // a second run, so that the run's buffer start is not 0
  // Run 1 is "hello" after the insert in front of it; offsets 1 to 3 give 3 - 1 + 1 = 3
  // characters.
  EXPECT_EQ(pt.GetTextFromSingleRun(FormatterPosition(1, 1, 0), FormatterPosition(1, 3, 4)),
            u"ell");
  // Equal offsets still give one character, because the end is included.
  EXPECT_EQ(pt.GetTextFromSingleRun(FormatterPosition(0, 0, 0), FormatterPosition(0, 0, 0)), u"X");
}

}  // namespace
}  // namespace qw

// What an edit through the inner control's document does to the active view's layout: the
// change handler lays out again from the right paragraph, the view shows the new text, and the
// caret finds its place in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "base/finally.h"
#include "commands/editing/insert_commands.h"
#include "commands/editing/keyboard_commands.h"
#include "commands/formatting/character_commands.h"
#include "commands/structure/section_break_commands.h"
#include "control/server/document_changes_handler.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/history.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/character_properties.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/table_editing/table_command_operations.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "recording_control.h"
#include "support/layout_dump.h"
#include "support/walk_environment.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"

namespace qw {
namespace {

using testing::DumpPages;
using testing::RecordingControl;
using Action = DocumentModelChangeAction;
using Id = RichEditCommandId;

// Reads the control's pages as a paint does: once its secondary layout is done, with the layout
// token, so that the worker keeps off the boxes being read.
template <typename Read>
auto ReadRendered(InnerRichEditControl& inner, Read read) {
  BackgroundFormatter& formatter = *inner.Formatter();
  formatter.BeginDocumentRendering(nullptr);
  Finally end_rendering([&formatter] { formatter.EndDocumentRendering(); });
  return read();
}

// The pages a view's layout begins, on either thread, while this lives.
class PagesBegun {
 public:
  explicit PagesBegun(RichEditView& view) : controller_(view.FormattingController()) {
    token_ = controller_.PageFormattingStarted().Add(
        [this](DocumentFormattingController*, const PageFormattingCompleteEventArgs& e) {
          const std::lock_guard lock(mutex_);
          pages_.push_back(e.page);
        });
  }
  ~PagesBegun() { controller_.PageFormattingStarted().Remove(token_); }
  PagesBegun(const PagesBegun&) = delete;
  PagesBegun& operator=(const PagesBegun&) = delete;

  void Clear() {
    const std::lock_guard lock(mutex_);
    pages_.clear();
  }
  size_t Count() {
    const std::lock_guard lock(mutex_);
    return pages_.size();
  }
  bool Began(const Page* page) {
    const std::lock_guard lock(mutex_);
    return std::ranges::count(pages_, page) > 0;
  }

 private:
  DocumentFormattingController& controller_;
  EventToken token_ = 0;
  std::mutex mutex_;
  std::vector<const Page*> pages_;
};

class ChangeHandlingTest : public ::testing::Test {
 protected:
  void SetUp() override { control_ = std::make_unique<RecordingControl>(); }
  InnerRichEditControl& Inner() { return *control_->inner; }
  DocumentModel& Model() { return Inner().GetDocumentModel(); }
  PieceTable& Story() { return *Model().MainPieceTable(); }
  RichEditView& View() { return *Inner().ActiveView(); }

  // The page that holds `at` and the pages before the one before it, as laid out now.
  struct KeyPage {
    int32_t index = 0;
    std::vector<const Page*> before;
  };
  KeyPage PagesBeforeKey(int32_t at) {
    KeyPage key;
    ReadRendered(Inner(), [&] {
      PageCollection& pages = View().DocumentLayout().Pages();
      while (key.index + 1 < pages.Count() &&
             pages.GetItem(key.index + 1)->GetFirstPosition(Story()).LogPosition() <= at)
        ++key.index;
      for (int32_t p = 0; p + 1 < key.index; ++p) key.before.push_back(pages.GetItem(p));
    });
    return key;
  }

  // The text, laid out to the end; paragraphs split at '\n'.
  void Open(std::u16string_view text) {
    Inner().SetText(text);
    Settle();
  }
  void Settle() {
    Inner().Formatter()->WaitForPrimaryLayoutComplete();
    control_->Pump();
  }
  void Select(int32_t start, int32_t end) {
    Model().Selection().SetStart(start);
    Model().Selection().SetEnd(end);
  }

  // The model's text, a paragraph mark as '|'.
  std::u16string ModelText() {
    std::u16string text = Story().GetPlainText(0, Story().DocumentEndLogPosition() + 1);
    std::u16string out;
    for (char16_t c : text) {
      if (c == u'\r') out += u'|';
      if (c != u'\r' && c != u'\n') out += c;
    }
    return out;
  }

  // What the view's pages show, row by row, a paragraph mark as '|'.
  std::u16string LaidOutText() {
    return ReadRendered(Inner(), [this] { return LaidOutTextNow(); });
  }
  std::u16string LaidOutTextNow() {
    std::u16string out;
    PageCollection& pages = View().DocumentLayout().Pages();
    for (int32_t p = 0; p < pages.Count(); ++p) {
      PageAreaCollection& areas = pages.GetItem(p)->Areas();
      for (int32_t a = 0; a < areas.Count(); ++a) {
        ColumnCollection& columns = areas.GetItem(a)->Columns();
        for (int32_t k = 0; k < columns.Count(); ++k) {
          RowCollection& rows = columns.GetItem(k)->Rows();
          for (int32_t r = 0; r < rows.Count(); ++r) {
            BoxCollection& boxes = rows.GetItem(r)->Boxes();
            for (int32_t b = 0; b < boxes.Count(); ++b) {
              for (char16_t c : boxes.GetItem(b)->GetText(Story())) {
                if (c == u'\r' || c == u'\u00B6')
                  out += u'|';
                else if (c != u'\n')
                  out += c;
              }
            }
          }
        }
      }
    }
    return out;
  }

  // A second control with the same text, laid out anew after every step: what this control,
  // laid out as its change handling resets it, must equal. `prepare` runs on each model before its
  // pages are made short (a few rows each).
  void OpenBesideFreshTwin(const std::u16string& text,
                           const std::function<void(DocumentModel&)>& prepare = {});
  // Does `act` to both controls, lays the twin out anew and expects the same pages, line by line.
  void StepBesideFreshTwin(const std::function<void(InnerRichEditControl&)>& act);
  // Letters, Backspace and Enter at seeded places outside tables in a document of short pages that
  // `prepare` fills, and now and then the control's undo and redo, each beside the fresh twin.
  // A letter after the first at its place and a Backspace each lay out at most `most_pages_a_key`
  // pages. The walk goes to 12 places from `seed`; QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and
  // QW_RANDOM_STEPS (the places) walk others or more.
  void WalkBesideFreshTwin(uint32_t seed, const std::function<void(DocumentModel&)>& prepare,
                           size_t most_pages_a_key);
  void WalkSeedBesideFreshTwin(uint32_t seed, const std::function<void(DocumentModel&)>& prepare,
                               size_t most_pages_a_key, uint32_t places);

  std::unique_ptr<RecordingControl> control_;
  std::unique_ptr<RecordingControl> twin_;
};

// Each key over a paragraph mark, through the inner control's commands, on a freshly laid-out
// print layout view: the edit is laid out again and the caret stands in the new layout.
TEST_F(ChangeHandlingTest, KeysOverAParagraphMarkRelayOutAndPlaceTheCaret) {
  struct Case {
    const char* name;
    int32_t start, end;
    std::u16string typed;  // empty: the key of `id`
    Id id;
    std::u16string text;
    int32_t caret;
  };
  // "alpha beta|gamma delta epsilon|zeta": the first mark at 10, the second paragraph at 11.
  const std::vector<Case> cases{
      {"backspace at a paragraph start", 11, 11, u"", Id::BackSpaceKey,
       u"alpha betagamma delta epsilon|zeta|", 10},
      {"backspace at the last paragraph", 31, 31, u"", Id::BackSpaceKey,
       u"alpha beta|gamma delta epsilonzeta|", 30},
      {"delete over a mark", 8, 13, u"", Id::Delete, u"alpha bemma delta epsilon|zeta|", 8},
      {"backspace over a mark", 8, 13, u"", Id::BackSpaceKey, u"alpha bemma delta epsilon|zeta|",
       8},
      {"typing over a mark", 8, 13, u"x", Id::InsertText, u"alpha bexmma delta epsilon|zeta|", 9},
      {"enter over a mark", 8, 13, u"", Id::EnterKey, u"alpha be|mma delta epsilon|zeta|", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control_ = std::make_unique<RecordingControl>();
    Open(u"alpha beta\ngamma delta epsilon\nzeta");
    ASSERT_EQ(LaidOutText(), u"alpha beta|gamma delta epsilon|zeta|");
    Select(c.start, c.end);
    if (c.id == Id::EnterKey) {
      EnterKeyCommand(Inner().RichEditControl()).Execute();
    } else {
      std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(c.id);
      ASSERT_NE(command, nullptr);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(command.get())) insert->SetText(c.typed);
      EXPECT_NO_THROW(command->Execute());
    }
    EXPECT_EQ(ModelText(), c.text);
    EXPECT_EQ(Model().Selection().End(), c.caret);
    Settle();
    EXPECT_EQ(LaidOutText(), c.text);
    CaretPosition& caret = View().CaretPosition();
    ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
    EXPECT_EQ(caret.LogPosition(), c.caret);
    ASSERT_NE(caret.LayoutPosition().GetRow(), nullptr);
  }
}

TEST_F(ChangeHandlingTest, TypingInALiveViewIsShownAfterEachKey) {
  Open(u"ab\ncd");
  const std::u16string typed = u"xyz";
  for (size_t i = 0; i < typed.size(); ++i) {
    Select(2 + static_cast<int32_t>(i), 2 + static_cast<int32_t>(i));
    std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertText);
    static_cast<InsertTextCommand&>(*command).SetText(typed.substr(i, 1));
    command->Execute();
    // The caret reads the layout at once, with no wait in between.
    ASSERT_TRUE(View().CaretPosition().Update(DocumentLayoutDetailsLevel::Character));
    EXPECT_EQ(View().CaretPosition().LogPosition(), 3 + static_cast<int32_t>(i));
  }
  Settle();
  EXPECT_EQ(LaidOutText(), u"abxyz|cd|");
}

// ---- The reset position of an edit

// How a story is prepared before the change; the paragraph whose start layout restarts from.
struct ResetCase {
  const char* name;
  std::u16string text;
  void (*prepare)(PieceTable& story);
  int32_t changed_paragraph;
  int32_t reset_paragraph;
};

void HideMark(PieceTable& story, int32_t paragraph) {
  const int32_t run = story.Paragraphs()[paragraph]->LastRunIndex();
  dynamic_cast<TextRunBase&>(*story.Runs()[run]).CharacterProperties().SetHidden(true);
}

void Frame(PieceTable& story, int32_t paragraph) {
  story.Paragraphs()[paragraph]->CreateFrameProperties().SetWidth(1440);
}

class ResetPositionTest : public ChangeHandlingTest,
                          public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetPositionTest, StartsAtTheFirstParagraphOfTheChangedBlock) {
  const ResetCase& c = GetParam();
  Open(c.text);
  if (c.prepare) {
    // Inside the model's update, as every edit: the layout worker keeps off the story meanwhile.
    UpdateScope update(Model());
    c.prepare(Story());
  }
  Settle();
  const DocumentModelPosition change_start = DocumentModelPosition::FromLogPosition(
      &Story(), Story().Paragraphs()[c.changed_paragraph]->LogPosition() + 1);
  const DocumentModelPosition from = DocumentChangesHandler::CalculateResetFromPosition(
      View().FormattingController(), Story(), change_start,
      DocumentLayoutResetType::PrimaryLayoutFormPosition);
  EXPECT_EQ(from.ParagraphIndex(), c.reset_paragraph);
  EXPECT_EQ(from.LogPosition(), Story().Paragraphs()[c.reset_paragraph]->LogPosition());
  // Any other reset starts where the change does.
  EXPECT_EQ(DocumentChangesHandler::CalculateResetFromPosition(
                View().FormattingController(), Story(), change_start, DocumentLayoutResetType::None)
                .LogPosition(),
            change_start.LogPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ResetPositionTest,
    ::testing::Values(ResetCase{"plain paragraph", u"aa\nbb\ncc\ndd", nullptr, 2, 2},
                      ResetCase{"after hidden marks", u"aa\nbb\ncc\ndd",
                                [](PieceTable& s) {
                                  HideMark(s, 1);
                                  HideMark(s, 2);
                                },
                                3, 1},
                      ResetCase{"contextual spacing", u"aa\nbb\ncc\ndd",
                                [](PieceTable& s) {
                                  s.Paragraphs()[2]->ParagraphProperties().SetContextualSpacing(
                                      true);
                                },
                                2, 1},
                      ResetCase{"framed paragraphs before it", u"aa\nbb\ncc\ndd",
                                [](PieceTable& s) {
                                  Frame(s, 1);
                                  Frame(s, 2);
                                },
                                3, 1},
                      ResetCase{"a framed paragraph in a cell stops the walk",
                                u"aa\nbb\ncc\ndd\nee",
                                [](PieceTable& s) {
                                  ConvertParagraphsToTable(s, 1, 1, 1);
                                  Frame(s, 1);
                                  Frame(s, 2);
                                  Frame(s, 3);
                                },
                                4, 2},
                      ResetCase{"nested table", u"p0\np1\np2\np3\np4\np5",
                                [](PieceTable& s) {
                                  ConvertParagraphsToTable(s, 1, 2, 2);
                                  InsertTable(s, s.Paragraphs()[4]->LogPosition(), 2, 2);
                                },
                                5, 1}),
    [](const ::testing::TestParamInfo<ResetCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(ChangeHandlingTest, AParagraphHoldingOnlyASectionBreakStepsBack) {
  Open(u"text\n\nend");
  Model().InsertSection(Story().Paragraphs()[2]->LogPosition());
  Settle();
  for (int32_t p = 1; p < Story().Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *Story().Paragraphs()[p];
    if (paragraph.Length() != 1 || !RunIs<SectionRun>(Story().Runs()[paragraph.FirstRunIndex()]))
      continue;
    const DocumentModelPosition at = DocumentModelPosition::FromParagraphStart(&Story(), p);
    EXPECT_EQ(DocumentChangesHandler::EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(at)
                  .ParagraphIndex(),
              p - 1);
    return;
  }
  FAIL() << "no paragraph holds only a section break";
}

// A section break at a paragraph's start in a laid-out section of unequal columns: the caret reads
// the new layout, not rows of the old one that name text the break moved.
TEST_F(ChangeHandlingTest, ASectionBreakAtAParagraphStartInUnequalColumnsPlacesTheCaret) {
  Open(u"one\ntwo");
  Section& section = *Model().Sections().First();
  section.Columns().SetEqualWidthColumns(false);
  std::vector<std::unique_ptr<ColumnInfo>> infos;
  infos.push_back(std::make_unique<ColumnInfo>(ColumnInfo{3000, 720}));
  infos.push_back(std::make_unique<ColumnInfo>(ColumnInfo{5640, 0}));
  section.Columns().SetColumns(std::move(infos));
  BackgroundFormatter& formatter = *Inner().Formatter();
  formatter.BeginDocumentUpdate();
  formatter.NotifyDocumentChanged(DocumentModelPosition::FromParagraphStart(&Story(), 0),
                                  DocumentModelPosition::FromParagraphStart(&Story(), 1),
                                  DocumentLayoutResetType::AllPrimaryLayout);
  formatter.EndDocumentUpdate();
  Settle();
  Select(4, 4);
  std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertSectionBreakNextPage);
  ASSERT_NE(command, nullptr);
  EXPECT_NO_THROW(command->Execute());
  CaretPosition& caret = View().CaretPosition();
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  Settle();
  EXPECT_EQ(Model().Sections().Count(), 2);
  EXPECT_EQ(Model().Sections().GetItem(1)->Columns().EqualWidthColumns(), false);
  EXPECT_EQ(ModelText(), u"one||two|");
  EXPECT_EQ(LaidOutText(), u"one|\u001Dtwo|");  // the break shows as its section mark
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  EXPECT_EQ(caret.LogPosition(), Model().Selection().End());
}

// ---- The handler over a change set

TEST_F(ChangeHandlingTest, AFullResetStartsAtTheStoryStartAndAnEndBeforeTheStartBecomesIt) {
  Open(u"aa\nbb\ncc");
  BackgroundFormatter& formatter = *Inner().Formatter();
  ServerDocumentChangesHandler handler(formatter, View().FormattingController());
  formatter.BeginDocumentUpdate();
  {
    DocumentModelDeferredChanges changes(Model());
    const int32_t run = Story().Paragraphs()[2]->FirstRunIndex();
    changes.ApplyChanges(Story(), {Action::ResetAllPrimaryLayout}, run, run);
    const DocumentModelPosition from = handler.NotifyDocumentChanged(
        Story(), changes, false, DocumentLayoutResetType::AllPrimaryLayout);
    EXPECT_EQ(from.LogPosition(), 0);
    EXPECT_EQ(formatter.SecondaryLayoutStart().LogPosition(), 0);
  }
  {
    // Nothing changed: the change runs from the story's end back to its start.
    DocumentModelDeferredChanges changes(Model());
    handler.NotifyDocumentChanged(Story(), changes, false,
                                  DocumentLayoutResetType::SecondaryLayout);
    EXPECT_EQ(formatter.SecondaryLayoutEnd().LogPosition(),
              formatter.SecondaryLayoutStart().LogPosition());
    // The server's handler tells nobody of a change that resets nothing.
    EXPECT_FALSE(
        handler.NotifyDocumentChanged(Story(), changes, false, DocumentLayoutResetType::None)
            .IsValid());
  }
  formatter.EndDocumentUpdate();
}

// A change that resets no layout (nothing changed, a selection moved) keeps the secondary range
// the view set: with nothing changed its bounds are the story's end, on no page laid out yet.
TEST_F(ChangeHandlingTest, AChangeThatResetsNoLayoutLeavesTheSecondaryRangeWhereItWas) {
  Open(u"aa\nbb\ncc");
  BackgroundFormatter& formatter = *Inner().Formatter();
  ControlDocumentChangesHandler handler(View(), formatter);
  const int32_t first = Story().Paragraphs()[0]->FirstRunIndex();
  struct Case {
    const char* name;
    std::function<void(DocumentModelDeferredChanges&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](DocumentModelDeferredChanges&) {}},
      {"the selection changed",
       [&](DocumentModelDeferredChanges& changes) {
         changes.ApplyChanges(Story(), {Action::RaiseSelectionChanged}, first, first);
       }},
  };
  formatter.BeginDocumentUpdate();
  Finally end_update([&formatter] { formatter.EndDocumentUpdate(); });
  const DocumentModelPosition start = DocumentModelPosition::FromParagraphStart(&Story(), 1);
  const DocumentModelPosition end = DocumentModelPosition::FromParagraphEnd(&Story(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    formatter.UpdateSecondaryPositions(start, end);
    DocumentModelDeferredChanges changes(Model());
    c.change(changes);
    handler.NotifyDocumentChanged(Story(), changes, false, DocumentLayoutResetType::None);
    EXPECT_EQ(formatter.SecondaryLayoutStart().LogPosition(), start.LogPosition());
    EXPECT_EQ(formatter.SecondaryLayoutEnd().LogPosition(), end.LogPosition());
  }
}

TEST_F(ChangeHandlingTest, LayoutInvalidatedNamesThePageLaidOutAgain) {
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += i ? u"\nparagraph of some text" : u"first";
  Open(text);
  const int32_t pages = View().DocumentLayout().Pages().Count();
  ASSERT_GT(pages, 3);
  std::vector<int32_t> invalidated;
  Inner().DocumentLayoutInvalidated().Add([&](IRichEditControl*, const PageFormattedEventArgs& e) {
    invalidated.push_back(e.PageIndex());
  });
  const int32_t last = Story().Paragraphs()[Story().Paragraphs().Count() - 2]->LogPosition();
  Select(last, last);
  std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertText);
  static_cast<InsertTextCommand&>(*command).SetText(u"x");
  command->Execute();
  ASSERT_EQ(invalidated.size(), 1U);
  EXPECT_EQ(invalidated[0], pages - 1);
  {
    UpdateScope update(Model());
    Model().ApplyChangesCore(Story(), {Action::ResetAllPrimaryLayout}, 5, 5);
  }
  ASSERT_EQ(invalidated.size(), 2U);
  EXPECT_EQ(invalidated[1], 0);
  Settle();
  EXPECT_EQ(View().DocumentLayout().Pages().Count(), pages);
}

// A key typed near the start of a long document: the worker lays out the pages up to where they
// come out as before and takes the rest back, and the view shows the new text.
TEST_F(ChangeHandlingTest, AKeyTypedNearTheStartLaysOutOnlyAFewPages) {
  // About 50 lines a page with the control's measurer.
  std::u16string text;
  for (int i = 0; i < 1200; ++i) text += i ? u"\nline of text" : u"first";
  Open(text);
  const int32_t pages = View().DocumentLayout().Pages().Count();
  ASSERT_GE(pages, 20);
  const Page* middle = View().DocumentLayout().Pages().GetItem(pages / 2);
  PagesBegun laid_out(View());
  const int32_t at = Story().Paragraphs()[1]->LogPosition() + 2;
  Select(at, at);
  std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertText);
  static_cast<InsertTextCommand&>(*command).SetText(u"x");
  command->Execute();
  Settle();
  EXPECT_LE(laid_out.Count(), 3u);
  ASSERT_EQ(View().DocumentLayout().Pages().Count(), pages);
  // The middle page is the one laid out before the key.
  EXPECT_EQ(View().DocumentLayout().Pages().GetItem(pages / 2), middle);
  EXPECT_EQ(LaidOutText(), ModelText());
}

void ChangeHandlingTest::OpenBesideFreshTwin(const std::u16string& text,
                                             const std::function<void(DocumentModel&)>& prepare) {
  twin_ = std::make_unique<RecordingControl>();
  for (InnerRichEditControl* inner :
       {&Inner(), static_cast<InnerRichEditControl*>(twin_->inner.get())}) {
    inner->SetText(text);
    DocumentModel& model = inner->GetDocumentModel();
    // Prepared inside the model's update, as every edit: the layout worker keeps off the story
    // (and off the table styles a new table makes) meanwhile.
    UpdateScope update(model);
    if (prepare) prepare(model);
    model.Sections().GetItem(0)->Page().SetHeight(3000);
    model.ApplyChangesCore(*model.MainPieceTable(), {Action::ResetAllPrimaryLayout}, 0, 0);
  }
  Settle();
  twin_->inner->Formatter()->WaitForPrimaryLayoutComplete();
  twin_->Pump();
}

void ChangeHandlingTest::StepBesideFreshTwin(
    const std::function<void(InnerRichEditControl&)>& act) {
  act(Inner());
  Settle();
  InnerRichEditControl& twin = *twin_->inner;
  act(twin);
  {
    DocumentModel& model = twin.GetDocumentModel();
    UpdateScope update(model);
    model.ApplyChangesCore(*model.MainPieceTable(), {Action::ResetAllPrimaryLayout}, 0, 0);
  }
  twin.Formatter()->WaitForPrimaryLayoutComplete();
  twin_->Pump();
  const std::vector<std::string> got = ReadRendered(Inner(), [&] { return DumpPages(View()); });
  const std::vector<std::string> want =
      ReadRendered(twin, [&] { return DumpPages(*twin.ActiveView()); });
  size_t line = 0;
  while (line < got.size() && line < want.size() && got[line] == want[line]) ++line;
  ASSERT_TRUE(line == got.size() && line == want.size())
      << "line " << line << " of " << got.size() << "/" << want.size() << ":\n  "
      << (line < got.size() ? got[line] : "-") << "\n  " << (line < want.size() ? want[line] : "-");
}

// Keys typed at seeded places in the middle and at the end of a paragraph of many pages, some
// undone and done again, each through the control's own change handling: every layout equals
// a fresh one of the same model (a second control laid out anew after each step). A key, the
// first at its place too (it splits the run it falls in, and the model names the typed run, not
// the run split), lays out only the pages from the row before it on, not the paragraph from its
// start.
TEST_F(ChangeHandlingTest, KeysInALongParagraphRestartAtTheirRowAndLayOutAsAFreshLayout) {
  std::mt19937 random(72);
  static const char16_t* const kWords[] = {u"alpha", u"be",  u"gamma", u"delta", u"epsilon",
                                           u"zeta",  u"eta", u"theta", u"iota"};
  std::u16string text = u"title\n";
  for (int32_t i = 0; i < 800; ++i) text += std::u16string(kWords[random() % 9]) + u" ";
  text += u"end\nlast line";
  OpenBesideFreshTwin(text);
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 10);
  ASSERT_EQ(Story().Paragraphs().Count(), 3);

  // The pages laid out, as the worker starts them.
  PagesBegun started(View());
  // Does to both controls what `act` does, then compares the first's layout with the second's
  // laid out anew.
  const auto step = [&](const std::function<void(InnerRichEditControl&)>& act) {
    started.Clear();
    StepBesideFreshTwin(act);
    if (HasFatalFailure()) return;
    ASSERT_EQ(LaidOutText(), ModelText());
  };
  const auto undo = [](InnerRichEditControl& inner) { inner.GetDocumentModel().History().Undo(); };
  const auto redo = [](InnerRichEditControl& inner) { inner.GetDocumentModel().History().Redo(); };
  int32_t late_keys = 0;
  for (int32_t place = 0; place < 9; ++place) {
    SCOPED_TRACE(place);
    const Paragraph& paragraph = *Story().Paragraphs()[1];
    const int32_t end = paragraph.LogPosition() + paragraph.Length() - 1;
    int32_t at = place % 3 == 2 ? end
                                : paragraph.LogPosition() + 1 +
                                      static_cast<int32_t>(random() % (paragraph.Length() - 2));
    for (const char16_t* typed : {u"x", u"y", u" "}) {
      SCOPED_TRACE(at);
      PageCollection& pages = View().DocumentLayout().Pages();
      const auto [key_page, before] = PagesBeforeKey(at);
      step([at, typed](InnerRichEditControl& inner) {
        inner.GetDocumentModel().Selection().SetStart(at);
        inner.GetDocumentModel().Selection().SetEnd(at);
        std::unique_ptr<RichEditCommand> command = inner.CreateCommand(Id::InsertText);
        static_cast<InsertTextCommand&>(*command).SetText(typed);
        command->Execute();
      });
      if (key_page >= 3) {
        // From its paragraph's start the key would lay out every page up to its own again.
        for (size_t p = 0; p < before.size(); ++p) {
          EXPECT_EQ(pages.GetItem(static_cast<int32_t>(p)), before[p]) << "page " << p;
          EXPECT_FALSE(started.Began(before[p]))
              << "page " << p << " laid out again for a key on page " << key_page;
        }
        ++late_keys;
      }
      ++at;
    }
    if (place % 2 == 1) {
      step(undo);
      step(redo);
    }
  }
  EXPECT_GE(late_keys, 12);
}

// The first key at a new caret in a paragraph of many pages splits the run it falls in: the
// model names the typed run (or the run after the text taken out), where the text changes, not
// the run split, which begins at the paragraph's start. Each first key (a letter, or a Backspace)
// at the start, in the middle and at the end of a long paragraph of one run, inside a word just
// made bold, inside a field's result and inside a table cell, each beside a fresh layout of the
// same model, and each undone and done again. A key a few pages into the paragraph lays out from
// the row before it: the pages before the one before its own stay as they were and are not laid out
// again; a key in the table after the paragraph lays out from the table's start.
TEST_F(ChangeHandlingTest, TheFirstKeyAtANewCaretRestartsAtItsRowAndLaysOutAsAFreshLayout) {
  std::mt19937 random(9090);
  static const char16_t* const kWords[] = {u"alpha", u"be",  u"gamma", u"delta", u"epsilon",
                                           u"zeta",  u"eta", u"theta", u"iota"};
  std::u16string text = u"title\n";
  for (int32_t i = 0; i < 800; ++i) text += std::u16string(kWords[random() % 9]) + u" ";
  text += u"end\ncell one\ncell two\ncell three\ncell four\nlast line";
  OpenBesideFreshTwin(text, [](DocumentModel& model) {
    PieceTable& story = *model.MainPieceTable();
    // A field about 80 % into the long paragraph, its code 4 characters, its result the 20
    // after them, shown.
    const Paragraph& paragraph = *story.Paragraphs()[1];
    const int32_t code = paragraph.LogPosition() + paragraph.Length() * 4 / 5;
    Field* field = story.CreateFieldWithResult(code, code + 4, 20);
    ASSERT_NE(field, nullptr);
    story.ToggleFieldCodes(*field);
    ConvertParagraphsToTable(story, 3, 2, 2);
    model.History().Clear();
  });
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 10);
  ASSERT_EQ(Story().Fields().Count(), 1);

  const auto long_paragraph = [this] { return Story().Paragraphs()[1]; };
  const auto field_result = [this] {
    return Story().GetFieldResultRunInfo(*Story().Fields()[0]).Start().LogPosition();
  };
  struct Case {
    const char* name;
    // Where the key goes, in the story as it stands.
    std::function<int32_t()> at;
    Id key;
    // Whether the caret is a few pages into the document.
    bool late;
    // A word made bold about the caret first.
    bool bold = false;
  };
  const auto middle = [=] {
    const Paragraph& p = *long_paragraph();
    return p.LogPosition() + p.Length() / 2 + 3;
  };
  const Case cases[] = {
      {"paragraph start", [=] { return long_paragraph()->LogPosition(); }, Id::InsertText, false},
      {"middle", middle, Id::InsertText, true},
      {"middle, Backspace", [=] { return middle() + 40; }, Id::BackSpaceKey, true},
      {"before the mark",
       [=] { return long_paragraph()->LogPosition() + long_paragraph()->Length() - 1; },
       Id::InsertText, true},
      {"inside a word made bold", [=] { return middle() - 60; }, Id::InsertText, true, true},
      {"inside the field's result", [=] { return field_result() + 10; }, Id::InsertText, true},
      {"inside a cell", [this] { return Story().Paragraphs()[4]->LogPosition() + 3; },
       Id::InsertText, true},
  };
  PagesBegun started(View());
  const auto key = [](Id id, int32_t at) {
    return [id, at](InnerRichEditControl& inner) {
      inner.GetDocumentModel().Selection().SetStart(at);
      inner.GetDocumentModel().Selection().SetEnd(at);
      std::unique_ptr<RichEditCommand> command = inner.CreateCommand(id);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(command.get())) insert->SetText(u"x");
      command->Execute();
    };
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t at = c.at();
    SCOPED_TRACE(at);
    if (c.bold) {
      StepBesideFreshTwin([at](InnerRichEditControl& inner) {
        inner.GetDocumentModel().Selection().SetStart(at - 4);
        inner.GetDocumentModel().Selection().SetEnd(at + 4);
        ToggleFontBoldCommand(inner.RichEditControl()).Execute();
      });
      if (HasFatalFailure()) return;
    }
    PageCollection& pages = View().DocumentLayout().Pages();
    const auto [key_page, before] = PagesBeforeKey(at);
    EXPECT_EQ(key_page >= 3, c.late) << "on page " << key_page;
    started.Clear();
    StepBesideFreshTwin(key(c.key, at));
    if (HasFatalFailure()) return;
    // From its paragraph's start the key would lay out every page up to its own again.
    for (size_t p = 0; c.late && p < before.size(); ++p) {
      EXPECT_EQ(pages.GetItem(static_cast<int32_t>(p)), before[p]) << "page " << p;
      EXPECT_FALSE(started.Began(before[p]))
          << "page " << p << " laid out again for a key on page " << key_page;
    }
    StepBesideFreshTwin([](InnerRichEditControl& inner) { inner.Undo(); });
    if (HasFatalFailure()) return;
    StepBesideFreshTwin([](InnerRichEditControl& inner) { inner.Redo(); });
    if (HasFatalFailure()) return;
  }
}

// An Enter at seeded places in a paragraph of many pages, and the Backspace after it that joins
// the two parts again, each through the control's own commands and change handling: every layout
// equals a fresh one of the same model, and neither key lays out the pages before the one before
// its own again (from the paragraph's start it would lay out every page up to its own).
TEST_F(ChangeHandlingTest, AnEnterAndTheBackspaceJoiningItInALongParagraphRestartAtTheirRow) {
  std::mt19937 random(172);
  static const char16_t* const kWords[] = {u"alpha", u"be",  u"gamma", u"delta", u"epsilon",
                                           u"zeta",  u"eta", u"theta", u"iota"};
  std::u16string text = u"title\n";
  for (int32_t i = 0; i < 800; ++i) text += std::u16string(kWords[random() % 9]) + u" ";
  text += u"end\nlast line";
  OpenBesideFreshTwin(text);
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 10);

  PagesBegun started(View());
  int32_t late_keys = 0;
  for (int32_t place = 0; place < 6; ++place) {
    SCOPED_TRACE(place);
    const Paragraph& paragraph = *Story().Paragraphs()[1];
    // In the paragraph's second half: a first part shorter than a page or so keeps no source
    // of its boxes, and the Backspace lays it out from its start (a page or two).
    const int32_t at = paragraph.LogPosition() + paragraph.Length() / 2 +
                       static_cast<int32_t>(random() % (paragraph.Length() / 2 - 2));
    SCOPED_TRACE(at);
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(enter ? "Enter" : "Backspace");
      // The Backspace stands after the mark the Enter put in.
      const int32_t caret = enter ? at : at + 1;
      const auto [key_page, before] = PagesBeforeKey(at);
      // The boxes of the paragraph's start, held so that none made later takes one's place.
      const auto first_boxes = [this] {
        const SimpleParagraphBoxCollection& cache = *BoxCollectionOf(*Story().Paragraphs()[1]);
        std::vector<Ref<Box>> boxes;
        for (int32_t i = 0; i < cache.Count(); ++i) boxes.emplace_back(cache.GetItem(i));
        return boxes;
      };
      const std::vector<Ref<Box>> boxes_before = first_boxes();
      started.Clear();
      StepBesideFreshTwin([caret, enter](InnerRichEditControl& inner) {
        inner.GetDocumentModel().Selection().SetStart(caret);
        inner.GetDocumentModel().Selection().SetEnd(caret);
        if (enter) {
          EnterKeyCommand(inner.RichEditControl()).Execute();
        } else {
          inner.CreateCommand(Id::BackSpaceKey)->Execute();
        }
      });
      if (HasFatalFailure()) return;
      ASSERT_EQ(LaidOutText(), ModelText());
      ASSERT_EQ(Story().Paragraphs().Count(), enter ? 4 : 3);
      // The first part keeps the boxes of its text, and the paragraph joined again those of the
      // first part: only the boxes about the key are made again.
      const std::vector<Ref<Box>> boxes_after = first_boxes();
      const auto kept = std::count_if(boxes_after.begin(), boxes_after.end(), [&](const auto& box) {
        return std::any_of(boxes_before.begin(), boxes_before.end(),
                           [&](const auto& old) { return old.Get() == box.Get(); });
      });
      EXPECT_GE(kept + 3,
                static_cast<std::ptrdiff_t>(enter ? boxes_after.size() : boxes_before.size()));
      if (key_page < 3) continue;
      PageCollection& pages = View().DocumentLayout().Pages();
      for (size_t p = 0; p < before.size(); ++p) {
        EXPECT_EQ(pages.GetItem(static_cast<int32_t>(p)), before[p]) << "page " << p;
        EXPECT_FALSE(started.Began(before[p]))
            << "page " << p << " laid out again for a key on page " << key_page;
      }
      ++late_keys;
    }
  }
  EXPECT_GE(late_keys, 4);
}

// Keys typed in cells of the middle rows of a long table through the control's own change
// handling: every layout equals a fresh one of the same model. A key
// in a row a few pages into the table lays out from the first row of its page (or of the page
// before), not from the table's start: the pages before those stay as they were.
TEST_F(ChangeHandlingTest, KeysInTheMiddleRowsOfALongTableResumeItAtTheirPage) {
  std::mt19937 random(7272);
  constexpr int32_t kRows = 90;
  std::u16string text = u"title";
  for (int32_t i = 0; i < kRows * 2; ++i)
    text += u"\ncell " + std::u16string(1 + random() % 3, u'w');
  text += u"\nlast line";
  OpenBesideFreshTwin(text, [&](DocumentModel& model) {
    ConvertParagraphsToTable(*model.MainPieceTable(), 1, kRows, 2);
    model.History().Clear();
  });
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 8);

  PagesBegun started(View());
  const auto step = [&](const std::function<void(InnerRichEditControl&)>& act) {
    started.Clear();
    // (Rows of cells side by side are not in story order: the pages are compared.)
    StepBesideFreshTwin(act);
  };
  int32_t resumed = 0;
  for (int32_t key = 0; key < 12; ++key) {
    SCOPED_TRACE(key);
    // A cell of a row from the table's third page on.
    const int32_t row = kRows / 3 + static_cast<int32_t>(random() % (kRows / 2));
    const Paragraph& paragraph =
        *Story().Paragraphs()[1 + row * 2 + static_cast<int32_t>(random() % 2)];
    const int32_t at =
        paragraph.LogPosition() + static_cast<int32_t>(random() % (paragraph.Length() - 1));
    PageCollection& pages = View().DocumentLayout().Pages();
    const auto [key_page, before] = PagesBeforeKey(at);
    step([at](InnerRichEditControl& inner) {
      inner.GetDocumentModel().Selection().SetStart(at);
      inner.GetDocumentModel().Selection().SetEnd(at);
      std::unique_ptr<RichEditCommand> command = inner.CreateCommand(Id::InsertText);
      static_cast<InsertTextCommand&>(*command).SetText(u"x");
      command->Execute();
    });
    bool kept = key_page >= 3;
    for (size_t p = 0; kept && p < before.size(); ++p)
      kept = pages.GetItem(static_cast<int32_t>(p)) == before[p] && !started.Began(before[p]);
    if (kept) ++resumed;
  }
  EXPECT_GE(resumed, 6);
}

// Keys, Backspace and Delete at seeded places in a long paragraph and in cells of a long table,
// through the control's own change handling, and after every third edit the control's undo and
// redo: every layout equals a fresh one of the same model. A key typed at the start of a run adds
// a run of its own and the Backspace after it takes that run out again, so that the runs after
// move by one; the edits after an undo lay out incrementally again over the layout the undo left.
// A word longer than any other typed into a cell widens its column.
TEST_F(ChangeHandlingTest, EditsInCellsAndParagraphsWithTheControlsUndoAndRedoLayOutAsAFreshOne) {
  std::mt19937 random(7373);
  static const char16_t* const kWords[] = {u"alpha", u"be", u"gamma", u"delta", u"eta"};
  constexpr int32_t kRows = 60;
  std::u16string text = u"title\n";
  for (int32_t i = 0; i < 200; ++i) text += std::u16string(kWords[random() % 5]) + u" ";
  text += u"end";
  for (int32_t i = 0; i < kRows * 2; ++i)
    text += u"\ncell " + std::u16string(1 + random() % 3, u'w');
  text += u"\nlast line";
  OpenBesideFreshTwin(text, [&](DocumentModel& model) {
    ConvertParagraphsToTable(*model.MainPieceTable(), 2, kRows, 2);
    model.History().Clear();
  });
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 10);

  const auto step = [&](const std::function<void(InnerRichEditControl&)>& act) {
    // (Rows of cells side by side are not in story order: the pages are compared.)
    StepBesideFreshTwin(act);
  };
  const auto command = [](Id id, int32_t at, std::u16string_view typed) {
    return [id, at, typed = std::u16string(typed)](InnerRichEditControl& inner) {
      inner.GetDocumentModel().Selection().SetStart(at);
      inner.GetDocumentModel().Selection().SetEnd(at);
      std::unique_ptr<RichEditCommand> executed = inner.CreateCommand(id);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(executed.get())) insert->SetText(typed);
      executed->Execute();
    };
  };
  for (int32_t edit = 0; edit < 12; ++edit) {
    SCOPED_TRACE(edit);
    // The long paragraph, or a cell of a row from the table's second page on.
    const int32_t paragraph_index =
        edit % 2 == 0 ? 1
                      : 2 + 2 * (kRows / 4 + static_cast<int32_t>(random() % (kRows / 2))) +
                            static_cast<int32_t>(random() % 2);
    const Paragraph& paragraph = *Story().Paragraphs()[paragraph_index];
    // Inside the paragraph, away from its ends: neither key joins it with its neighbour.
    const int32_t at =
        paragraph.LogPosition() + 1 + static_cast<int32_t>(random() % (paragraph.Length() - 3));
    SCOPED_TRACE(at);
    // A word longer than any other in a cell widens its column in every row of the table: the
    // table is laid out again from its first row.
    if (edit == 5)
      step(command(Id::InsertText, at, u"Pneumonoultramicroscopicsilicovolcanoconiosis"));
    switch (random() % 3) {
      case 0:
        step(command(Id::InsertText, at, u"x"));
        break;
      case 1:
        // The key's own run, taken out again.
        step(command(Id::InsertText, at, u"x"));
        step(command(Id::BackSpaceKey, at + 1, u""));
        break;
      default:
        step(command(Id::Delete, at, u""));
        break;
    }
    if (edit % 3 == 1) {
      step([](InnerRichEditControl& inner) { inner.Undo(); });
      step([](InnerRichEditControl& inner) { inner.Redo(); });
    }
  }
}

// Text deleted inside a paragraph near the start of a long document, forward and back: the
// change ends with the paragraph, so the worker takes the pages after it back as it does for a
// typed key.
TEST_F(ChangeHandlingTest, ADeletionInsideAParagraphNearTheStartLaysOutOnlyAFewPages) {
  std::u16string text;
  for (int i = 0; i < 1200; ++i) text += i ? u"\nline of text" : u"first";
  for (const Id id : {Id::BackSpaceKey, Id::Delete}) {
    SCOPED_TRACE(static_cast<int>(id));
    control_ = std::make_unique<RecordingControl>();
    Open(text);
    const int32_t pages = View().DocumentLayout().Pages().Count();
    ASSERT_GE(pages, 20);
    const Page* middle = View().DocumentLayout().Pages().GetItem(pages / 2);
    PagesBegun laid_out(View());
    const int32_t at = Story().Paragraphs()[1]->LogPosition() + 2;
    Select(at, at);
    Inner().CreateCommand(id)->Execute();
    Settle();
    EXPECT_LE(laid_out.Count(), 3u);
    ASSERT_EQ(View().DocumentLayout().Pages().Count(), pages);
    EXPECT_EQ(View().DocumentLayout().Pages().GetItem(pages / 2), middle);
    EXPECT_EQ(LaidOutText(), ModelText());
  }
}

// Keys typed, text deleted back and forward (inside a paragraph and over a mark), and some of it
// undone and done again, at seeded places in a document of many short pages, each through the
// control's own change handling: after every step the layout equals a fresh one of the same
// model (a second control laid out anew).
TEST_F(ChangeHandlingTest, TypingDeletingAndUndoingLayOutAsAFreshLayout) {
  std::mt19937 random(73);
  static const char16_t* const kWords[] = {u"alpha", u"be", u"gamma", u"delta", u"epsilon"};
  std::u16string text = u"title";
  for (int32_t p = 0; p < 60; ++p) {
    text += u"\n";
    for (int32_t w = 0; w < 4 + p % 9; ++w) text += std::u16string(kWords[random() % 5]) + u" ";
  }
  OpenBesideFreshTwin(text);
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 10);
  // Does to both controls what `act` does, then compares the first's layout with the second's
  // laid out anew.
  const auto step = [&](const std::function<void(InnerRichEditControl&)>& act) {
    StepBesideFreshTwin(act);
    if (HasFatalFailure()) return;
    ASSERT_EQ(LaidOutText(), ModelText());
  };
  const auto command_at = [](int32_t at, Id id, const char16_t* typed) {
    return [at, id, typed](InnerRichEditControl& inner) {
      inner.GetDocumentModel().Selection().SetStart(at);
      inner.GetDocumentModel().Selection().SetEnd(at);
      std::unique_ptr<RichEditCommand> command = inner.CreateCommand(id);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(command.get())) insert->SetText(typed);
      command->Execute();
    };
  };
  // The control's undo and redo.
  const auto history = [](bool undo) {
    return [undo](InnerRichEditControl& inner) { undo ? inner.Undo() : inner.Redo(); };
  };
  const auto undo = history(true);
  const auto redo = history(false);
  for (int32_t place = 0; place < 12; ++place) {
    SCOPED_TRACE(place);
    const int32_t count = Story().Paragraphs().Count();
    const Paragraph& paragraph =
        *Story().Paragraphs()[1 + static_cast<int32_t>(random() % (count - 2))];
    // Inside the paragraph, a few characters after its start; every fourth place at its start,
    // where Backspace joins it with the paragraph before.
    const int32_t at = paragraph.LogPosition() + (place % 4 == 3 ? 0 : 3);
    SCOPED_TRACE(at);
    ASSERT_NO_FATAL_FAILURE(step(command_at(at, Id::InsertText, u"x")));
    ASSERT_NO_FATAL_FAILURE(step(command_at(at + 1, Id::InsertText, u"y")));
    ASSERT_NO_FATAL_FAILURE(step(command_at(at + 2, Id::BackSpaceKey, nullptr)));
    if (place % 4 == 3) {
      ASSERT_NO_FATAL_FAILURE(step(command_at(at, Id::BackSpaceKey, nullptr)));
    } else {
      ASSERT_NO_FATAL_FAILURE(step(command_at(at, Id::Delete, nullptr)));
    }
    if (place % 2 == 1) {
      ASSERT_NO_FATAL_FAILURE(step(undo));
      ASSERT_NO_FATAL_FAILURE(step(undo));
      ASSERT_NO_FATAL_FAILURE(step(redo));
    }
  }
}

// Rich text and HTML pasted through the control's paste command, as Ctrl+V pastes them: the
// converted content goes in through the copy of an intermediate model, whose runs and
// paragraphs the layout hears of only through the change the paste records. After each paste,
// and after the keys typed over what it left, the layout equals a fresh one of the same model.
TEST_F(ChangeHandlingTest, PastedRichTextAndHtmlLayOutAsAFreshLayout) {
  InitializeDocumentEngine();
  // Two paragraphs of words, then a table of two rows of two cells, then a long paragraph.
  std::u16string text = u"title\nfirst paragraph of words\nsecond one here";
  for (int32_t i = 0; i < 4; ++i) text += u"\ncell " + std::u16string(1 + i, u'w');
  text += u"\n";
  for (int32_t i = 0; i < 120; ++i) text += u"long words ";
  text += u"end";
  constexpr int32_t kTableParagraph = 3;
  const std::string rtf = "{\\rtf1\\ansi {\\b Strong} plain\\par second {\\i line}}";
  const std::string html = "<html><body><b>Web</b> page<p>next <i>one</i></p></body></html>";
  const std::string html_inline = "<html><body><b>Web</b> page</body></html>";
  struct Case {
    const char* name;
    // The formats put on the clipboard; empty: the selection copied by the control first.
    std::u16string format;
    std::string data;
    // What is copied first (for an empty format) and where the paste goes, as offsets from the
    // start of the paragraph of each index.
    int32_t copy_paragraph, copy_start, copy_end;
    int32_t paragraph, start, end_paragraph, end;
  };
  const Case cases[] = {
      // The repro of the window: a paragraph's text copied and pasted at its end.
      {"own copy at the end of its paragraph", {}, {}, 1, 0, 25, 1, 25, 1, 25},
      {"rich text inside a paragraph", u"Rich Text Format", rtf, 0, 0, 0, 1, 6, 1, 6},
      {"html inside a paragraph", u"HTML Format", html, 0, 0, 0, 1, 6, 1, 6},
      {"html of one line at a paragraph's end", u"HTML Format", html_inline, 0, 0, 0, 2, 15, 2, 15},
      {"rich text over a selection across paragraphs", u"Rich Text Format", rtf, 0, 0, 0, 1, 6, 2,
       4},
      {"html over a selection across paragraphs", u"HTML Format", html, 0, 0, 0, 1, 6, 2, 4},
      {"rich text into a table cell", u"Rich Text Format", rtf, 0, 0, 0, kTableParagraph + 1, 2,
       kTableParagraph + 1, 2},
      {"html into a table cell", u"HTML Format", html_inline, 0, 0, 0, kTableParagraph + 2, 4,
       kTableParagraph + 2, 4},
      {"own copy into the long paragraph",
       {},
       {},
       2,
       0,
       10,
       kTableParagraph + 4,
       400,
       kTableParagraph + 4,
       400},
  };
  const auto at = [](InnerRichEditControl& inner, int32_t paragraph, int32_t offset) {
    return inner.GetDocumentModel().MainPieceTable()->Paragraphs()[paragraph]->LogPosition() +
           offset;
  };
  const auto select = [&](InnerRichEditControl& inner, int32_t p1, int32_t o1, int32_t p2,
                          int32_t o2) {
    inner.GetDocumentModel().Selection().SetStart(at(inner, p1, o1));
    inner.GetDocumentModel().Selection().SetEnd(at(inner, p2, o2));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBesideFreshTwin(text, [&](DocumentModel& model) {
      ConvertParagraphsToTable(*model.MainPieceTable(), kTableParagraph, 2, 2);
      // The built-in table styles are made on the first look at them: here, not by the
      // layout worker while the paste runs.
      TableStylesOf(model);
      AddDocumentFormatServices(model);
      model.History().Clear();
    });
    ASSERT_GE(View().DocumentLayout().Pages().Count(), 3);
    std::vector<std::shared_ptr<MemoryClipboard>> clipboards;
    const auto paste = [&](InnerRichEditControl& inner) {
      auto clipboard = std::make_shared<MemoryClipboard>();
      clipboards.push_back(clipboard);
      inner.GetDocumentModel().Services()->RemoveService<IClipboard>();
      inner.GetDocumentModel().Services()->AddService<IClipboard>(clipboard);
      if (c.format.empty()) {
        select(inner, c.copy_paragraph, c.copy_start, c.copy_paragraph, c.copy_end);
        inner.CreateCommand(Id::CopySelection)->Execute();
      } else {
        clipboard->Open();
        clipboard->SetData(ClipboardFormatNumber(c.format), {c.data.begin(), c.data.end()});
        clipboard->Close();
      }
      select(inner, c.paragraph, c.start, c.end_paragraph, c.end);
      inner.CreateCommand(Id::PasteSelection)->Execute();
    };
    const std::u16string before = ModelText();
    ASSERT_NO_FATAL_FAILURE(StepBesideFreshTwin(paste));
    ASSERT_NE(ModelText(), before);
    // (Rows of cells side by side are not in story order: there the pages are compared.)
    const bool in_cell = Story().Paragraphs()[c.paragraph]->IsInCell();
    if (!in_cell) {
      ASSERT_EQ(LaidOutText(), ModelText());
    }
    // A key right after the pasted content, where the caret stands, and one before it.
    for (const bool after : {true, false}) {
      ASSERT_NO_FATAL_FAILURE(StepBesideFreshTwin([&](InnerRichEditControl& inner) {
        if (!after) select(inner, c.paragraph, c.start, c.paragraph, c.start);
        std::unique_ptr<RichEditCommand> command = inner.CreateCommand(Id::InsertText);
        static_cast<InsertTextCommand&>(*command).SetText(u"X");
        command->Execute();
      }));
      if (!in_cell) {
        ASSERT_EQ(LaidOutText(), ModelText());
      }
    }
    for (InnerRichEditControl* inner :
         {&Inner(), static_cast<InnerRichEditControl*>(twin_->inner.get())})
      inner->GetDocumentModel().Services()->RemoveService<IClipboard>();
  }
}

// Three tables (one with rows crossing pages, one with cells merged down) and a square-wrapped
// object every 9th paragraph outside them; every other object stands `y_offset` below its
// paragraph's top (above it where negative) and to the right.
void AddTablesAndObjects(DocumentModel& model, int32_t y_offset) {
  PieceTable& story = *model.MainPieceTable();
  // From the end back, so that the paragraph indices before stay.
  Table* merged = ConvertParagraphsToTable(story, 90, 3, 3);
  MergeTableCellsVertically(story, *merged->Rows().GetItem(0)->GetCell(1), 2);
  ConvertParagraphsToTable(story, 40, 8, 2);
  ConvertParagraphsToTable(story, 12, 4, 2);
  for (int32_t p = story.Paragraphs().Count() - 1, objects = 0; p > 0; --p) {
    if (p % 9 != 4 || story.Paragraphs()[p]->IsInCell()) continue;
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchor(story, story.Paragraphs()[p]->LogPosition());
    if (!run) continue;
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({1800, 500});
    properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
    properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
    properties.SetOffset({objects % 2 == 0 ? 0 : 4000, objects % 2 == 0 ? 0 : y_offset});
    ++objects;
  }
}

// Letters typed, Backspace and Enter at seeded places of a document whose pages hold tables with
// rows that cross pages, a table with cells merged down, and floating objects the text wraps
// around (some reaching below their paragraph, over the page's end now and then), and now and
// then the control's undo and redo; each through the control's own change handling. Every layout
// equals a fresh one of the same model (tables and objects included), and a letter or Backspace
// lays out only a few pages: layout takes the pages after it back once a page comes out as it was.
TEST_F(ChangeHandlingTest, KeysBesideTablesAndObjectsSettleAndLayOutAsAFreshLayout) {
  WalkBesideFreshTwin(
      7272, [](DocumentModel& model) { AddTablesAndObjects(model, 200); }, 8);
}

// The same walk with every other object standing above its paragraph, over the rows before it
// (the first row of a page now and then): those rows wrap around it as in a fresh layout, the
// first row of a page taken back after a key too.
TEST_F(ChangeHandlingTest, KeysBesideObjectsPlacedAboveTheirParagraphsLayOutAsAFreshLayout) {
  WalkBesideFreshTwin(
      7272, [](DocumentModel& model) { AddTablesAndObjects(model, -300); }, 8);
}

// The same walk in a document with a footnote every few paragraphs: every layout equals a fresh
// one, notes included, and a letter or Backspace lays out only a few pages (the kept pages' note
// numbers come back with them).
TEST_F(ChangeHandlingTest, KeysBesideFootNotesSettleAndLayOutAsAFreshLayout) {
  WalkBesideFreshTwin(
      7373,
      [](DocumentModel& model) {
        PieceTable& story = *model.MainPieceTable();
        DocumentModelUpdateScope update(model);
        for (int32_t p = story.Paragraphs().Count() - 2; p > 0; p -= 7) {
          model.Stories().CreateFootNote();
          InsertFootNoteRun(story, p, story.Paragraphs()[p]->LogPosition() + 2, -1);
        }
      },
      8);
}

void ChangeHandlingTest::WalkBesideFreshTwin(uint32_t seed,
                                             const std::function<void(DocumentModel&)>& prepare,
                                             size_t most_pages_a_key) {
  const testing::WalkRange range = testing::WalkFromEnvironment(seed, 1, 12);
  for (const uint32_t walked : range.Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(walked));
    WalkSeedBesideFreshTwin(walked, prepare, most_pages_a_key, range.steps);
    if (HasFatalFailure()) return;
  }
}

void ChangeHandlingTest::WalkSeedBesideFreshTwin(uint32_t seed,
                                                 const std::function<void(DocumentModel&)>& prepare,
                                                 size_t most_pages_a_key, uint32_t places) {
  std::mt19937 random(seed);
  static const char16_t* const kWords[] = {u"alpha", u"be", u"gamma", u"delta", u"epsilon"};
  constexpr int32_t kParagraphs = 120;
  std::u16string text = u"title";
  for (int32_t p = 0; p < kParagraphs; ++p) {
    text += u"\n";
    for (int32_t w = 0; w < 3 + p % 11; ++w) text += std::u16string(kWords[random() % 5]) + u" ";
  }
  OpenBesideFreshTwin(text, [&](DocumentModel& model) {
    prepare(model);
    model.History().Clear();
  });
  const int32_t page_count = View().DocumentLayout().Pages().Count();
  ASSERT_GE(page_count, 15);

  PagesBegun started(View());
  const auto command = [](Id id, int32_t at, std::u16string_view typed) {
    return [id, at, typed = std::u16string(typed)](InnerRichEditControl& inner) {
      inner.GetDocumentModel().Selection().SetStart(at);
      inner.GetDocumentModel().Selection().SetEnd(at);
      if (id == Id::EnterKey) {
        EnterKeyCommand(inner.RichEditControl()).Execute();
        return;
      }
      std::unique_ptr<RichEditCommand> executed = inner.CreateCommand(id);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(executed.get())) insert->SetText(typed);
      executed->Execute();
    };
  };
  // The pages each key laid out, by kind: a letter after the first at its place, Backspace and
  // Enter (the first letter splits its run, and the pages after it hold what cannot move).
  std::vector<size_t> letters;
  std::vector<size_t> backspaces;
  std::vector<size_t> enters;
  const auto step = [&](const std::function<void(InnerRichEditControl&)>& act,
                        std::vector<size_t>* counted) {
    started.Clear();
    StepBesideFreshTwin(act);
    if (counted) counted->push_back(started.Count());
  };
  for (uint32_t place = 0; place < places; ++place) {
    SCOPED_TRACE(place);
    // A paragraph outside the tables in the first two thirds, so that pages follow the key's.
    int32_t index = 0;
    do {
      index = 1 + static_cast<int32_t>(random() % (Story().Paragraphs().Count() * 2 / 3));
    } while (Story().Paragraphs()[index]->IsInCell() || Story().Paragraphs()[index]->Length() < 8);
    const int32_t at = Story().Paragraphs()[index]->LogPosition() + 4;
    SCOPED_TRACE(at);
    ASSERT_NO_FATAL_FAILURE(step(command(Id::InsertText, at, u"x"), nullptr));
    ASSERT_NO_FATAL_FAILURE(step(command(Id::InsertText, at + 1, u"y"), &letters));
    ASSERT_NO_FATAL_FAILURE(step(command(Id::BackSpaceKey, at + 2, u""), &backspaces));
    ASSERT_NO_FATAL_FAILURE(step(command(Id::EnterKey, at + 1, u""), &enters));
    if (place % 3 == 1) {
      ASSERT_NO_FATAL_FAILURE(step([](InnerRichEditControl& inner) { inner.Undo(); }, nullptr));
      ASSERT_NO_FATAL_FAILURE(step([](InnerRichEditControl& inner) { inner.Redo(); }, nullptr));
    }
  }
  const auto describe = [](const std::vector<size_t>& counts) {
    std::string out;
    for (const size_t count : counts) out += std::to_string(count) + " ";
    return out;
  };
  SCOPED_TRACE("letters " + describe(letters) + "/ backspaces " + describe(backspaces) +
               "/ enters " + describe(enters) + "of " + std::to_string(page_count) + " pages");
  // (Enter moves the rows after it down by one on short pages of even paragraphs: few pages after
  // it come out as they were, so its count is not bounded.)
  for (const std::vector<size_t>* counts : {&letters, &backspaces})
    EXPECT_LE(*std::ranges::max_element(*counts), most_pages_a_key);
}

// Undoing the words typed at the very end of a long paragraph, before its mark, and doing them
// again: the history tells the layout the run it takes out and puts back.
TEST_F(ChangeHandlingTest, UndoAndRedoOfWordsTypedAtAParagraphsEndLayOutWhatTheyChanged) {
  std::u16string text = u"title\n";
  for (int32_t i = 0; i < 400; ++i) text += u"word ";
  text += u"end\nlast line";
  Open(text);
  const Paragraph& paragraph = *Story().Paragraphs()[1];
  int32_t at = paragraph.LogPosition() + paragraph.Length() - 1;
  for (const char16_t* typed : {u"x", u"y", u" "}) {
    Select(at, at);
    std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertText);
    static_cast<InsertTextCommand&>(*command).SetText(typed);
    command->Execute();
    Settle();
    ++at;
  }
  ASSERT_EQ(LaidOutText(), ModelText());
  DocumentModel& model = Inner().GetDocumentModel();
  for (const bool undo : {true, false}) {
    undo ? model.History().Undo() : model.History().Redo();
    Settle();
    EXPECT_EQ(LaidOutText(), ModelText()) << undo;
  }
}

// A key undone and done again, near the start of a long document and in a middle row of a long
// table, through the control's commands: each lays out the pages from the key's row to where the
// pages come out as before, as the key did, and not the document from its start; the layout
// equals a fresh one. So does the undo of an Enter, and of a paragraph's formatting, which lays
// the document out again whole.
TEST_F(ChangeHandlingTest, UndoAndRedoOfAKeyLayOutOnlyThePagesAroundIt) {
  constexpr int32_t kRows = 90;
  std::u16string text = u"title";
  for (int32_t i = 0; i < 200; ++i) text += u"\nline of text";
  for (int32_t i = 0; i < kRows * 2; ++i) text += u"\ncell text";
  text += u"\nlast line";
  OpenBesideFreshTwin(text, [&](DocumentModel& model) {
    ConvertParagraphsToTable(*model.MainPieceTable(), 201, kRows, 2);
    model.History().Clear();
  });
  ASSERT_GE(View().DocumentLayout().Pages().Count(), 20);
  const auto at = [](int32_t paragraph) {
    return [paragraph](InnerRichEditControl& inner) {
      const int32_t position =
          inner.GetDocumentModel().MainPieceTable()->Paragraphs()[paragraph]->LogPosition() + 2;
      inner.GetDocumentModel().Selection().SetStart(position);
      inner.GetDocumentModel().Selection().SetEnd(position);
    };
  };
  const auto key = [](Id id) {
    return [id](InnerRichEditControl& inner) {
      if (id == Id::EnterKey) {
        EnterKeyCommand(inner.RichEditControl()).Execute();
        return;
      }
      std::unique_ptr<RichEditCommand> command = inner.CreateCommand(id);
      if (auto* insert = dynamic_cast<InsertTextCommand*>(command.get())) insert->SetText(u"x");
      command->Execute();
    };
  };
  const size_t pages = static_cast<size_t>(View().DocumentLayout().Pages().Count());
  PagesBegun started(View());
  struct Case {
    int32_t paragraph;
    Id id;
    bool as_the_key;  // the undo and the redo lay out about the pages the key did
  };
  const Case cases[] = {
      {3, Id::InsertText, true},
      {201 + kRows, Id::InsertText, true},
      {201 + kRows, Id::BackSpaceKey, true},
      {5, Id::EnterKey, false},
      {201 + kRows + 1, Id::EnterKey, false},
      {7, Id::IncreaseIndent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.paragraph) + " " + std::to_string(static_cast<int>(c.id)));
    started.Clear();
    ASSERT_NO_FATAL_FAILURE(StepBesideFreshTwin([&](InnerRichEditControl& inner) {
      at(c.paragraph)(inner);
      key(c.id)(inner);
    }));
    const size_t key_pages = started.Count();
    for (const bool undo : {true, false}) {
      SCOPED_TRACE(undo);
      started.Clear();
      ASSERT_NO_FATAL_FAILURE(StepBesideFreshTwin(
          [undo](InnerRichEditControl& inner) { undo ? inner.Undo() : inner.Redo(); }));
      // (Restarting at the changed run's start, an undo may take one page more than the key.)
      if (c.as_the_key) {
        EXPECT_LE(started.Count(), key_pages + 1) << key_pages << " of " << pages;
      }
    }
  }
}

// ---- Deferred events of the control

TEST_F(ChangeHandlingTest, WithoutAnActiveViewAnEditRaisesNoDeferredEvents) {
  Open(u"ab");
  Inner().ReleaseActiveView();
  control_->posted.clear();
  Select(1, 1);
  Inner().SetText(u"changed");
  EXPECT_TRUE(control_->posted.empty());
}

TEST_F(ChangeHandlingTest, AForcedResizeTakesThePlaceOfTheRulerUpdates) {
  struct Case {
    DocumentModelChangeActions actions;
    const char* log;
  };
  const std::vector<Case> cases{
      {{Action::ForceResize, Action::ResetRuler, Action::ForceResetVerticalRuler},
       "perform resize "},
      {{Action::ResetRuler}, "rulers "},
      {{Action::ForceResetHorizontalRuler, Action::ForceResetVerticalRuler},
       "horizontal ruler update vertical ruler update "},
      // A caret move carries both forced resets; the rulers test the caret's place instead.
      {{Action::RaiseSelectionChanged, Action::ResetSelectionLayout,
        Action::ForceResetHorizontalRuler, Action::ForceResetVerticalRuler},
       "rulers "},
      // An edit with it is no mere caret move.
      {{Action::RaiseSelectionChanged, Action::ResetPrimaryLayout,
        Action::ForceResetHorizontalRuler},
       "horizontal ruler update "},
  };
  for (const Case& c : cases) {
    control_->log.clear();
    Inner().RaiseDeferredEventsCore(c.actions);
    EXPECT_EQ(control_->log, c.log);
  }
}

TEST_F(ChangeHandlingTest, AnEditAsksTheOwnerToRedrawForItsActions) {
  Open(u"ab");
  control_->log.clear();
  Select(1, 1);
  std::unique_ptr<RichEditCommand> command = Inner().CreateCommand(Id::InsertText);
  static_cast<InsertTextCommand&>(*command).SetText(u"x");
  command->Execute();
  EXPECT_NE(control_->log.find("redraw on change "), std::string::npos) << control_->log;
  bool content_changed = false;
  for (DocumentModelChangeActions set : control_->posted)
    content_changed |= set.Contains(Action::RaiseContentChanged);
  EXPECT_TRUE(content_changed);
}

TEST_F(ChangeHandlingTest, TheLastEndUpdateLaysOutAndRedrawsAsMarkedASelectionRedrawAtOnce) {
  struct Case {
    bool resize, redraw;
    RefreshAction action;
    const char* log;
  };
  const std::vector<Case> cases{
      {false, false, RefreshAction::AllDocument, "show caret "},
      {true, false, RefreshAction::AllDocument, "resize show caret "},
      {false, true, RefreshAction::AllDocument, "redraw after update show caret "},
      {true, true, RefreshAction::Selection, "resize refresh now show caret "},
  };
  for (const Case& c : cases) {
    Inner().BeginUpdate();
    Inner().BeginUpdate();
    RichEditControlDeferredChanges& changes = *Inner().ControlDeferredChanges();
    changes.resize = c.resize;
    changes.redraw = c.redraw;
    changes.redraw_action = c.action;
    Inner().EndUpdate();
    control_->log.clear();
    Inner().EndUpdate();
    EXPECT_EQ(control_->log, std::string("end vertical end horizontal ") + c.log);
    EXPECT_EQ(Inner().ControlDeferredChanges(), nullptr);
  }
}

// ---- Scrolling of the control

TEST_F(ChangeHandlingTest, ScrollingToTheCaretAndBackMovesTheVerticalValue) {
  std::u16string text;
  for (int i = 0; i < 120; ++i) text += i ? u"\nline of text" : u"first";
  Open(text);
  EXPECT_EQ(Inner().VerticalScrollValue(), 0);
  const int32_t end = Story().DocumentEndLogPosition();
  Select(end, end);
  Inner().ScrollToCaret(0.0F);
  const int64_t at_end = Inner().VerticalScrollValue();
  EXPECT_GT(at_end, 0);
  EXPECT_EQ(Inner().VerticalScrollPosition(), at_end);
  Inner().SetVerticalScrollValue(0);
  EXPECT_EQ(Inner().VerticalScrollValue(), 0);
  // The position scrolls by the difference, taken as pixels.
  Inner().SetVerticalScrollPosition(at_end / 4);
  EXPECT_GT(Inner().VerticalScrollValue(), 0);
}

}  // namespace
}  // namespace qw

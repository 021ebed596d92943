// The ribbon's picture galleries over the real editing control: which item the document at the
// caret selects, the texts of the items in the control's unit and language, the style items that
// follow the document's styles, and a click that restyles the selection in one undo step.
#include "app/gallery_actions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <filesystem>

#include "app/actions/action_catalog.h"
#include "app/rich_edit_control_host.h"
#include "base/messages.h"
#include "base/utf.h"
#include "commands/core/command_captions.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/styles.h"
#include "model/marks/document_protection.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_conditional_styles.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

// Tests the gallery actions against a real control with a loaded document of tables. A test binds
// a gallery through Bound, changes the document through the host or the model, and compares what
// GetGalleryValue reports for the selection. Clicks go through SetGalleryValue, after which the
// style tests run the event loop before they look at the document or undo. Item lists and
// descriptions are refreshed at set moments, so the order of edit, update and query is part of
// what is tested.
const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

// GoogleTest builds a new fixture for each test, so styles, selection and margins changed by one
// test do not reach the next.
class GalleryActionsTest : public ::testing::Test {
 protected:
  // Runs once before the first fixture is built, so the engine is ready when the host and its
  // document are created.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  void SetUp() override {
    host_.LoadDocument(Utf8ToUtf16(kTables.string()), RichEditDocumentFormat::Undefined);
    host_.Widget()->resize(900, 700);
    // The widget is shown and its events are run before the test starts, so that work posted by
    // loading and showing does not fall into the middle of it.
    host_.Widget()->show();
    Pump();
  }
  static void Pump() {
    // Several rounds, because handling one event can post others. A round ends early when nothing
    // is pending, so this does not wait for timers that are due later.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Dereferenced without a check: it relies on the document that SetUp loaded.
  DocumentModel& Model() { return *host_.Control().DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() { return *static_cast<PieceTable*>(Model().ActivePieceTable()); }
  // Positions are log positions in the story. An end one past a paragraph's start makes the
  // selection reach into that paragraph.
  void Select(int32_t start, int32_t end) {
    Model().Selections().Full()->SetStart(start);
    Model().Selections().Full()->SetEnd(end);
  }
  // Paragraph p from its start to (not into) its end mark.
  int32_t ParagraphStart(int32_t p) { return Story().Paragraphs()[p]->LogPosition(); }
  template <typename Action>
  std::unique_ptr<Action> Bound(std::string_view action_class) {
    // The name must be in the action catalog, as the result of the lookup is dereferenced at once.
    auto action = std::make_unique<Action>(*FindActionClass(action_class));
    action->PopulateGallery(groups_);
    // The action is given the host by pointer. The tests keep the action in a local variable, so
    // it is gone before the fixture destroys the host and the groups.
    action->UpdateTarget(&host_);
    return action;
  }
  template <typename F>
  void InUpdate(F&& edit) {
    // Brackets several model edits into one update, so that styles set on two paragraphs or tables
    // reach the document together.
    Model().BeginUpdate();
    edit();
    Model().EndUpdate();
  }
  // Returns the style's index in the collection, which owns the style from here on. The primary
  // flag decides whether the quick style gallery offers it as an item.
  int32_t AddParagraphStyle(const std::u16string& name, bool primary) {
    auto style = std::make_unique<ParagraphStyle>(&Model(), nullptr, name);
    style->SetPrimary(primary);
    return Model().ParagraphStyles().Add(std::move(style));
  }
  int32_t AddCharacterStyle(const std::u16string& name, bool primary) {
    auto style = std::make_unique<CharacterStyle>(&Model(), nullptr, name);
    style->SetPrimary(primary);
    return Model().CharacterStyles().Add(std::move(style));
  }
  static bool HasItem(const CustomGalleryGroup& group, const QString& caption) {
    // Compares whole captions, so a style whose name merely begins the same does not count.
    for (int32_t i = 0; i < group.Count(); ++i) {
      if (group.Item(i).caption == caption) return true;
    }
    return false;
  }

  RichEditControlHost host_;
  CustomGalleryGroups groups_;
};

TEST_F(GalleryActionsTest, MarginsSelectAPresetOnlyWhenAllFourAreExactlyItsValues) {
  auto gallery = Bound<RichEditControlPageMarginsGallery>("RichEditControlPageMarginsGallery");
  // SetMargins reads its numbers in the current unit, so the cases below are inches.
  host_.SetMeasurementUnit(RichEditDocumentUnit::Inch);
  struct Case {
    double left, right, top, bottom;
    ActionValue expected;
  };
  // The expected number is the preset's position in the gallery. All four margins must match: 2,
  // 2, 1, 1 is Wide, while 2, 2, 1, 1.01 selects nothing.
  const Case cases[] = {
      {0.5, 0.5, 0.5, 0.5, int32_t{1}},      // Narrow at exactly half an inch
      {0.51, 0.5, 0.5, 0.5, ActionValue{}},  // a hundredth away: none
      {1.18, 0.59, 0.79, 0.79, int32_t{0}},  // Normal
      {0.75, 0.75, 1, 1, int32_t{2}},        // Moderate
      {2, 2, 1, 1, int32_t{3}},              // Wide
      {2, 2, 1, 1.01, ActionValue{}},
  };
  for (const Case& c : cases) {
    // Every case sets all four margins, so none depends on what the one before left behind.
    InUpdate([&] { host_.SetMargins(c.left, c.right, c.top, c.bottom); });
    EXPECT_EQ(gallery->GetGalleryValue(), c.expected) << c.left << " " << c.bottom;
  }
  // A click sets the preset's four margins; a value outside the presets does nothing.
  gallery->GetGalleryValue();
  // The last case left margins that match no preset, so reading 1 afterwards shows that the click
  // changed them.
  gallery->SetGalleryValue(int32_t{1});
  EXPECT_EQ(gallery->GetGalleryValue(), ActionValue(int32_t{1}));
  // 4 and -1 lie just outside the positions 0 to 3. Narrow must still be selected after both.
  gallery->SetGalleryValue(int32_t{4});
  gallery->SetGalleryValue(int32_t{-1});
  EXPECT_EQ(gallery->GetGalleryValue(), ActionValue(int32_t{1}));
  ASSERT_EQ(gallery->GalleryGroup()->Count(), 4);
  EXPECT_EQ(gallery->GalleryGroup()->Item(1).caption, QStringLiteral("Narrow"));
  // Top and bottom stand on the first line, left and right on the second, with tabs between the
  // parts and two decimals in the current unit.
  EXPECT_EQ(gallery->GalleryGroup()->Item(1).description,
            QStringLiteral("Top:\t0.50 \"\tBottom:\t0.50 \"\r\nLeft:\t0.50 \"\tRight:\t0.50 \""));
}

TEST_F(GalleryActionsTest, PaperKindsSelectTheirItemAndACustomSizeNone) {
  auto gallery = Bound<RichEditControlPaperSizeGallery>("RichEditControlPaperSizeGallery");
  for (RichEditPaperKind kind : {RichEditPaperKind::A4, RichEditPaperKind::Letter,
                                 RichEditPaperKind::B5, RichEditPaperKind::Custom}) {
    InUpdate([&] { host_.SetPaperKind(kind); });
    // A paper item's value is the number of its paper kind, not its position: A4 is item 6, yet it
    // is selected by the value of RichEditPaperKind::A4.
    const ActionValue expected =
        kind == RichEditPaperKind::Custom ? ActionValue{} : ActionValue(static_cast<int32_t>(kind));
    EXPECT_EQ(gallery->GetGalleryValue(), expected) << static_cast<int>(kind);
  }
  // A click on A5 gives the section that paper.
  gallery->GetGalleryValue();
  // The loop ended with Custom, which selects nothing, so the A5 read next can only come from this
  // click.
  gallery->SetGalleryValue(static_cast<int32_t>(RichEditPaperKind::A5));
  EXPECT_EQ(gallery->GetGalleryValue(), ActionValue(static_cast<int32_t>(RichEditPaperKind::A5)));
  ASSERT_EQ(gallery->GalleryGroup()->Count(), 10);
  EXPECT_EQ(gallery->GalleryGroup()->Item(6).caption, QStringLiteral("A4"));
}

TEST_F(GalleryActionsTest, DescriptionsFollowTheUnitAtTheNextValueQueryAndTheLocale) {
  auto paper = Bound<RichEditControlPaperSizeGallery>("RichEditControlPaperSizeGallery");
  auto margins = Bound<RichEditControlPageMarginsGallery>("RichEditControlPageMarginsGallery");
  // Looks the item up again at each call, so it returns the text of that moment and not one kept
  // from before.
  const auto a4 = [&] {
    return RichEditControlCustomGalleryAction::FindGalleryItem(
               paper->GalleryGroup(), static_cast<int32_t>(RichEditPaperKind::A4))
        ->description;
  };
  const auto narrow = [&] { return margins->GalleryGroup()->Item(1).description; };
  host_.SetMeasurementUnit(RichEditDocumentUnit::Inch);
  // Asked for its side effect: the value query also rewrites the descriptions in the control's
  // unit.
  paper->GetGalleryValue();
  margins->GetGalleryValue();
  EXPECT_EQ(a4(), QStringLiteral("8.27 \" x 11.69 \""));
  host_.SetMeasurementUnit(RichEditDocumentUnit::Centimeter);
  // Not before the value is asked.
  EXPECT_EQ(a4(), QStringLiteral("8.27 \" x 11.69 \""));
  paper->GetGalleryValue();
  margins->GetGalleryValue();
  // The same sheet in the new unit: 21.00 cm / 2.54 is 8.27 inches and 29.70 cm / 2.54 is 11.69.
  EXPECT_EQ(a4(), QStringLiteral("21.00  cm x 29.70  cm"));
  // Narrow's half inch is 0.5 x 2.54 = 1.27 cm on all four sides.
  EXPECT_EQ(
      narrow(),
      QStringLiteral("Top:\t1.27  cm\tBottom:\t1.27  cm\r\nLeft:\t1.27  cm\tRight:\t1.27  cm"));
  // A Czech locale writes a decimal comma.
  paper->SetLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  // Unit and locale are both changed before one query, which has to take up the two together.
  host_.SetMeasurementUnit(RichEditDocumentUnit::Millimeter);
  paper->GetGalleryValue();
  EXPECT_EQ(a4(), QStringLiteral("210,00  mm x 297,00  mm"));
}

TEST_F(GalleryActionsTest, ALanguageChangeRewritesCaptionsAndDescriptions) {
  auto margins = Bound<RichEditControlPageMarginsGallery>("RichEditControlPageMarginsGallery");
  const auto name = [](CommandStringId id) { return std::u16string(StrName(id)); };
  // Translates just two texts, one used as an item's caption and one as a part of its description,
  // so both kinds are covered.
  RegisterTranslation(
      u"gallery-test",
      {{name(CommandStringId::RichEditCommandPageMarginsGalleryNarrowMarginsCaption), u"Úzké"},
       {name(CommandStringId::RichEditCommandPageMarginsGalleryTopPartCaption), u"Nahoře"}});
  margins->TranslationChanged();
  // Taken back before the checks: the items must hold the new texts themselves, and the
  // registration does not stay behind for other tests.
  UnregisterTranslation(u"gallery-test");
  EXPECT_EQ(margins->GalleryGroup()->Item(1).caption, QStringLiteral("Úzké"));
  EXPECT_TRUE(margins->GalleryGroup()->Item(1).description.startsWith(QStringLiteral("Nahoře:")));
  // With the translation gone, the next change brings back the built-in caption.
  margins->TranslationChanged();
  EXPECT_EQ(margins->GalleryGroup()->Item(1).caption, QStringLiteral("Narrow"));
}

TEST_F(GalleryActionsTest, TheActiveStyleOfTheSelection) {
  auto gallery = Bound<RichEditControlQuickStylesGallery>("RichEditControlQuickStylesGallery");
  // Added after the gallery was bound and not followed by UpdateTarget, so the query has to take
  // the names from the document itself.
  const int32_t para_a = AddParagraphStyle(u"Gallery A", true);
  const int32_t para_b = AddParagraphStyle(u"Gallery B", true);
  const int32_t emphasis = AddCharacterStyle(u"Gallery Emphasis", true);
  Paragraph& first = *Story().Paragraphs()[0];
  Paragraph& second = *Story().Paragraphs()[1];
  const int32_t both_start = ParagraphStart(0);
  // One position into the second paragraph, enough for its style to count.
  const int32_t both_end = ParagraphStart(1) + 1;
  struct Case {
    const char* what;
    int32_t first_style, second_style;
    bool emphasis_on_runs;
    ActionValue expected;
  };
  // A character style shared by all runs wins over the paragraph style. If the runs share just the
  // default one, a common paragraph style is reported, and the default character style's name
  // comes up only when the paragraphs differ.
  const Case cases[] = {
      {"one paragraph style, no character style", para_a, para_a, false, u"Gallery A"},
      {"two paragraph styles inside one character style", para_a, para_b, true,
       u"Gallery Emphasis"},
      {"one paragraph style inside a character style", para_a, para_a, true, u"Gallery Emphasis"},
      // Every run in the default character style (index 0): that style is the common one.
      {"two paragraph styles, no character style", para_a, para_b, false,
       u"Default Paragraph Font"},
  };
  for (const Case& c : cases) {
    InUpdate([&] {
      first.SetParagraphStyleIndex(c.first_style);
      second.SetParagraphStyleIndex(c.second_style);
      // LastRunIndex is inclusive, hence `<=`. All runs of both paragraphs are set each time,
      // which clears the emphasis of the case before.
      for (int32_t r = first.FirstRunIndex(); r <= second.LastRunIndex(); ++r)
        Story().Run(r)->SetCharacterStyleIndex(c.emphasis_on_runs ? emphasis : 0);
    });
    Select(both_start, both_end);
    EXPECT_EQ(gallery->GetGalleryValue(), c.expected) << c.what;
  }
  // Runs of two character styles in paragraphs of two styles: none.
  InUpdate([&] {
    // Neither kind of style is now common to the selection: the paragraphs differ, and the runs
    // are in the emphasis style in one and the default style in the other.
    first.SetParagraphStyleIndex(para_a);
    second.SetParagraphStyleIndex(para_b);
    for (int32_t r = first.FirstRunIndex(); r <= first.LastRunIndex(); ++r)
      Story().Run(r)->SetCharacterStyleIndex(emphasis);
    for (int32_t r = second.FirstRunIndex(); r <= second.LastRunIndex(); ++r)
      Story().Run(r)->SetCharacterStyleIndex(0);
  });
  Select(both_start, both_end);
  EXPECT_EQ(gallery->GetGalleryValue(), ActionValue{});
}

TEST_F(GalleryActionsTest, AQuickStyleAppliesAsOneUndoStepAndTheParagraphStyleWinsTheName) {
  auto gallery = Bound<RichEditControlQuickStylesGallery>("RichEditControlQuickStylesGallery");
  // Both collections get a style of the same name, so the click has to choose between them.
  const int32_t paragraph = AddParagraphStyle(u"Shared", true);
  const int32_t character = AddCharacterStyle(u"Shared", true);
  const int32_t quote = AddCharacterStyle(u"Gallery Quote", true);
  Paragraph& first = *Story().Paragraphs()[0];
  Paragraph& second = *Story().Paragraphs()[1];
  // Kept so that the undo can be compared with the styles the document was loaded with.
  const int32_t before_first = first.ParagraphStyleIndex();
  const int32_t before_second = second.ParagraphStyleIndex();
  Select(ParagraphStart(0), ParagraphStart(1) + 1);
  gallery->SetGalleryValue(std::u16string(u"Shared"));
  Pump();
  EXPECT_EQ(first.ParagraphStyleIndex(), paragraph);
  EXPECT_EQ(second.ParagraphStyleIndex(), paragraph);
  // The character style of that name must not be applied along with the paragraph style.
  EXPECT_NE(Story().Run(first.FirstRunIndex())->CharacterStyleIndex(), character);
  // One undo takes both paragraphs back.
  host_.Control().DocumentServer().Undo();
  Pump();
  EXPECT_EQ(first.ParagraphStyleIndex(), before_first);
  EXPECT_EQ(second.ParagraphStyleIndex(), before_second);

  // A character style reaches every run of the selection, again in one step.
  const int32_t run = first.FirstRunIndex();
  const int32_t before_run = Story().Run(run)->CharacterStyleIndex();
  Select(ParagraphStart(0), ParagraphStart(1) + 1);
  gallery->SetGalleryValue(std::u16string(u"Gallery Quote"));
  Pump();
  EXPECT_EQ(Story().Run(run)->CharacterStyleIndex(), quote);
  // The second paragraph's run index is asked for again after the click, as a selection that ends
  // inside a run can change how the text is divided into runs.
  EXPECT_EQ(Story().Run(second.FirstRunIndex())->CharacterStyleIndex(), quote);
  host_.Control().DocumentServer().Undo();
  Pump();
  // The single undo must also restore the run's own earlier style, whatever the document gave it.
  EXPECT_EQ(Story().Run(run)->CharacterStyleIndex(), before_run);

  // A name of no style applies nothing.
  EXPECT_NO_THROW(gallery->SetGalleryValue(std::u16string(u"No Such Style")));
  // The undo above left the loaded style in place, and the unknown name must not disturb it.
  EXPECT_EQ(first.ParagraphStyleIndex(), before_first);
}

TEST_F(GalleryActionsTest, AProtectedDocumentKeepsItsStyles) {
  auto gallery = Bound<RichEditControlQuickStylesGallery>("RichEditControlQuickStylesGallery");
  const int32_t paragraph = AddParagraphStyle(u"Gallery Locked", true);
  Model().Protection().EnforceDocumentProtection(u"");
  Pump();
  Paragraph& first = *Story().Paragraphs()[0];
  Select(ParagraphStart(0), ParagraphStart(0) + 1);
  gallery->SetGalleryValue(std::u16string(u"Gallery Locked"));
  // The style exists in the document and the selection is valid, so it is the protection that
  // keeps the click from applying it.
  EXPECT_NE(first.ParagraphStyleIndex(), paragraph);
}

TEST_F(GalleryActionsTest, StyleItemsFollowTheDocumentsPrimaryStyles) {
  auto gallery = Bound<RichEditControlQuickStylesGallery>("RichEditControlQuickStylesGallery");
  // A reference to the group itself, so the counts below show how UpdateTarget changes it in
  // place.
  CustomGalleryGroup& group = *gallery->GalleryGroup();
  const int32_t count = group.Count();
  // Previews of 64 x 48 pixels at the screen's resolution.
  const double scale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
  // The size follows the screen: 64 x 48 at 96 dots per inch, 80 x 60 at 120. It is rounded to
  // whole pixels for scales that do not divide evenly.
  const QSize preview(static_cast<int>(std::lround(64 * scale)),
                      static_cast<int>(std::lround(48 * scale)));
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(group.Item(i).glyph.size(), preview);
  AddParagraphStyle(u"Gallery New", true);
  AddCharacterStyle(u"Gallery Hidden", false);
  EXPECT_EQ(group.Count(), count);  // not before the next update
  gallery->UpdateTarget(&host_);
  // Two styles were added, but just the primary one becomes an item.
  EXPECT_EQ(group.Count(), count + 1);
  EXPECT_TRUE(HasItem(group, QStringLiteral("Gallery New")));
  EXPECT_FALSE(HasItem(group, QStringLiteral("Gallery Hidden")));
  // A further update without a change in the styles must not add the item a second time.
  gallery->UpdateTarget(&host_);
  EXPECT_EQ(group.Count(), count + 1);

  ParagraphStyleCollection& styles = Model().ParagraphStyles();
  // Deletion goes by the style object, found through its name, and the item leaves the gallery at
  // the next update.
  InUpdate([&] { styles.Delete(styles.GetItem(styles.GetStyleIndexByName(u"Gallery New"))); });
  gallery->UpdateTarget(&host_);
  EXPECT_EQ(group.Count(), count);
  EXPECT_FALSE(HasItem(group, QStringLiteral("Gallery New")));
}

TEST_F(GalleryActionsTest, AStyleGalleryWithoutItemsIsDisabled) {
  // Both collections are cleared of primary styles before the gallery is bound, as either one
  // alone would supply items.
  for (int32_t i = 0; i < Model().ParagraphStyles().Count(); ++i)
    Model().ParagraphStyles().GetItem(i)->SetPrimary(false);
  for (int32_t i = 0; i < Model().CharacterStyles().Count(); ++i)
    Model().CharacterStyles().GetItem(i)->SetPrimary(false);
  auto gallery = Bound<RichEditControlQuickStylesGallery>("RichEditControlQuickStylesGallery");
  gallery->UpdateTarget(&host_);
  EXPECT_EQ(gallery->GalleryGroup()->Count(), 0);
  EXPECT_FALSE(gallery->Enabled());
  // One character style is enough to enable the gallery again; no paragraph style is needed.
  AddCharacterStyle(u"Gallery First", true);
  gallery->UpdateTarget(&host_);
  EXPECT_EQ(gallery->GalleryGroup()->Count(), 1);
  EXPECT_TRUE(gallery->Enabled());
}

TEST_F(GalleryActionsTest, TheTableStyleOfTheTablesTheSelectionTouches) {
  auto gallery = Bound<RichEditControlTableStylesGallery>("RichEditControlTableStylesGallery");
  TableStyleCollection& styles = TableStylesOf(Model());
  const int32_t grid_a =
      styles.Add(std::make_unique<TableStyle>(&Model(), nullptr, u"Gallery Grid A"));
  const int32_t grid_b =
      styles.Add(std::make_unique<TableStyle>(&Model(), nullptr, u"Gallery Grid B"));
  const TableCollection& tables = static_cast<StoryTables*>(Story().StoryTables())->Tables();
  // Stops the test here, since the two tables are dereferenced right below.
  ASSERT_GE(tables.Count(), 2);
  Table& first = *tables.GetTable(0);
  Table& second = *tables.GetTable(1);
  // A table's first position is the start of its first paragraph, so a caret placed there stands
  // in the first cell.
  const auto cell_position = [&](const Table& table) {
    return ParagraphStart(table.StartParagraphIndex());
  };
  const int32_t across_start = cell_position(first);
  // One position into the second table, so the selection touches both and everything between them.
  const int32_t across_end = cell_position(second) + 1;
  struct Case {
    const char* what;
    int32_t first_style, second_style;
    bool across;
    ActionValue expected;
  };
  // Style index 0 means no style of the table's own. Such a table is left out of the comparison,
  // so the last case reports the other table's style and not a conflict.
  const Case cases[] = {
      {"inside one styled table", grid_a, grid_b, false, u"Gallery Grid A"},
      {"two tables of different styles", grid_a, grid_b, true, ActionValue{}},
      {"two tables of one style", grid_b, grid_b, true, u"Gallery Grid B"},
      {"a table without a style does not count", 0, grid_b, true, u"Gallery Grid B"},
  };
  for (const Case& c : cases) {
    InUpdate([&] {
      first.SetStyleIndex(c.first_style);
      second.SetStyleIndex(c.second_style);
    });
    // Without `across` the selection is a caret in the first table, and the second table's style
    // must not matter.
    Select(across_start, c.across ? across_end : across_start);
    EXPECT_EQ(gallery->GetGalleryValue(), c.expected) << c.what;
  }
  // A click gives every touched table the style, in one undo step.
  Select(across_start, across_end);
  // The last case left the first table at style 0 and the second at Grid B, so this click changes
  // both.
  gallery->SetGalleryValue(std::u16string(u"Gallery Grid A"));
  Pump();
  EXPECT_EQ(first.StyleIndex(), grid_a);
  EXPECT_EQ(second.StyleIndex(), grid_a);
  host_.Control().DocumentServer().Undo();
  Pump();
  // The undo must bring back two different styles, 0 and Grid B, which shows that each table's
  // former style was kept.
  EXPECT_EQ(first.StyleIndex(), 0);
  EXPECT_EQ(second.StyleIndex(), grid_b);
  // The two new styles are items, with previews of 65 x 46 pixels.
  gallery->UpdateTarget(&host_);
  CustomGalleryGroup& group = *gallery->GalleryGroup();
  ASSERT_TRUE(HasItem(group, QStringLiteral("Gallery Grid A")));
  // Compared without the screen scale, unlike the quick style previews.
  EXPECT_EQ(group.Item(group.Count() - 1).glyph.size(), QSize(65, 46));
}

// A table style's preview is drawn from a 5 x 5 table in that style: each cell filled with its
// background (the first row here), its borders (a wide one as two lines, a missing one not at
// all) and a short line in the colour of its text.
TEST_F(GalleryActionsTest, ATableStylePreviewShowsTheStylesBackgroundsBordersAndTextColours) {
  constexpr AlphaColor kBlue = 0xFF0000FF;
  constexpr AlphaColor kGreen = 0xFF00FF00;
  constexpr AlphaColor kRed = 0xFFFF0000;
  auto owned = std::make_unique<TableStyle>(&Model(), nullptr, u"Gallery Shaded");
  // Taken before the pointer is moved into the collection. The object stays where it is, so the
  // reference remains good while `owned` becomes null.
  TableStyle& style = *owned;
  InUpdate([&] {
    TableStylesOf(Model()).AddNewStyle(std::move(owned));
    BorderBase& between_columns = style.TableProperties().Borders().InsideVerticalBorder();
    between_columns.SetStyle(BorderLineStyle::Single);
    between_columns.SetColor(kGreen);
    // Width 30 is drawn as two pixel lines, while the 10 of the horizontal border below is drawn
    // as one.
    between_columns.SetWidth(30);
    BorderBase& inside = style.TableProperties().Borders().InsideHorizontalBorder();
    inside.SetStyle(BorderLineStyle::Single);
    inside.SetColor(kGreen);
    inside.SetWidth(10);
    TableConditionalStyle& first_row =
        style.ConditionalStyleProperties().GetStyleSafe(ConditionalTableStyleType::FirstRow);
    // Background and text colour are set for the first row alone, so the second row shows what the
    // style draws without them.
    first_row.TableCellProperties().SetBackgroundColor(kBlue);
    first_row.CharacterProperties().SetForeColor(kRed);
  });
  // Bound after the style is complete, so that the preview is drawn from its final properties.
  auto gallery = Bound<RichEditControlTableStylesGallery>("RichEditControlTableStylesGallery");
  const CustomGalleryGroup& group = *gallery->GalleryGroup();
  // Points into the group's item, so the gallery must not be updated while it is in use.
  const QImage* preview = nullptr;
  for (int32_t i = 0; i < group.Count(); ++i) {
    if (group.Item(i).caption == QStringLiteral("Gallery Shaded")) preview = &group.Item(i).glyph;
  }
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->size(), QSize(65, 46));
  // Cuts off the alpha byte, so the colour compares as an opaque one with the preview's pixel.
  const auto rgb = [](AlphaColor color) { return QColor::fromRgb(color & 0x00FFFFFFU); };
  struct Case {
    const char* what;
    int x, y;
    QColor expected;
  };
  // Cell (row, column) starts at (2 + 12 column, 2 + 8 row).
  const Case cases[] = {
      {"no top border over the background", 7, 2, rgb(kBlue)},
      {"the first row's background", 7, 4, rgb(kBlue)},
      {"no left border over the background", 2, 5, rgb(kBlue)},
      {"the wide border between columns, first line", 14, 13, rgb(kGreen)},
      {"the wide border between columns, second line", 15, 13, rgb(kGreen)},
      {"beside the wide border", 16, 13, Qt::white},
      {"the first row's text colour", 8, 7, rgb(kRed)},
      {"the inside border under the first row", 7, 10, rgb(kGreen)},
      {"a thin border is one line", 7, 11, Qt::white},
      {"no background in the second row", 3, 14, Qt::white},
      {"the automatic text colour", 8, 15, Qt::black},
      {"no bottom border", 7, 42, Qt::white},
      {"nothing beside the table", 64, 45, Qt::white},
  };
  // Row 1, column 1 starts at (14, 10), so x = 14 and 15 at y = 13 are the wide border's two lines
  // and 16 is past it. The five rows end at 2 + 5 x 8 = 42, where a bottom border would start, and
  // the columns at 2 + 5 x 12 = 62, so x = 64 lies beside the table. Both text lines sit 5 pixels
  // below their row's start: y = 7 in row 0 and y = 15 in row 1.
  for (const Case& c : cases) {
    EXPECT_EQ(preview->pixelColor(c.x, c.y), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qw

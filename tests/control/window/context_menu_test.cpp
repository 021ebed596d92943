// The editing control's built-in context menu, read back from a recording adapter: which items a
// popup offers where the caret is (plain text, a hyperlink, a field, a table, a floating object, a
// misspelling), the field the selection points at, the spelling and AI sections, and what a click
// runs. Commands the control does not have yet stand in as recording commands in its table.
#include "control/input/rich_edit_popup_menu.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "base/stream.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "control/server/command_table.h"
#include "control/window/qt_popup_menu_adapter.h"
#include "control/window/rich_edit_ai_text_control.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/core/document_model_position.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_selection.h"
#include "qt_application_environment.h"
#include "spelling/core/spell_checker_core.h"
#include "spelling/core/spell_checker_options.h"

namespace qw {
namespace {

using Id = RichEditCommandId;
using testing::Pump;
using testing::PumpUntil;

// QW_CORPUS_DIR comes in as a macro from the build, and LoadFile appends a bare file name to this
// path.
const std::filesystem::path kCorpus = std::filesystem::path(QW_CORPUS_DIR) / "docx";

// ---- Stand-ins for the commands not built yet

enum class Where : uint8_t { Always, InTable, OnFloatingObject };

// A row does not own its caption; the pointer refers to a string literal, which lives as long as
// the program. StandInCommand keeps a reference to its row, so rows have to stay where they are
// once commands exist.
struct StandIn {
  Id id;
  const char16_t* caption;
  Where where;
};

// The commands' menu captions as the finished commands will have them.
const std::vector<StandIn>& StandIns() {
  // Built once on the first call and const afterwards, so the row references held by commands stay
  // valid. A placeholder can share its caption with its first child: "Bring to Front" occurs
  // twice, and a lookup by caption alone finds the submenu, not the item in it.
  static const std::vector<StandIn> kRows = {
      {Id::UpdateField, u"Update Field", Where::Always},
      {Id::ToggleFieldCodes, u"Toggle Field Codes", Where::Always},
      {Id::EditHyperlink, u"Edit hyperlink...", Where::Always},
      {Id::OpenHyperlink, u"Open hyperlink", Where::Always},
      {Id::RemoveHyperlink, u"Remove hyperlink", Where::Always},
      {Id::ShowFontForm, u"&Font...", Where::Always},
      {Id::ShowParagraphForm, u"P&aragraph...", Where::Always},
      {Id::ShowNumberingListForm, u"&Bullets and Numbering...", Where::Always},
      {Id::CreateBookmark, u"Bookmark...", Where::Always},
      {Id::CreateHyperlink, u"Hyperlink...", Where::Always},
      {Id::ShowTOCForm, u"Edit Table of Contents...", Where::Always},
      {Id::ShowInsertTableCellsForm, u"Insert Cells", Where::InTable},
      {Id::ShowDeleteTableCellsFormMenuItem, u"Delete Cells...", Where::InTable},
      {Id::ShowSplitTableCellsFormMenuItem, u"Split Cells...", Where::InTable},
      {Id::ShowTablePropertiesFormMenuItem, u"Table Properties...", Where::InTable},
      {Id::ChangeFloatingObjectTextWrapType, u"Wrap Text", Where::OnFloatingObject},
      {Id::SetFloatingObjectSquareTextWrapType, u"Square", Where::OnFloatingObject},
      {Id::SetFloatingObjectTightTextWrapType, u"Tight", Where::OnFloatingObject},
      {Id::SetFloatingObjectThroughTextWrapType, u"Through", Where::OnFloatingObject},
      {Id::SetFloatingObjectTopAndBottomTextWrapType, u"Top and Bottom", Where::OnFloatingObject},
      {Id::SetFloatingObjectBehindTextWrapType, u"Behind Text", Where::OnFloatingObject},
      {Id::SetFloatingObjectInFrontOfTextWrapType, u"In Front of Text", Where::OnFloatingObject},
      {Id::FloatingObjectBringForwardPlaceholder, u"Bring to Front", Where::OnFloatingObject},
      {Id::FloatingObjectBringToFront, u"Bring to Front", Where::OnFloatingObject},
      {Id::FloatingObjectBringForward, u"Bring Forward", Where::OnFloatingObject},
      {Id::FloatingObjectBringInFrontOfText, u"Bring in Front of Text", Where::OnFloatingObject},
      {Id::FloatingObjectSendBackwardPlaceholder, u"Send to Back", Where::OnFloatingObject},
      {Id::FloatingObjectSendToBack, u"Send to Back", Where::OnFloatingObject},
      {Id::FloatingObjectSendBackward, u"Send Backward", Where::OnFloatingObject},
      {Id::FloatingObjectSendBehindText, u"Send Behind Text", Where::OnFloatingObject},
      {Id::ShowFloatingObjectLayoutOptionsForm, u"More Layout Options...", Where::OnFloatingObject},
  };
  return kRows;
}

// How often each stand-in ran, and how many live.
std::map<Id, int>& Runs() {
  // One map for the whole process, so the fixture's SetUp clears it before each test. Reading a
  // missing identifier through operator[] inserts it with 0, which makes size() count identifiers
  // read as well as those run.
  static std::map<Id, int> runs;
  return runs;
}
// Balanced by StandInCommand's constructor and destructor and not reset between tests. Compare it
// with an earlier reading in the same test rather than with a fixed number.
int& AliveStandIns() {
  static int alive = 0;
  return alive;
}

// Takes the place of a real command in the control's table. It supplies an identifier, a caption
// and a visibility rule, and running it only raises its count in Runs(), so the document text is
// untouched by a click.
class StandInCommand final : public RichEditCommand {
 public:
  // Stores a reference to the row, not a copy. MakeStandIn passes an element of the static table,
  // which outlives every command.
  StandInCommand(IRichEditControl& control, const StandIn& row)
      : RichEditCommand(control), row_(row) {
    ++AliveStandIns();
  }
  ~StandInCommand() override { --AliveStandIns(); }
  RichEditCommandId Id() const override { return row_.id; }
  void ForceExecute(ICommandUIState&) override { ++Runs()[row_.id]; }
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return row_.caption; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override {
    state.SetVisible(Applies());
    state.SetEnabled(true);
  }

 private:
  // Judged anew on each state update from the selection as it is then, so a test must place the
  // selection before it opens the popup.
  bool Applies() const {
    PieceTable& story = GetActivePieceTable();
    const Selection& selection = *GetDocumentModel().Selections().Full();
    const int32_t start = selection.NormalizedStart();
    switch (row_.where) {
      case Where::Always:
        return true;
      case Where::InTable:
        // Only the normalized start counts: a selection that begins in a cell and ends below the
        // table still applies.
        return TableCellsManagerOf(story).IsInCell(story.FindParagraphIndex(start));
      case Where::OnFloatingObject: {
        // The anchor fills one position, so the selection must cover exactly that one. With the
        // anchor at 5, the range 5 to 6 qualifies, while a caret at 5 or a range 5 to 7 does not.
        if (selection.NormalizedEnd() != start + 1) return false;
        const auto position = DocumentModelPosition::FromLogPosition(&story, start);
        // The pointer form of dynamic_cast yields null for other kinds of run, so one selected
        // ordinary character ends up as false here.
        return dynamic_cast<FloatingObjectAnchorRun*>(story.Runs()[position.RunIndex()]) != nullptr;
      }
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can still warn when a new Where value is left unhandled.
    return false;
  }

  const StandIn& row_;
};

// Registered as a plain function pointer, which cannot capture a row. It therefore searches the
// table by identifier, and returns null for an identifier without a row.
std::unique_ptr<RichEditCommand> MakeStandIn(IRichEditControl& control, Id id) {
  for (const StandIn& row : StandIns())
    if (row.id == id) return std::make_unique<StandInCommand>(control, row);
  return nullptr;
}

// ---- A spell checker double: fixed suggestions and options

class FakeSpellChecker final : public ISpellChecker3 {
 public:
  // The same object that GetCheckAsYouTypeOptions hands to the control, so a change made through
  // it is there the next time the options are read. No change event is raised, since the handlers
  // below are dropped.
  SpellCheckerCheckAsYouTypeOptions& Options() { return options_; }
  // Returned whole for any word, without regard to the suggestion count in the options. Cutting
  // five suggestions down to three is thus left to the code that asks.
  std::vector<std::u16string> suggestions;
  // Records each request in order, repeats included, so a test can tell how often the suggestions
  // were fetched and for which word.
  std::vector<std::u16string> asked;

  SpellCheckerAutoCorrectOptions* GetAutoCorrectOptions() override { return nullptr; }
  SpellCheckerCheckAsYouTypeOptions* GetCheckAsYouTypeOptions() override { return &options_; }
  bool AutoCorrect(Control*, const SpellCheckTextControllerPtr&,
                   SpellCheckerAutoCorrectWordInfo&) override {
    return false;
  }
  bool CheckRange(Control*, const SpellCheckTextControllerPtr&, const SpellCheckerPositionPtr&,
                  const SpellCheckerPositionPtr&, const SpellingErrorCallback&,
                  const std::u16string&) override {
    // Reports success without calling the error callback, so this double finds no errors of its
    // own. The misspelling a test sees is the interval that MisspellingAtStart puts into the
    // story.
    return true;
  }
  void Check(Control*) override {}
  std::vector<std::u16string> GetSuggestions(const std::u16string& word) override {
    asked.push_back(word);
    return suggestions;
  }
  bool IsDialogCheckMode() override { return false; }
  bool AddWordToUserDictionary(const std::u16string&) override { return true; }
  bool HasEnabledUserDictionary() override { return true; }
  void IgnoreOnce(Control*, const std::u16string&, const SpellCheckerPositionPtr&,
                  const SpellCheckerPositionPtr&) override {}
  void IgnoreAll(Control*, const std::u16string&) override {}
  void RemoveFromIgnoreList(const std::u16string&, const SpellCheckerIgnoreListPtr&) override {}
  // The handler is not stored and the token is a dummy. Tests have to set the options before the
  // popup is built, because nothing announces a later change.
  EventToken AddDialogCheckModeChangedHandler(NotifyHandler) override { return 0; }
  void RemoveDialogCheckModeChangedHandler(EventToken) override {}
  EventToken AddSpellingOptionsChangedHandler(NotifyHandler) override { return 0; }
  void RemoveSpellingOptionsChangedHandler(EventToken) override {}
  void RegisterIgnoreList(Control*, const SpellCheckerIgnoreListPtr&) override {}
  void UnregisterIgnoreList(Control*) override {}

 private:
  SpellCheckerCheckAsYouTypeOptions options_;
};

// ---- A fake AI layer

class FakeAIAssistant final : public IAIAssistant {
 public:
  bool has_chat_client = true;
  std::vector<std::unique_ptr<AICommand>> commands;

  bool HasChatClient() const override { return has_chat_client; }
  int32_t RegisteredCommandCount() const override { return static_cast<int32_t>(commands.size()); }
  AICommand* FindCommand(const std::u16string& id) const override {
    // Exact, case-sensitive match on the identifier; the first one registered wins if two are
    // equal.
    for (const auto& command : commands)
      if (command->Id() == id) return command.get();
    return nullptr;
  }
};

// ---- What the menu shows, as rows

struct Row {
  // 0 for the top level and one more for each submenu above the item, as Rows() counts it.
  int depth = 0;
  std::u16string caption;
  // None for an entry without a command behind it, such as the table's "Insert" submenu or an
  // action from the user's own menu.
  Id id = Id::None;
  bool enabled = true;
  bool checked = false;
  bool submenu = false;
  bool separator_before = false;

  // Compares every field, so a stray group line, check mark or disabled item fails a test as
  // surely as a wrong caption. A test that cannot know one of them has to neutralize it first.
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. The
// captions are turned into UTF-8 because a narrow stream cannot print UTF-16 strings as text.
void PrintTo(const Row& row, std::ostream* out) {
  *out << "\n  {" << row.depth << ", \"" << Utf16ToUtf8(row.caption) << "\", "
       << static_cast<int>(row.id) << ", " << row.enabled << ", " << row.checked << ", "
       << row.submenu << ", " << row.separator_before << "}";
}

// Shorthands for the tables: a plain item, one after a group line, a submenu, a check item.
Row Item(int depth, const char16_t* caption, Id id, bool enabled = true) {
  return {depth, caption, id, enabled, false, false, false};
}
// Works on its own copy, so it can wrap Item, Sub or Check and leaves a named row passed to it
// unchanged.
Row After(Row row) {
  row.separator_before = true;
  return row;
}
Row Sub(int depth, const char16_t* caption, Id id, bool enabled = true) {
  return {depth, caption, id, enabled, false, true, false};
}
// Check rows are expected enabled; only the check mark can be chosen.
Row Check(int depth, const char16_t* caption, Id id, bool checked = false) {
  return {depth, caption, id, true, checked, false, false};
}

class ContextMenuTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once per suite, and ContextMenuAITest inherits it, so the engine
  // initialization runs again for that suite.
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void SetUp() override {
    Runs().clear();
    // The control receives the adapter and adapter_ keeps only a bare pointer, taken before
    // ownership moves on. It stays null until the factory has run, which is why tests check it
    // after the first popup.
    control_.Menus().SetPopupMenuAdapterFactory([this](QWidget*) {
      auto adapter = std::make_unique<RecordingPopupMenuAdapter>();
      adapter_ = adapter.get();
      return adapter;
    });
    for (const StandIn& row : StandIns())
      Inner().RegisterCommand({row.id, &MakeStandIn, "StandInCommand"});
  }

  InnerRichEditControl& Inner() { return *control_.GetInnerControl(); }
  DocumentModel& Model() { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() { return AsPieceTable(*Model().ActivePieceTable()); }

  // Waits until the view has page infos, since caret bounds and mouse positions need a finished
  // layout. The ASSERT leaves only this helper when it fails; the calling test goes on.
  void Show() {
    control_.resize(800, 600);
    control_.show();
    ASSERT_TRUE(PumpUntil([this] {
      RichEditView* view = control_.ViewHost().ActiveView();
      return view != nullptr && view->PageViewInfos().Count() > 0;
    }));
    Pump();
  }
  void LoadFile(const char* name) {
    control_.DocumentServer().LoadDocument(Utf8ToUtf16((kCorpus / name).string()));
    Show();
  }
  void LoadRtf(const std::string& rtf) {
    MemoryStream stream(rtf);
    control_.DocumentServer().LoadDocument(stream, RichEditDocumentFormat::Rtf);
    Show();
  }
  // Both ends are set inside one model update, so observers do not act on a selection with a new
  // start and an old end. Positions are log positions, and equal ones make a caret.
  void Select(int32_t start, int32_t end) {
    Selection& selection = *Model().Selections().Full();
    Model().BeginUpdate();
    selection.SetStart(start);
    selection.SetEnd(end);
    // As the keyboard and the mouse do, a caret takes the cell it stands in.
    if (start == end) SetStartCell(selection, start);
    Model().EndUpdate();
  }
  // Fields and anchors are located by run index but selections by log position; this converts the
  // first into the second.
  int32_t RunStart(int32_t run_index) { return Story().GetRunLogPosition(run_index); }

  // The menu key's popup; the rows it shows.
  std::vector<Row> Popup() {
    // Without a point the menu opens at the caret. The recording adapter does not block, so the
    // rows can be read as soon as ShowAt returns.
    control_.Menus().ShowAt(std::nullopt);
    // An EXPECT, because GoogleTest's ASSERT macros work only in functions returning void. The
    // next line then falls back to an empty list instead of following a null pointer.
    EXPECT_NE(adapter_, nullptr);
    return adapter_ != nullptr ? Rows() : std::vector<Row>{};
  }
  // Joins two lists: the adapter's items, which know caption, nesting and state, and the menu's
  // commands, which know identifiers. An item's tag is the index of its command, and a negative
  // tag means it has none. Both must come from the same popup.
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    const auto& commands = control_.Menus().BuiltInPopupMenu()->Commands();
    const auto& items = adapter_->Items();
    for (const PopupMenuItem& item : items) {
      int depth = 0;
      // Follows the parent links up to a negative one. "Casual" sits under "Change Tone", which
      // sits under "AI Assistant", so the loop runs twice and gives depth 2.
      for (int32_t p = item.parent; p >= 0; p = items[static_cast<size_t>(p)].parent) ++depth;
      const Id id =
          item.info.tag >= 0 ? commands[static_cast<size_t>(item.info.tag)]->Id() : Id::None;
      rows.push_back({depth, item.info.caption, id, item.info.enabled, item.checked,
                      item.kind == PopupMenuItemKind::SubMenu, item.separator_before});
    }
    return rows;
  }
  // An item's handle is its index in Items(). The first match wins, so use this only for captions
  // that occur once in the popup; -1 means there is no such item.
  int32_t HandleOf(const std::u16string& caption) const {
    const auto& items = adapter_->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].info.caption == caption) return static_cast<int32_t>(i);
    return -1;
  }

  // A misspelt "Helo" at the start of a short text, the caret inside it.
  FakeSpellChecker& MisspellingAtStart(SpellingError error = SpellingError::Misspelling) {
    // The text is set and shown before the checker is added and the interval planted, so that
    // display of the new text is already done when the story's misspellings are replaced below.
    control_.DocumentServer().SetText(u"Helo world again");
    Show();
    auto checker = std::make_shared<FakeSpellChecker>();
    checker->suggestions = {u"Hello", u"Help", u"Hell", u"Helot", u"Halo"};
    // The local pointer ends with this function, so the service list keeps the checker alive. The
    // returned reference and checker_ are good only while the service stays registered.
    Inner().Services()->AddService<ISpellChecker3>(checker);
    PieceTable& story = Story();
    // Cleared first so that the planted interval is the only one. It runs from 0 to 4, the four
    // letters of "Helo", with the end exclusive.
    story.SpellCheckerManager().MisspelledIntervals().Clear();
    story.SpellCheckerManager().MisspelledIntervals().Add(std::make_unique<MisspelledInterval>(
        &story, DocumentModelPosition::FromLogPosition(&story, 0),
        DocumentModelPosition::FromLogPosition(&story, 4), error));
    // Position 2 lies between "He" and "lo", well inside the interval rather than on one of its
    // edges.
    Select(2, 2);
    checker_ = checker.get();
    return *checker;
  }

  // Must stay declared before control_: members are initialized in declaration order, and the
  // reference binds to the object this pointer owns.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  RecordingPopupMenuAdapter* adapter_ = nullptr;
  FakeSpellChecker* checker_ = nullptr;
};

// The rows every caret in ordinary text ends with: clipboard, indent, font and paragraph,
// bookmark and hyperlink.
std::vector<Row> CommonTail(bool first_after_line, bool paste_enabled) {
  // Cut and Copy are expected disabled because the callers use a bare caret. Cut begins a group
  // only when other items stand before it, since no group line is shown at the top of a menu.
  Row cut = Item(0, u"Cu&t", Id::CutSelection, false);
  if (first_after_line) cut = After(cut);
  return {cut,
          Item(0, u"&Copy", Id::CopySelection, false),
          Item(0, u"&Paste", Id::PasteSelection, paste_enabled),
          After(Item(0, u"Increase Indent", Id::IncreaseIndent)),
          Item(0, u"Decrease Indent", Id::DecreaseIndent),
          After(Item(0, u"&Font...", Id::ShowFontForm)),
          Item(0, u"P&aragraph...", Id::ShowParagraphForm),
          Item(0, u"&Bullets and Numbering...", Id::ShowNumberingListForm),
          After(Item(0, u"Bookmark...", Id::CreateBookmark)),
          Item(0, u"Hyperlink...", Id::CreateHyperlink)};
}

TEST_F(ContextMenuTest, PlainTextOffersClipboardIndentFormattingAndLinks) {
  control_.DocumentServer().SetText(u"Hello world");
  Show();
  Select(3, 3);
  const std::vector<Row> rows = Popup();
  // Whether Paste is enabled depends on what the clipboard holds on the machine, so the state is
  // taken from the popup itself. Row 2 is Paste, after Cut and Copy.
  const bool paste = !rows.empty() && rows[2].enabled;
  EXPECT_EQ(rows, CommonTail(false, paste));
  ASSERT_EQ(adapter_->Popups().size(), 1U);
}

TEST_F(ContextMenuTest, AHyperlinkPutsItsThreeItemsFirstAndDropsHyperlinkDialog) {
  LoadFile("pandoc-golden-links.docx");
  PieceTable& story = Story();
  const FieldCollection& fields = story.Fields();
  const Field* link = nullptr;
  // The second condition ends the loop at the first hyperlink, and link stays null if the file has
  // none.
  for (int32_t i = 0; i < fields.Count() && link == nullptr; ++i)
    if (story.IsHyperlinkField(*fields[i])) link = fields[i];
  ASSERT_NE(link, nullptr);
  // One position into the result's first run, so the caret stands inside the link text and not on
  // the field's border.
  const int32_t inside = RunStart(link->Result().Start()) + 1;
  Select(inside, inside);
  const std::vector<Row> rows = Popup();
  std::vector<Row> expected = {Item(0, u"Edit hyperlink...", Id::EditHyperlink),
                               Item(0, u"Open hyperlink", Id::OpenHyperlink),
                               Item(0, u"Remove hyperlink", Id::RemoveHyperlink)};
  // The three hyperlink items take rows 0 to 2, which moves Cut to 3, Copy to 4 and Paste to 5.
  // Paste again keeps the state the popup shows.
  std::vector<Row> tail = CommonTail(true, !rows.empty() && rows.size() > 5 && rows[5].enabled);
  // A field caret offers the table of contents dialog in place of the hyperlink dialog; that
  // command shows only inside a table of contents, which a hyperlink is not.
  tail.back() = Item(0, u"Edit Table of Contents...", Id::ShowTOCForm);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(rows, expected);
}

TEST_F(ContextMenuTest, AFieldOffersUpdateAndToggleCodes) {
  LoadRtf(R"({\rtf1\ansi Page {\field{\*\fldinst PAGE}{\fldrslt 7}} of the text.\par})");
  ASSERT_GE(Story().Fields().Count(), 1);
  const Field& field = *Story().Fields()[0];
  // The start of the field's result, the stored "7", already counts as inside the field.
  const int32_t inside = RunStart(field.Result().Start());
  Select(inside, inside);
  const std::vector<Row> rows = Popup();
  ASSERT_GE(rows.size(), 3U);
  EXPECT_EQ(rows[0], Item(0, u"Update Field", Id::UpdateField));
  EXPECT_EQ(rows[1], Item(0, u"Toggle Field Codes", Id::ToggleFieldCodes));
  EXPECT_EQ(rows[2].caption, u"Cu&t");
  EXPECT_TRUE(rows[2].separator_before);
  EXPECT_EQ(rows.back(), Item(0, u"Edit Table of Contents...", Id::ShowTOCForm));
}

TEST_F(ContextMenuTest, TheFieldAtTheSelectionFollowsTheSelectionsEnds) {
  LoadRtf(
      R"({\rtf1\ansi A {\field{\*\fldinst PAGE}{\fldrslt 1}} B )"
      R"({\field{\*\fldinst NUMPAGES}{\fldrslt 2}} C )"
      R"({\field{\*\fldinst IF {\field{\*\fldinst PAGE}{\fldrslt 1}} = 1 yes no}{\fldrslt yes}})"
      R"( D {\field{\*\fldinst MERGEFIELD Name}{\fldrslt }} E\par})");
  PieceTable& story = Story();
  const FieldCollection& fields = story.Fields();
  Field* page = nullptr;
  Field* pages = nullptr;
  Field* condition = nullptr;
  Field* inner = nullptr;
  Field* merge = nullptr;
  for (int32_t i = 0; i < fields.Count(); ++i) {
    Field* field = fields[i];
    const std::u16string code = field->Code().GetText(story);
    // Tested in this order because the codes alone do not tell all five apart. The plain PAGE
    // field and the one nested in IF have the same code, so those two are separated last, by
    // whether the field has a parent.
    if (code.find(u"IF") != std::u16string::npos)
      condition = field;
    else if (code.find(u"NUMPAGES") != std::u16string::npos)
      pages = field;
    else if (code.find(u"MERGEFIELD") != std::u16string::npos)
      merge = field;
    else if (field->Parent() != nullptr)
      inner = field;
    else
      page = field;
  }
  ASSERT_TRUE(page && pages && condition && inner && merge);
  const auto result = [&](const Field* f) { return RunStart(f->Result().Start()); };
  // The first position behind the field's closing run. Text follows each field in the sample, so
  // the run at LastRunIndex() + 1 exists.
  const auto after = [&](const Field* f) { return RunStart(f->LastRunIndex() + 1); };
  // Skips the run that opens the field and lands on the first run of its code.
  const auto code = [&](const Field* f) { return RunStart(f->FirstRunIndex() + 1); };
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    const Field* expected;
  };
  // The fields stand in the order PAGE, NUMPAGES, IF with a nested PAGE, MERGEFIELD. From PAGE
  // into its neighbour NUMPAGES the start's field is returned, yet from PAGE into IF, with
  // NUMPAGES in between, the answer is null.
  const Case cases[] = {
      {"both ends in one field", result(page), result(page), page},
      {"plain text between fields", after(page) + 1, after(page) + 1, nullptr},
      {"just after the hidden code of a field without result", after(merge), after(merge), merge},
      {"one field apart", RunStart(page->FirstRunIndex()), after(page), page},
      {"from one field into the next", result(page), result(pages), page},
      {"the end's field before the start's", code(condition), result(inner), nullptr},
      {"several fields under one top-level field", result(inner), after(condition), condition},
      {"fields under different top-level fields", result(page), result(condition), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.start, c.end);
    // Called directly on the story and selection, so no popup is built and a failure points at the
    // search itself.
    EXPECT_EQ(RichEditContentPopupMenu::FindFieldAtSelection(story, *Model().Selections().Full()),
              c.expected);
  }
  // A field its parent hides stands for the parent.
  inner->SetHideByParent(true);
  // The same caret is asked about with the flag on and then off, so only the flag can explain why
  // the answer moves from the inner field to the enclosing one.
  Select(result(inner), result(inner));
  EXPECT_EQ(RichEditContentPopupMenu::FindFieldAtSelection(story, *Model().Selections().Full()),
            condition);
  inner->SetHideByParent(false);
  EXPECT_EQ(RichEditContentPopupMenu::FindFieldAtSelection(story, *Model().Selections().Full()),
            inner);
}

TEST_F(ContextMenuTest, ATableOffersTheTableItemsWithTheirSubmenus) {
  LoadFile("pandoc-golden-tables.docx");
  PieceTable& story = Story();
  int32_t paragraph = 0;
  // Stops at the first paragraph that lies in a cell. In a story without tables it runs to
  // Count(), which the assertion below catches before the index is used.
  while (paragraph < story.Paragraphs().Count() && !TableCellsManagerOf(story).IsInCell(paragraph))
    ++paragraph;
  ASSERT_LT(paragraph, story.Paragraphs().Count());
  const int32_t start = story.Paragraphs()[paragraph]->LogPosition();
  // "Insert" is a plain container without a command, hence Id::None, and it starts a new group
  // because the clipboard items stand above it.
  const std::vector<Row> head = {
      After(Sub(0, u"Insert", Id::None)),
      Item(1, u"Insert Left", Id::InsertTableColumnToTheLeft),
      Item(1, u"Insert Right", Id::InsertTableColumnToTheRight),
      Item(1, u"Insert Above", Id::InsertTableRowAbove),
      Item(1, u"Insert Below", Id::InsertTableRowBelow),
      Item(1, u"Insert Cells", Id::ShowInsertTableCellsForm),
  };
  // Delete Cells must remain the first entry: the loop below takes tail[0] on its own to place it
  // between the two optional rows.
  const std::vector<Row> tail = {
      Item(0, u"Delete Cells...", Id::ShowDeleteTableCellsFormMenuItem),
      Item(0, u"Split Cells...", Id::ShowSplitTableCellsFormMenuItem),
      Sub(0, u"Cell Alignment", Id::ChangeTableCellsContentAlignmentPlaceholder),
      Check(1, u"Align Top Left", Id::ToggleTableCellsTopLeftAlignment),
      Check(1, u"Align Top Center", Id::ToggleTableCellsTopCenterAlignment),
      Check(1, u"Align Top Right", Id::ToggleTableCellsTopRightAlignment),
      After(Check(1, u"Align Center Left", Id::ToggleTableCellsMiddleLeftAlignment)),
      Check(1, u"Align Center", Id::ToggleTableCellsMiddleCenterAlignment),
      Check(1, u"Align Center Right", Id::ToggleTableCellsMiddleRightAlignment),
      After(Check(1, u"Align Bottom Left", Id::ToggleTableCellsBottomLeftAlignment)),
      Check(1, u"Align Bottom Center", Id::ToggleTableCellsBottomCenterAlignment),
      Check(1, u"Align Bottom Right", Id::ToggleTableCellsBottomRightAlignment),
      Sub(0, u"AutoFit", Id::ToggleTableAutoFitMenuPlaceholder),
      Item(1, u"AutoFit Contents", Id::ToggleTableAutoFitContents),
      Item(1, u"AutoFit Window", Id::ToggleTableAutoFitWindow),
      Item(1, u"Fixed Column Width", Id::ToggleTableFixedColumnWidth),
      Item(0, u"Table Properties...", Id::ShowTablePropertiesFormMenuItem),
  };
  struct Case {
    const char* name;
    bool whole_row;
    // Deleting rows and merging show only when they can run.
    std::vector<Row> middle;
  };
  const Case cases[] = {
      {"a caret in a cell", false, {}},
      {"the first row selected",
       true,
       {Item(0, u"Delete Rows", Id::DeleteTableRowsMenuItem),
        Item(0, u"Merge Cells", Id::MergeTableElement)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the row selection a previous case may have left, so each case starts from a caret
    // in the first cell paragraph.
    Select(start, start);
    if (c.whole_row) {
      Model().BeginUpdate();
      // Selects rows 0 to 0 of the story's first table, that is its whole first row, which is what
      // makes Delete Rows and Merge Cells appear.
      SelectTableRows(*Model().Selections().Full(), TablesOf(story).GetTable(0)->Rows(), 0, 0);
      Model().EndUpdate();
    }
    std::vector<Row> table = head;
    std::vector<Row> middle = c.middle;
    // Delete Cells stays between the two when both show.
    if (!middle.empty()) {
      // The resulting order is Delete Rows, Delete Cells, Merge Cells, then Split Cells and the
      // rest of the tail.
      table.push_back(middle[0]);
      table.push_back(tail[0]);
      table.push_back(middle[1]);
      table.insert(table.end(), tail.begin() + 1, tail.end());
    } else {
      table.insert(table.end(), tail.begin(), tail.end());
    }
    const std::vector<Row> rows = Popup();
    // Three clipboard rows come before the table items and at least one row after them. For the
    // caret case that is 6 + 17 = 23 table rows at indexes 3 to 25, with Increase Indent at 26;
    // the two optional rows move it to 28.
    ASSERT_GE(rows.size(), 4 + table.size()) << ::testing::PrintToString(rows);
    // The cell's alignment is checked as the document has it; the rows compare without it.
    std::vector<Row> got(rows.begin() + 3, rows.begin() + 3 + static_cast<int>(table.size()));
    // Counts the check marks while clearing them, so the rows can be compared with the unchecked
    // table above. The nine alignments exclude one another, so more than one mark is an error;
    // none is accepted.
    int checked = 0;
    for (Row& row : got) {
      checked += row.checked ? 1 : 0;
      row.checked = false;
    }
    EXPECT_EQ(got, table);
    EXPECT_LE(checked, 1);
    EXPECT_TRUE(rows[3 + table.size()].separator_before);
    EXPECT_EQ(rows[3 + table.size()].caption, u"Increase Indent");
  }
}

TEST_F(ContextMenuTest, AFloatingObjectOffersWrappingAndOrder) {
  LoadFile("pandoc-image_with_textbox_caption.docx");
  PieceTable& story = Story();
  int32_t anchor = -1;
  // Ends at the first anchor run and leaves -1 when the story has none.
  for (int32_t i = 0; i < story.Runs().Count() && anchor < 0; ++i)
    if (dynamic_cast<FloatingObjectAnchorRun*>(story.Runs()[i]) != nullptr) anchor = i;
  ASSERT_GE(anchor, 0);
  Select(RunStart(anchor), RunStart(anchor) + 1);
  const std::vector<Row> rows = Popup();
  const std::vector<Row> floating = {
      Sub(0, u"Wrap Text", Id::ChangeFloatingObjectTextWrapType),
      Item(1, u"Square", Id::SetFloatingObjectSquareTextWrapType),
      Item(1, u"Tight", Id::SetFloatingObjectTightTextWrapType),
      Item(1, u"Through", Id::SetFloatingObjectThroughTextWrapType),
      Item(1, u"Top and Bottom", Id::SetFloatingObjectTopAndBottomTextWrapType),
      Item(1, u"Behind Text", Id::SetFloatingObjectBehindTextWrapType),
      Item(1, u"In Front of Text", Id::SetFloatingObjectInFrontOfTextWrapType),
      Sub(0, u"Bring to Front", Id::FloatingObjectBringForwardPlaceholder),
      Item(1, u"Bring to Front", Id::FloatingObjectBringToFront),
      Item(1, u"Bring Forward", Id::FloatingObjectBringForward),
      Item(1, u"Bring in Front of Text", Id::FloatingObjectBringInFrontOfText),
      Sub(0, u"Send to Back", Id::FloatingObjectSendBackwardPlaceholder),
      Item(1, u"Send to Back", Id::FloatingObjectSendToBack),
      Item(1, u"Send Backward", Id::FloatingObjectSendBackward),
      Item(1, u"Send Behind Text", Id::FloatingObjectSendBehindText),
      Item(0, u"More Layout Options...", Id::ShowFloatingObjectLayoutOptionsForm),
  };
  ASSERT_GE(rows.size(), floating.size());
  // Compared from the end because the sixteen floating object items close the menu; what stands
  // above them is the ordinary caret menu, checked only by its last row.
  const std::vector<Row> got(rows.end() - static_cast<int>(floating.size()), rows.end());
  EXPECT_EQ(got, floating);
  EXPECT_EQ(rows[rows.size() - floating.size() - 1].caption, u"Hyperlink...");
}

TEST_F(ContextMenuTest, AMisspellingOffersSuggestionsIgnoringAutoCorrectAndSpelling) {
  FakeSpellChecker& checker = MisspellingAtStart();
  // The checker offers five suggestions, so a limit of 3 shows that the menu keeps the first three
  // and drops "Helot" and "Halo".
  checker.Options().SetSuggestionCount(3);
  const std::vector<Row> rows = Popup();
  std::vector<Row> expected = {
      Item(0, u"Hello", Id::ReplaceMisspelling),
      Item(0, u"Help", Id::ReplaceMisspelling),
      Item(0, u"Hell", Id::ReplaceMisspelling),
      After(Item(0, u"Ignore", Id::IgnoreMisspelling)),
      Item(0, u"Ignore All", Id::IgnoreAllMisspellings),
      Item(0, u"Add to Dictionary", Id::AddWordToDictionary),
      After(Sub(0, u"AutoCorrect", Id::AutoCorrectPlaceholder)),
      Item(1, u"Hello", Id::AutoCorrectMisspelling),
      Item(1, u"Help", Id::AutoCorrectMisspelling),
      Item(1, u"Hell", Id::AutoCorrectMisspelling),
      Item(0, u"Spelling", Id::CheckSpelling),
  };
  ASSERT_GE(rows.size(), expected.size());
  EXPECT_EQ(std::vector<Row>(rows.begin(), rows.begin() + static_cast<int>(expected.size())),
            expected);
  EXPECT_TRUE(rows[expected.size()].separator_before);
  EXPECT_EQ(rows[expected.size()].caption, u"Cu&t");
  // One request for the word serves both places: the suggestions appear at the top level and again
  // under AutoCorrect, but the checker is asked once.
  EXPECT_EQ(checker.asked, std::vector<std::u16string>{u"Helo"});
}

TEST_F(ContextMenuTest, TheSpellingOptionsChooseTheSpellingItems) {
  struct Case {
    const char* name;
    SpellingError error;
    int32_t count;
    SpellCheckerPopupMenuItems offered;
    std::vector<std::u16string> captions;  // up to the clipboard items
  };
  using M = SpellCheckerPopupMenuItem;
  const SpellCheckerPopupMenuItems all = PopupMenuItemsFromByte(127);
  // With the repeated word everything is offered and the checker holds five suggestions, yet only
  // deleting, ignoring and Spelling are expected. An empty set of offered items must leave nothing
  // above the clipboard rows.
  const std::vector<Case> cases = {
      {"count 0 shows no suggestions",
       SpellingError::Misspelling,
       0,
       all,
       {u"(no spelling suggestions)", u"Ignore", u"Ignore All", u"Add to Dictionary",
        u"AutoCorrect", u"(no spelling suggestions)", u"Spelling"}},
      {"only ignore and spelling",
       SpellingError::Misspelling,
       3,
       {M::Ignore, M::Spelling},
       {u"Ignore", u"Spelling"}},
      {"a repeated word",
       SpellingError::Repeating,
       3,
       all,
       {u"Delete Repeated Word", u"Ignore", u"Spelling"}},
      {"a repeated word, nothing offered", SpellingError::Repeating, 3, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSpellChecker& checker = MisspellingAtStart(c.error);
    checker.Options().SetSuggestionCount(c.count);
    checker.Options().SetPopupMenuItems(c.offered);
    std::vector<std::u16string> captions;
    // Collects captions from all levels, so the second placeholder line in the first case is the
    // one inside the AutoCorrect submenu.
    for (const Row& row : Popup()) {
      if (row.caption == u"Cu&t") break;
      captions.push_back(row.caption);
    }
    EXPECT_EQ(captions, c.captions);
    // Takes this case's checker out before the next round registers its own. The checker reference
    // must not be used after this line.
    Inner().Services()->RemoveService<ISpellChecker3>();
  }
}

// With a suggestion count of 0 the checker still has suggestions, but the placeholder line
// only informs: it is disabled and a click on it leaves the word as it is.
TEST_F(ContextMenuTest, TheNoSuggestionsLineIsDisabledAndReplacesNothingWhenClicked) {
  FakeSpellChecker& checker = MisspellingAtStart();
  checker.Options().SetSuggestionCount(0);
  const std::vector<Row> rows = Popup();
  int placeholders = 0;
  for (const Row& row : rows) {
    if (row.caption != u"(no spelling suggestions)") continue;
    ++placeholders;
    EXPECT_FALSE(row.enabled);
  }
  // One line stands at the top level and one in the AutoCorrect submenu.
  EXPECT_EQ(placeholders, 2);
  const auto& items = adapter_->Items();
  // Walks the items by index because HandleOf would find only the first of the two equal captions.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].info.caption == u"(no spelling suggestions)")
      adapter_->Click(static_cast<int32_t>(i));
  EXPECT_EQ(control_.DocumentServer().Text(), u"Helo world again");
}

TEST_F(ContextMenuTest, OwnPopupMenuFollowsTheSpellingItemsAndNothingElse) {
  FakeSpellChecker& checker = MisspellingAtStart();
  checker.Options().SetPopupMenuItems({SpellCheckerPopupMenuItem::Ignore});
  QMenu own;
  int clicked = 0;
  QObject::connect(own.addAction("Own first"), &QAction::triggered, [&clicked] { ++clicked; });
  own.addSeparator();
  own.addAction("Own second");
  control_.Menus().SetPopupMenu(&own);
  // With a menu of the user's own set, the clipboard, indent and format rows are gone. Its actions
  // have no command, so they read as Id::None, and the separator between them becomes the group
  // line before "Own second".
  const std::vector<Row> rows = Popup();
  const std::vector<Row> expected = {Item(0, u"Ignore", Id::IgnoreMisspelling),
                                     After(Item(0, u"Own first", Id::None)),
                                     After(Item(0, u"Own second", Id::None))};
  EXPECT_EQ(rows, expected);
  // The click has to reach the QAction in the user's own menu, since no command stands behind this
  // item.
  adapter_->Click(HandleOf(u"Own first"));
  EXPECT_EQ(clicked, 1);
}

TEST_F(ContextMenuTest, AClickRunsItsCommandOnceAndTheNextPopupFreesTheCommands) {
  control_.DocumentServer().SetText(u"Hello world");
  Show();
  Popup();
  // Taken while the first popup's commands are alive, as the baseline. If the second popup kept
  // the old ones, the count would double instead of staying equal.
  const int alive = AliveStandIns();
  EXPECT_GT(alive, 0);
  adapter_->Click(HandleOf(u"Bookmark..."));
  EXPECT_EQ(Runs()[Id::CreateBookmark], 1);
  EXPECT_EQ(Runs().size(), 1U);
  Popup();
  // Each popup makes its own commands and frees the previous ones.
  EXPECT_EQ(AliveStandIns(), alive);
  // Building the second popup queries the commands' state but must not run them.
  EXPECT_EQ(Runs()[Id::CreateBookmark], 1);
}

TEST_F(ContextMenuTest, AnInvisibleSubmenuLeavesOutItsChildren) {
  control_.DocumentServer().SetText(u"Hello world");
  Show();
  // The caret is outside any table, so the table submenus are hidden. If their children were still
  // added, they would surface as items with no parent shown, or with a depth above 0.
  const std::vector<Row> rows = Popup();
  for (const Row& row : rows) {
    EXPECT_EQ(row.depth, 0) << Utf16ToUtf8(row.caption);
    EXPECT_NE(row.id, Id::ToggleTableAutoFitContents);
  }
}

TEST_F(ContextMenuTest, TheQtMenuShowsTheItemsAndRunsTheChosenOne) {
  // The control's own adapter: a QMenu, shown modally until an item is chosen.
  control_.Menus().SetPopupMenuAdapterFactory(nullptr);
  control_.DocumentServer().SetText(u"Hello world");
  Show();
  QStringList shown;
  int separators = 0;
  bool indent_icon = false;
  // ShowAt below blocks in the menu's own event loop, so the check has to be queued beforehand;
  // the zero timer fires once that loop runs. The locals captured by reference stay alive because
  // ShowAt returns only after the menu closes.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failed assertion here leaves the lambda, not the test.
    ASSERT_NE(menu, nullptr);
    QAction* bookmark = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        ++separators;
        continue;
      }
      shown << action->text();
      if (action->text() == "Bookmark...") bookmark = action;
      // A missing icon counts as a failure only if the desktop theme has one by that name, so the
      // test also passes on machines without an icon theme.
      if (action->text() == "Increase Indent")
        indent_icon = !action->icon().isNull() || !QIcon::hasThemeIcon("format-indent-more");
    }
    // Closing ends the modal loop, but ShowAt cannot return before this lambda does. The action is
    // therefore triggered while the menu is still there, and a menu that was left open would block
    // the test.
    menu->close();
    ASSERT_NE(bookmark, nullptr);
    bookmark->trigger();
  });
  control_.Menus().ShowAt(std::nullopt);
  // The texts keep their ampersands, which Qt reads as keyboard mnemonics.
  EXPECT_EQ(shown, (QStringList{"Cu&t", "&Copy", "&Paste", "Increase Indent", "Decrease Indent",
                                "&Font...", "P&aragraph...", "&Bullets and Numbering...",
                                "Bookmark...", "Hyperlink..."}));
  // The lines before Increase Indent, Font and Bookmark; none stands at the top or the bottom.
  EXPECT_EQ(separators, 3);
  EXPECT_TRUE(indent_icon);
  EXPECT_EQ(Runs()[Id::CreateBookmark], 1);
}

TEST_F(ContextMenuTest, ARightClickAndTheMenuKeyOpenTheMenu) {
  control_.DocumentServer().SetText(u"Hello world");
  Show();
  // The event carries the same point twice, in the control's coordinates and on the screen. The
  // popup is expected at the screen point.
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(60, 60),
                          control_.mapToGlobal(QPoint(60, 60)));
  // sendEvent delivers before it returns, so the result can be checked without pumping the event
  // loop.
  QApplication::sendEvent(&control_, &mouse);
  ASSERT_NE(adapter_, nullptr);
  EXPECT_EQ(adapter_->Popups().size(), 1U);
  const QPoint screen = control_.mapToGlobal(QPoint(60, 60));
  EXPECT_EQ(adapter_->Popups().back(), (Point{screen.x(), screen.y()}));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(&control_, &key);
  // The adapter's record of popups grows across openings, so the second opening is the last entry,
  // while Items() holds what is shown now.
  EXPECT_EQ(adapter_->Popups().size(), 2U);
  EXPECT_FALSE(adapter_->Items().empty());
  // The menu key opens it at the caret's top-left corner.
  const Rect caret = control_.Carets().Main().Bounds();
  // An empty caret rectangle would make the corner comparison below meaningless, so the caret must
  // have been laid out first.
  ASSERT_GT(caret.Height(), 0);
  const QPoint corner = control_.mapToGlobal(QPoint(caret.left, caret.top));
  EXPECT_EQ(adapter_->Popups().back(), (Point{corner.x(), corner.y()}));
}

TEST_F(ContextMenuTest, TheImageTableHas48EntriesAndUnknownIdentifiersNone) {
  const struct {
    Id id;
    int32_t index;
  } kRows[] = {{Id::UpdateField, 0},
               {Id::CutSelection, 2},
               {Id::ShowInsertTableCellsForm, 15},
               {Id::IncreaseIndent, 25},
               {Id::CreateHyperlink, 32},
               {Id::FloatingObjectSendBehindText, 46},
               {Id::AI, 47},
               {Id::AIText, -1},
               {Id::OpenHyperlink, -1},
               {Id::None, -1}};
  // Forty-eight entries make 0 to 47 the valid indexes, with AI on the last one. A command without
  // an image gives -1, as Open hyperlink does although its two neighbours in the menu may differ.
  EXPECT_EQ(RichEditPopupMenuImagesManager::ImageTable().size(), 48U);
  for (const auto& row : kRows)
    EXPECT_EQ(RichEditPopupMenuImagesManager::GetImageIndex(row.id), row.index)
        << static_cast<int>(row.id);
}

// ---- The AI section and the control's AI text interface

const std::vector<std::u16string>& ControlAICommands() {
  // The order matters, since the test compares whole lists. The entries come to 25, the list size
  // the handler test expects; adding a command here means changing that number too.
  static const std::vector<std::u16string> kRows = {
      u"EXPAND",
      u"SHORTEN",
      u"SUMMARIZE",
      u"EXPLAIN",
      u"CHANGETONE.PROFESSIONAL",
      u"CHANGETONE.CASUAL",
      u"CHANGETONE.STRAIGHTFORWARD",
      u"CHANGETONE.CONFIDENT",
      u"CHANGETONE.FRIENDLY",
      u"PROOFREAD",
      u"CHANGESTYLE.FORMAL",
      u"CHANGESTYLE.INFORMAL",
      u"CHANGESTYLE.TECHNICAL",
      u"CHANGESTYLE.BUSINESS",
      u"CHANGESTYLE.CREATIVE",
      u"CHANGESTYLE.JOURNALISTIC",
      u"CHANGESTYLE.ACADEMIC",
      u"CHANGESTYLE.PERSUASIVE",
      u"CHANGESTYLE.NARRATIVE",
      u"CHANGESTYLE.EXPOSITORY",
      u"CHANGESTYLE.DESCRIPTIVE",
      u"CHANGESTYLE.CONVERSATIONAL",
      u"TRANSLATE.ENGLISH",
      u"TRANSLATE.GERMAN",
      u"TRANSLATE.FRENCH",
  };
  return kRows;
}

class ContextMenuAITest : public ContextMenuTest {
 protected:
  // Text with "world" selected and an AI layer that knows four commands, three in categories.
  void SetUpAI() {
    control_.DocumentServer().SetText(u"Hello world again");
    Show();
    // "Hello " takes positions 0 to 5, so 6 to 11 covers the five letters of "world".
    Select(6, 11);
    auto assistant = std::make_shared<FakeAIAssistant>();
    // Registered on purpose in another order than the control's list. The expected submenu begins
    // with Summarize and ends with Translate, so following the registration order would be
    // noticed.
    assistant->commands.push_back(
        std::make_unique<AICommand>(u"TRANSLATE.GERMAN", u"German", u"Translate"));
    assistant->commands.push_back(std::make_unique<AICommand>(u"SUMMARIZE", u"Summarize"));
    assistant->commands.push_back(
        std::make_unique<AICommand>(u"CHANGETONE.CASUAL", u"Casual", u"Change Tone"));
    assistant->commands.push_back(
        std::make_unique<AICommand>(u"TRANSLATE.FRENCH", u"French", u"Translate"));
    // Known to the assistant but absent from the control's list, so it must not turn up in the
    // menu.
    assistant->commands.push_back(std::make_unique<AICommand>(u"UNLISTED", u"Not offered"));
    // A bare pointer for changing the assistant between popups; it relies on the menus still
    // holding the assistant passed in the next line.
    assistant_ = assistant.get();
    control_.Menus().SetAIAssistant(assistant);
  }
  std::vector<Row> AIRows() {
    std::vector<Row> rows = Popup();
    // The AI section closes the menu, so everything from its heading to the end belongs to it.
    // Without the heading find_if returns the end and the result is empty.
    const auto start = std::find_if(rows.begin(), rows.end(),
                                    [](const Row& r) { return r.caption == u"AI Assistant"; });
    return {start, rows.end()};
  }

  FakeAIAssistant* assistant_ = nullptr;
};

TEST_F(ContextMenuAITest, TheControlOffersItsCommandsAndTheHandlerHasTheLastWord) {
  SetUpAI();
  IAITextControl& ai = *control_.Menus().AITextControl();
  std::vector<std::u16string> ids;
  for (const AICommandListEntry& entry : ai.GetAICommands()) {
    ids.push_back(entry.id);
    EXPECT_TRUE(entry.available);
  }
  EXPECT_EQ(ids, ControlAICommands());
  std::vector<size_t> seen;
  // The handler gets the list itself and can alter it. It notes the size before clearing, so a
  // list that was not refilled would show as 25 and then 0.
  control_.Menus().SetOnGetAICommands([&seen](RichEditControlBase&, AICommandList& list) {
    seen.push_back(list.size());
    list.clear();
  });
  // This popup makes the first request and the direct call below the second, which accounts for
  // the two entries in seen.
  EXPECT_TRUE(AIRows().empty());
  EXPECT_TRUE(ai.GetAICommands().empty());
  // Every request fills the list again before the handler sees it.
  EXPECT_EQ(seen, (std::vector<size_t>{25, 25}));
}

TEST_F(ContextMenuAITest, TheAssistantSubmenuGroupsTheKnownCommandsByCategory) {
  SetUpAI();
  // Marks an entry unavailable instead of removing it: French stays in its submenu but is greyed.
  control_.Menus().SetOnGetAICommands([](RichEditControlBase&, AICommandList& list) {
    for (AICommandListEntry& entry : list)
      if (entry.id == u"TRANSLATE.FRENCH") entry.available = false;
  });
  // A command without a category sits directly under the heading at depth 1, and one with a
  // category goes one level deeper. The heading and the category submenus all carry Id::AI.
  const std::vector<Row> expected = {
      After(Sub(0, u"AI Assistant", Id::AI)), Item(1, u"Summarize", Id::AIText),
      Sub(1, u"Change Tone", Id::AI),         Item(2, u"Casual", Id::AIText),
      Sub(1, u"Translate", Id::AI),           Item(2, u"German", Id::AIText),
      Item(2, u"French", Id::AIText, false),
  };
  EXPECT_EQ(AIRows(), expected);
  struct Case {
    const char* name;
    bool chat_client;
    bool commands;
  };
  // The second case turns the chat client back on, so there only the empty command list can be
  // what hides the section.
  for (const Case& c : {Case{"no chat client", false, true}, Case{"no commands", true, false}}) {
    SCOPED_TRACE(c.name);
    assistant_->has_chat_client = c.chat_client;
    if (!c.commands) assistant_->commands.clear();
    EXPECT_TRUE(AIRows().empty());
  }
  control_.Menus().SetAIAssistant(nullptr);
  EXPECT_TRUE(AIRows().empty());
}

TEST_F(ContextMenuAITest, TheAnswerGoesBeforeAfterOrInPlaceOfTheSelection) {
  struct Case {
    AIResultPlacement placement;
    const char16_t* text;
    int32_t caret;
  };
  // "Welt " goes in at 6 for Before and at 11 for After, where its own space and the one already
  // there make two. Replace removes 6 to 11 and inserts at 6. The caret is left where the answer
  // begins, not behind it. A placement the control does not know changes nothing, and -1 stands
  // for a selection that is kept.
  const Case cases[] = {
      {AIResultPlacement::Before, u"Hello Welt world again", 6},
      {AIResultPlacement::After, u"Hello worldWelt  again", 11},
      {AIResultPlacement::Replace, u"Hello Welt  again", 6},
      {static_cast<AIResultPlacement>(4), u"Hello world again", -1},
  };
  SetUpAI();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.placement));
    // Each case changes the text, so text and selection are set afresh; otherwise the positions
    // would refer to the previous result.
    control_.DocumentServer().SetText(u"Hello world again");
    Select(6, 11);
    IAITextControl& ai = *control_.Menus().AITextControl();
    EXPECT_EQ(ai.GetSelectedText(), u"world");
    ai.ApplyAIResult(u"Welt ", c.placement);
    EXPECT_EQ(control_.DocumentServer().Text(), c.text);
    const Selection& selection = *Model().Selections().Full();
    if (c.caret < 0) {
      // The five letters of "world" are still selected.
      EXPECT_EQ(selection.NormalizedEnd() - selection.NormalizedStart(), 5);
      continue;
    }
    EXPECT_EQ(selection.NormalizedStart(), c.caret);
    EXPECT_EQ(selection.NormalizedEnd(), c.caret);
  }
}

TEST_F(ContextMenuAITest, NeitherAReadOnlyControlNorAProtectedRangeTakesAnAnswer) {
  SetUpAI();
  IAITextControl& ai = *control_.Menus().AITextControl();
  // The starting point: without this, the refusals below could have another cause than the setting
  // under test.
  EXPECT_TRUE(ai.CanEditText());
  control_.DocumentServer().SetReadOnly(true);
  EXPECT_FALSE(ai.CanEditText());
  // Taken back so that the last check can fail only because of the protection.
  control_.DocumentServer().SetReadOnly(false);
  DocumentProtectionProperties& protection = Model().Protection().ProtectionProperties();
  // Enforcement and type are set in one update, so they take effect together.
  protection.BeginUpdate();
  protection.SetEnforceProtection(true);
  protection.SetProtectionType(DocumentProtectionType::ReadOnly);
  protection.EndUpdate();
  EXPECT_FALSE(ai.CanEditText());
}

TEST(PopupMenuAdapterTest, GroupLinesJoinAndNeverStandAtALevelsEnds) {
  RecordingPopupMenuAdapter adapter;
  // Nothing stands above this line yet, so it is expected to vanish rather than mark the first
  // item.
  adapter.AddSeparator();
  const int32_t first = adapter.Add({u"first"});
  // Two requests in a row must give one line, recorded as separator_before on the next item, here
  // the submenu.
  adapter.AddSeparator();
  adapter.AddSeparator();
  const int32_t sub = adapter.AddSubMenu({u"sub"});
  // The next item added is the first in the submenu, so this line would stand at the top of that
  // level and is dropped.
  adapter.AddSeparator();
  const int32_t child = adapter.Add({u"child"}, sub);
  adapter.AddSeparator();
  const int32_t second_child = adapter.AddCheckItem({u"second child"}, true, sub);
  // No item follows, so nothing records this line. It adds no entry either, which is why four
  // items are expected after six requests for a line.
  adapter.AddSeparator();
  const auto& items = adapter.Items();
  ASSERT_EQ(items.size(), 4U);
  EXPECT_FALSE(items[first].separator_before);
  EXPECT_TRUE(items[sub].separator_before);
  EXPECT_FALSE(items[child].separator_before);
  EXPECT_TRUE(items[second_child].separator_before);
  EXPECT_TRUE(items[second_child].checked);
  adapter.Clear();
  EXPECT_TRUE(adapter.Items().empty());
  EXPECT_FALSE(adapter.Items().size() > 0 && adapter.Items()[0].separator_before);
}

}  // namespace
}  // namespace qw

// The commands' caption table: how many rows there are, how they are named, the texts that other
// parts rely on, and how a translation replaces them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "commands/core/command_captions.h"
#include "commands/core/history_commands.h"
#include "fake_control.h"

namespace qw {
namespace {

using testing::FakeControl;

constexpr std::u16string_view kPrefix = u"sqwRichEditCommand";

// Scans the rows in order and compares whole names, case included. An unknown name gives nullopt,
// which lets tests assert that a row is absent.
std::optional<CommandStringId> CaptionRow(std::u16string_view name) {
  for (size_t i = 0; i < kCommandStringIdCount; ++i)
    if (StrName(static_cast<CommandStringId>(i)) == name) return static_cast<CommandStringId>(i);
  return std::nullopt;
}

std::u16string CaptionText(std::u16string_view name) {
  auto id = CaptionRow(name);
  // Copying char16_t into char narrows each unit, which keeps the message readable because the row
  // names are ASCII.
  EXPECT_TRUE(id.has_value()) << std::string(name.begin(), name.end());
  // A missing row yields a marker instead of reading an empty optional, so the caller's comparison
  // fails too and the remaining rows are still checked.
  return id ? Str(*id) : u"<missing>";
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
  // The length test must come first: the sizes are unsigned, so the subtraction would wrap for a
  // text shorter than the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The 615 rows of the command table and the three of the table dialog commands (the split-cells
// command's caption and description, the table-properties menu item's description).
TEST(CommandCaptions, SixHundredEighteenUniqueRowsOfCaptionsDescriptionsAndFurtherTexts) {
  ASSERT_EQ(kCommandStringIdCount, 615U + 3U);
  std::set<std::u16string_view> names;
  int captions = 0;
  int descriptions = 0;
  int further = 0;
  for (size_t i = 0; i < kCommandStringIdCount; ++i) {
    std::u16string_view name = StrName(static_cast<CommandStringId>(i));
    // insert reports false in second when the name is already in the set, which is how a duplicate
    // row is found.
    EXPECT_TRUE(names.insert(name).second) << i;
    // The further texts are sorted out before the endings are looked at, so a gallery row counts
    // here even if it ends like a caption. A row such as sqwRichEditInsertHyperlinkTitle lands
    // here for lacking the full prefix. A new row that fits no group reaches ADD_FAILURE.
    if (!name.starts_with(kPrefix) || name.find(u"Gallery") != std::u16string_view::npos ||
        name.starts_with(u"sqwRichEditCommandCaptionPrefix") ||
        name == u"sqwRichEditCommandDeleteTableCellsMenuItem")
      ++further;
    else if (EndsWith(name, u"MenuCaption"))
      ++captions;
    else if (EndsWith(name, u"Description"))
      ++descriptions;
    else
      ADD_FAILURE() << i;
  }
  // 292 commands with both rows, 7 with a caption only, 3 with a description only; then the
  // table dialogs' caption and two descriptions.
  EXPECT_EQ(captions, 292 + 7 + 1);
  // The three groups cover the whole table: 300 captions, 297 descriptions and 21 further texts
  // make 618. Adding a row means changing its group's count and the total above.
  EXPECT_EQ(descriptions, 292 + 3 + 2);
  EXPECT_EQ(further, 21);
}

// Translations name their texts without saying the table: a caption named like an engine text
// would take that text's translation.
TEST(CommandCaptions, NoRowIsNamedLikeAnEngineText) {
  // All engine names are collected first, so each caption name then needs a single lookup.
  std::set<std::u16string_view> engine;
  for (size_t i = 0; i < kStringIdCount; ++i) engine.insert(StrName(static_cast<StringId>(i)));
  for (size_t i = 0; i < kCommandStringIdCount; ++i)
    EXPECT_FALSE(engine.contains(StrName(static_cast<CommandStringId>(i)))) << i;
}

TEST(CommandCaptions, TellingRowsHaveTheirDefaultTexts) {
  // The keys leave out kPrefix, which the loop below puts in front: "UndoMenuCaption" is looked up
  // as "sqwRichEditCommandUndoMenuCaption". Str does no formatting, so "Level %d" comes back with
  // its placeholder.
  const std::map<std::u16string_view, std::u16string_view> rows = {
      {u"UndoMenuCaption", u"&Undo"},
      {u"UndoDescription", u"Undo the last operation."},
      {u"RedoMenuCaption", u"&Redo"},
      {u"RedoDescription", u"Redo the last operation."},
      {u"ClearUndoMenuCaption", u"ClearUndo"},
      {u"ClearUndoDescription", u"Clear Undo Buffer"},
      {u"ToggleWhitespaceMenuCaption", u"Show/Hide ¶"},
      {u"ToggleWhitespaceDescription",
       u"Show paragraph marks and other hidden formatting symbols."},
      {u"ZoomInMenuCaption", u"Zoom In"},
      {u"ZoomInDescription", u"Zoom in to get a close-up view of the document."},
      {u"ZoomOutMenuCaption", u"Zoom Out"},
      {u"ZoomOutDescription", u"Zoom out to see more of the page at a reduced size."},
      {u"ZoomMenuCaption", u"Zoom"},
      {u"ZoomDescription", u"Zoom"},
      {u"SwitchToSimpleViewDescription",
       u"View the document as a simple memo.\r\n\r\nThis view ignores the page layout to draw "
       u"attention to text editing."},
      {u"SetParagraphHeadingLevelMenuCaption", u"Level %d"},
      {u"SetParagraphHeadingLevelDescription", u"Level %d"},
      {u"PlaceCaretToPhysicalPointMenuCaption", u"PlaceCaretToPhysicalPoint"},
      {u"SetSingleParagraphSpacingDescription", u""},
      {u"CaptionPrefixTable", u"Table"},
      {u"CaptionPrefixEquation", u"Equation"},
      {u"CaptionPrefixFigure", u"Figure"},
  };
  for (const auto& [name, text] : rows)
    EXPECT_EQ(CaptionText(std::u16string(kPrefix) + std::u16string(name)), text)
        << std::string(name.begin(), name.end());
  // Texts under the command class's name, not the identifier's.
  EXPECT_FALSE(CaptionRow(u"sqwRichEditCommandToggleShowWhitespaceMenuCaption"));
  EXPECT_FALSE(CaptionRow(u"sqwRichEditCommandIncreaseIndentMenuCaption"));
  EXPECT_FALSE(CaptionRow(u"sqwRichEditCommandFindForwardMenuCaption"));
  EXPECT_TRUE(CaptionRow(u"sqwRichEditCommandIncrementIndentMenuCaption"));
  EXPECT_TRUE(CaptionRow(u"sqwRichEditCommandFindAndSelectForwardDescription"));
  EXPECT_TRUE(CaptionRow(u"sqwRichEditInsertHyperlinkTitle"));
}

TEST(CommandCaptions, FifteenCommandsHaveAnEmptyDescriptionAndEveryOtherRowHasText) {
  const std::set<std::u16string_view> empty = {
      u"SetSingleParagraphSpacing",
      u"SetDoubleParagraphSpacing",
      u"SetSesquialteralParagraphSpacing",
      u"SetPortraitPageOrientation",
      u"SetLandscapePageOrientation",
      u"SetFloatingObjectSquareTextWrapType",
      u"SetFloatingObjectBehindTextWrapType",
      u"SetFloatingObjectInFrontOfTextWrapType",
      u"SetFloatingObjectThroughTextWrapType",
      u"SetFloatingObjectTightTextWrapType",
      u"SetFloatingObjectTopAndBottomTextWrapType",
      u"FloatingObjectBringInFrontOfText",
      u"FloatingObjectSendBehindText",
      u"ShowPageMarginsSetupForm",
      u"ShowPagePaperSetupForm",
  };
  // A name listed twice would collapse in the set and show up here as a smaller size.
  ASSERT_EQ(empty.size(), 15U);
  for (size_t i = 0; i < kCommandStringIdCount; ++i) {
    auto id = static_cast<CommandStringId>(i);
    std::u16string_view name = StrName(id);
    bool listed = false;
    for (std::u16string_view command : empty)
      listed |= name == std::u16string(kPrefix) + std::u16string(command) + u"Description";
    // The comparison works both ways: a listed row that has text fails, and so does an empty row
    // that is not listed. StrDefault is read rather than Str, so the check concerns the built-in
    // text and not a translation.
    EXPECT_EQ(StrDefault(id).empty(), listed) << std::string(name.begin(), name.end());
  }
}

TEST(CommandCaptions, ATranslationReplacesTheRowsItNamesAndUnknownNamesChangeNothing) {
  FakeControl control(DocumentModel::Create());
  UndoCommand undo(control);
  RedoCommand redo(control);
  EXPECT_EQ(undo.GetMenuCaption(), u"&Undo");

  // None of these names equals a row: the first uses the command class's name, the second names no
  // command and the third lacks the leading "sqw". Registering them must be accepted without an
  // error.
  RegisterTranslation(u"captions-unknown",
                      {{u"sqwRichEditCommandToggleShowWhitespaceMenuCaption", u"¶?"},
                       {u"sqwRichEditCommandNoSuchCommandMenuCaption", u"?"},
                       {u"RichEditCommandUndoMenuCaption", u"no prefix"}});
  // Compares every row, since a loosely matched name could change a row other than the one it
  // resembles.
  for (size_t i = 0; i < kCommandStringIdCount; ++i)
    EXPECT_EQ(Str(static_cast<CommandStringId>(i)), StrDefault(static_cast<CommandStringId>(i)))
        << i;
  // Translations are registered for the whole process, not for a control, so each one is removed
  // again before other checks read the texts.
  EXPECT_TRUE(UnregisterTranslation(u"captions-unknown"));

  RegisterTranslation(u"captions-cs", {{u"sqwRichEditCommandUndoMenuCaption", u"&Zpět"}});
  // The command was made before the translation was registered, so its caption must be looked up
  // at each call and not stored at construction. The untranslated description and the other
  // command's caption keep their defaults.
  EXPECT_EQ(undo.GetMenuCaption(), u"&Zpět");
  EXPECT_EQ(undo.GetDescription(), u"Undo the last operation.");
  EXPECT_EQ(redo.GetMenuCaption(), u"&Redo");
  EXPECT_TRUE(UnregisterTranslation(u"captions-cs"));
  EXPECT_EQ(undo.GetMenuCaption(), u"&Undo");
}

}  // namespace
}  // namespace qw

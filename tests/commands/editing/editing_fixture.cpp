/*
 * Turns key names into editing commands, runs them on a model and dumps the story as short strings
 * that a test can compare whole. A test loads text with SetText or Open, sets the selection, then
 * presses keys; each press builds a new command through MakeKeyCommand, marks it as keyboard input
 * and executes it. PressAndCheckUndo puts Describe dumps around the presses and then walks the
 * history back and forward. Its counting relies on the history holding nothing but the presses,
 * which is why SetText clears it after loading. The view variant also renders after each press.
 */
#include "editing_fixture.h"

#include <map>
#include <stdexcept>

#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "commands/editing/keyboard_commands.h"
#include "commands/structure/section_break_commands.h"
#include "commands/tables/tab_key_commands.h"
#include "formatter_support.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"

namespace qw::testing {

namespace {

// The lambda captures nothing, so one table entry serves whichever control is passed in, and each
// call makes a new command.
template <class T>
CommandFactory Make() {
  return [](IRichEditControl& control) { return std::make_unique<T>(control); };
}

// Built on the first call and kept for the whole run. "Paragraph" and "SectionBreak" are not
// keystrokes but names for running those commands directly, so "Paragraph" skips the choices that
// EnterKeyCommand makes for "Enter".
const std::map<std::string, CommandFactory>& Keys() {
  static const std::map<std::string, CommandFactory> kKeys = {
      {"Delete", Make<DeleteCommand>()},
      {"Backspace", Make<BackSpaceKeyCommand>()},
      {"Ctrl+Delete", Make<DeleteWordCommand>()},
      {"Ctrl+Backspace", Make<DeleteWordBackCommand>()},
      {"Enter", Make<EnterKeyCommand>()},
      {"Shift+Enter", Make<InsertLineBreakCommand>()},
      {"Ctrl+Enter", Make<InsertPageBreakCommand>()},
      {"Ctrl+Shift+Enter", Make<InsertColumnBreakCommand>()},
      {"Ctrl+Shift+Space", Make<InsertNonBreakingSpaceCommand>()},
      {"Ctrl+Num-", Make<InsertEnDashCommand>()},
      {"Ctrl+Alt+Num-", Make<InsertEmDashCommand>()},
      {"Ctrl+Alt+C", Make<InsertCopyrightSymbolCommand>()},
      {"Ctrl+Alt+R", Make<InsertRegisteredTrademarkSymbolCommand>()},
      {"Ctrl+Alt+T", Make<InsertTrademarkSymbolCommand>()},
      {"Ctrl+Alt+.", Make<InsertEllipsisCommand>()},
      {"Ctrl+Tab", Make<InsertTabCommand>()},
      {"Tab", Make<TabKeyCommand>()},
      {"Shift+Tab", Make<ShiftTabKeyCommand>()},
      {"Insert", Make<ToggleOvertypeCommand>()},
      {"Paragraph", Make<InsertParagraphCommand>()},
      {"SectionBreak", Make<InsertSectionBreakNextPageCommand>()},
  };
  return kKeys;
}

}  // namespace

std::unique_ptr<Command> MakeKeyCommand(IRichEditControl& control, const std::string& key) {
  const std::string type = "Type:";
  const std::string overtype = "Overtype:";
  // The lead byte gives the length and the top bits, and each following byte adds six bits. For
  // the trademark sign, E2 84 A2: E2 leaves 2, 84 makes it 0x84, and A2 makes it 0x2122.
  auto utf16 = [](const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
      // The tests type ASCII and a few characters written as UTF-8.
      const auto c = static_cast<unsigned char>(utf8[i]);
      char32_t code = c;
      size_t n = 1;
      if (c >= 0xF0) {
        code = c & 0x07;
        n = 4;
      } else if (c >= 0xE0) {
        code = c & 0x0F;
        n = 3;
      } else if (c >= 0xC0) {
        code = c & 0x1F;
        n = 2;
      }
      for (size_t k = 1; k < n; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
      i += n;
      // Code points beyond 16 bits become a surrogate pair, which takes two positions in the
      // story. U+1F600 less 0x10000 is 0xF600, giving D83D and DE00.
      if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
      } else {
        out += static_cast<char16_t>(code);
      }
    }
    return out;
  };
  // rfind from position 0 matches only at the start of the key. The rest of the key is taken
  // literally as the text, so these prefixes are tried before the table, where such a key would be
  // unknown.
  if (key.rfind(type, 0) == 0)
    return std::make_unique<InsertTextCommand>(control, utf16(key.substr(type.size())));
  if (key.rfind(overtype, 0) == 0)
    return std::make_unique<OvertypeTextCommand>(control, utf16(key.substr(overtype.size())));
  auto it = Keys().find(key);
  if (it == Keys().end()) throw std::invalid_argument("unknown key " + key);
  return it->second(control);
}

// The end position is that of the final paragraph mark itself, so the length needs one more to
// include it.
std::u16string StoryText(const PieceTable& story) {
  const std::u16string plain = story.GetPlainText(0, story.DocumentEndLogPosition() + 1);
  std::u16string text;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != u'\r') {
      text += plain[i];
      continue;
    }
    // A paragraph mark reads as CR LF.
    text += u'\u00B6';
    if (i + 1 < plain.size() && plain[i + 1] == u'\n') ++i;
  }
  return text;
}

// A paragraph mark is written before boldness is looked at, so a bold mark reads the same as a
// plain one. Neighbouring runs with equal formatting still show their "|", which makes run splits
// visible.
std::u16string RunsWithBold(const PieceTable& story) {
  std::u16string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (i) out += u"|";
    if (dynamic_cast<const ParagraphRun*>(run)) {
      out += u"\u00B6";
      continue;
    }
    if (run->FontBold()) out += u"*";
    out += run->GetRawText(story.TextBuffer());
  }
  return out;
}

void MakeBold(PieceTable& story, int32_t start, int32_t length) {
  RunFontBoldModifier bold(true);
  story.Formatting().ApplyCharacterFormatting(start, length, bold);
}

// The marks come in a fixed order, "|", "#", ">", "~", before the paragraph's text. Boldness,
// fonts and style indexes do not appear, so a change to those alone gives an equal dump and needs
// its own check.
std::u16string Describe(const PieceTable& story) {
  std::u16string out;
  const ParagraphCollection& paragraphs = story.Paragraphs();
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const Paragraph& paragraph = *paragraphs[p];
    if (paragraph.IsInCell()) out += u"|";
    if (paragraph.IsInList()) out += u"#";
    if (paragraph.LeftIndent() > 0) out += u">";
    if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented &&
        paragraph.FirstLineIndent() > 0)
      out += u"~";
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      const TextRunBase* run = story.Run(r);
      if (dynamic_cast<const ParagraphRun*>(run)) {
        out += u"\u00B6";
      } else if (dynamic_cast<const FieldCodeStartRun*>(run)) {
        out += u"{";
      } else if (dynamic_cast<const FieldCodeEndRun*>(run)) {
        out += u"|";
      } else if (dynamic_cast<const FieldResultEndRun*>(run)) {
        out += u"}";
      } else if (dynamic_cast<const InlinePictureRun*>(run)) {
        out += u"P";
      } else {
        out += run->GetRawText(story.TextBuffer());
      }
    }
  }
  return out;
}

// The abstract list goes in first because the numbering list refers to it by index, here the last
// one. Both additions go through the history, so a test that counts undo steps clears it
// afterwards.
int32_t AddList(DocumentModel& model) {
  model.Numbering().AddAbstractNumberingListUsingHistory(
      std::make_unique<AbstractNumberingList>(model.Numbering()));
  model.Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
      model.Numbering(), model.Numbering().AbstractNumberingLists().Count() - 1));
  return model.Numbering().NumberingLists().Count() - 1;
}

int32_t AddHeadingStyle(DocumentModel& model) {
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  auto heading = std::make_unique<ParagraphStyle>(&model, nullptr, u"Heading 1");
  // The collection takes ownership in Add, so the pointer is saved before the move to set the next
  // style afterwards.
  ParagraphStyle* raw = heading.get();
  const int32_t index = styles.Add(std::move(heading));
  raw->SetNextParagraphStyle(styles.GetItem(0));
  return index;
}

// A key counts as a step only if the dump changed, so one that only moves the caret adds none. A
// key that left two history entries would be undone only halfway, and the comparison with the
// first dump would fail.
std::string EditingTest::PressAndCheckUndo(const std::string& keys) {
  const std::u16string before = Describe(Story());
  int32_t steps = 0;
  size_t from = 0;
  // "Enter;Enter" gives passes at 0 and 6 and stops at 12. An empty string or a trailing ";" still
  // gives a pass with an empty key, which MakeKeyCommand rejects by throwing.
  while (from <= keys.size()) {
    size_t end = keys.find(';', from);
    if (end == std::string::npos) end = keys.size();
    const std::u16string previous = Describe(Story());
    Press(keys.substr(from, end - from));
    Story().CheckInvariants();
    if (Describe(Story()) != previous) ++steps;
    from = end + 1;
  }
  const std::u16string after = Describe(Story());
  // Read before the undo and redo below, which may move the selection.
  const std::string selection = SelectionText();
  for (int32_t i = 0; i < steps; ++i) Model().History().Undo();
  EXPECT_EQ(Describe(Story()), before) << "undo of " << keys;
  for (int32_t i = 0; i < steps; ++i) Model().History().Redo();
  EXPECT_EQ(Describe(Story()), after) << "redo of " << keys;
  return selection;
}

// Replaces the control and its model, so options, services and styles set earlier are gone; set
// them after this call, and take references to the story again.
void EditingTest::SetText(std::u16string_view text) {
  control_ = std::make_unique<FakeControl>(DocumentModel::Create());
  SetStoryText(Model(), text);
  Model().History().Clear();
}

void EditingTest::Select(int32_t start, int32_t end) {
  GetSelection().SetStart(start);
  GetSelection().SetEnd(end);
}

void EditingTest::Press(const std::string& key) {
  std::unique_ptr<Command> command = MakeKeyCommand(*control_, key);
  command->SetCommandSourceType(CommandSourceType::Keyboard);
  command->Execute();
}

std::string EditingTest::SelectionText() const {
  const Selection& selection = GetSelection();
  if (selection.Length() == 0) return std::to_string(selection.Start());
  return std::to_string(selection.Start()) + "-" + std::to_string(selection.End());
}

void EditingViewTest::Press(const std::string& key) {
  std::unique_ptr<Command> command = MakeKeyCommand(Control(), key);
  command->SetCommandSourceType(CommandSourceType::Keyboard);
  command->Execute();
  fixture_->Render();
}

void EditingViewTest::Open(std::u16string_view text, RichEditViewType type) {
  // Destroys the old fixture before the new one is built; the assignment alone would have both
  // alive during construction.
  fixture_.reset();
  fixture_ = std::make_unique<ViewFixture>(text, type);
}

// The paragraphs are reset first, then the layout unit change is signalled as a pair, and
// rendering waits until the formatter has finished the primary layout.
void EditingViewTest::Relayout() {
  PieceTable& story = Story();
  story.ResetParagraphs(0, story.Paragraphs().Count() - 1);
  RichEditView& view = fixture_->View();
  view.OnLayoutUnitChanging();
  view.OnLayoutUnitChanged();
  Control().Formatter()->WaitForPrimaryLayoutComplete();
  fixture_->Render();
}

}  // namespace qw::testing

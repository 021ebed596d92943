/*
 * Turns a story's runs and paragraphs, and a command's UI state, into short strings that tests
 * compare, and runs commands under an undo and redo check. RunChecked takes a Snapshot, which
 * joins Runs and Paragraphs, before and after the command and expects the history to lead back to
 * each. Open has to come first, since it loads the text and connects the model's update events to
 * the view. ExpectCommandTexts stands apart and builds its own control.
 */
#include "formatting_fixture.h"

#include "base/utf.h"
#include "fake_control.h"
#include "model/document/document_events.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/piece_table.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::testing {

namespace {

// The formatting of a new document's text.
const CharacterFormattingInfo& DefaultFormatting() {
  // Computed on the first call and then shared. The lambda returns by value, so the formatting is
  // a copy that outlives the temporary model it is read from.
  static const CharacterFormattingInfo kDefaults = [] {
    const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
    const PieceTable& story = *model->MainPieceTable();
    return story.Run(story.Runs().Count() - 1)->MergedCharacterFormatting();
  }();
  return kDefaults;
}

}  // namespace

std::u16string Runs(const PieceTable& story) {
  const CharacterFormattingInfo& d = DefaultFormatting();
  const std::u16string& default_font = d.font_name;
  std::u16string out;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    if (i) out += u"|";
    // The run that ends a paragraph prints as a visible mark in place of its raw text.
    const bool mark = dynamic_cast<const ParagraphRun*>(run) != nullptr;
    out += mark ? std::u16string(u"\u00B6") : run->GetRawText(story.TextBuffer());
    const CharacterFormattingInfo& f = run->MergedCharacterFormatting();
    std::string attrs;
    auto add = [&attrs](const std::string& a) { attrs += (attrs.empty() ? "" : ",") + a; };
    if (f.font_bold) add("b");
    if (f.font_italic) add("i");
    if (f.font_underline_type != UnderlineType::None)
      add("u" + std::to_string(static_cast<int>(f.font_underline_type)));
    if (f.font_strikeout_type != StrikeoutType::None)
      add("s" + std::to_string(static_cast<int>(f.font_strikeout_type)));
    if (f.script == CharacterFormattingScript::Superscript) add("^");
    if (f.script == CharacterFormattingScript::Subscript) add("_");
    if (f.all_caps) add("A");
    // Sizes are kept in half points, so 21 prints as 10 and then gains ".5", giving 10.5.
    if (f.double_font_size != d.double_font_size) {
      std::string size = std::to_string(f.double_font_size / 2);
      if (f.double_font_size % 2) size += ".5";
      add(size);
    }
    if (f.fore_color != d.fore_color) add("c");
    if (f.back_color != d.back_color) add("h");
    // The attributes gathered so far are plain ASCII, so widening them char by char is exact. The
    // font name is already UTF-16 and can only be added after this.
    std::u16string text(attrs.begin(), attrs.end());
    if (f.font_name != default_font) text += (text.empty() ? u"" : u",") + f.font_name;
    if (!text.empty()) out += u"{" + text + u"}";
  }
  return out;
}

std::string Paragraphs(const PieceTable& story) {
  std::string out;
  const ParagraphCollection& paragraphs = story.Paragraphs();
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const Paragraph& paragraph = *paragraphs[p];
    if (p) out += "|";
    // The letter is picked by the enum's ordinal, so the string must follow the order of the
    // alignment values.
    out += "LRCJ"[static_cast<int>(paragraph.Alignment())];
    out += std::to_string(paragraph.LeftIndent());
    if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented)
      out += "+" + std::to_string(paragraph.FirstLineIndent());
    if (paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Hanging)
      out += "-" + std::to_string(paragraph.FirstLineIndent());
    static const char* const kSpacing[] = {"", "s15", "s2", "sm", "se", "sa"};
    const int spacing = static_cast<int>(paragraph.LineSpacingType());
    // An ordinal past the table prints nothing instead of reading beyond its end; ordinal 0 prints
    // nothing either.
    if (spacing < 6) out += kSpacing[spacing];
    if (paragraph.IsInList())
      out += "#" + std::to_string(paragraph.GetNumberingListIndex()) + "." +
             std::to_string(paragraph.GetListLevelIndex());
  }
  return out;
}

std::string StateText(const ICommandUIState& state) {
  std::string out = state.Enabled() ? "enabled" : "-";
  out += state.Visible() ? " visible" : " -";
  out += state.Checked() ? " checked" : " -";
  return out;
}

void FormattingTest::Open(std::u16string_view text) {
  EditingViewTest::Open(text);
  Model().Events().EndDocumentUpdate().Add([this](DocumentModel*,
                                                  const DocumentUpdateCompleteEventArgs& args) {
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
    RichEditView* view = Control().ActiveView();
    // An update without deferred changes, or a control without an active view, leaves nothing to
    // pass on.
    if (changes != nullptr && view != nullptr)
      view->ProcessSelectionChanges(changes->ChangeActions());
  });
}

std::unique_ptr<ICommandUIState> FormattingTest::StateOf(Command& command) {
  std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  return state;
}

std::u16string FormattingTest::Snapshot() const {
  const std::string paragraphs = Paragraphs(Story());
  return Runs(Story()) + u"\n" + std::u16string(paragraphs.begin(), paragraphs.end());
}

void FormattingTest::RunChecked(Command& command, int32_t steps, ICommandUIState* state) {
  const std::u16string before = Snapshot();
  const int32_t index = Model().History().CurrentIndex();
  if (state != nullptr)
    command.ForceExecute(*state);
  else
    command.Execute();
  Story().CheckInvariants();
  // A wrong step count ends this method here, because the loops below would undo too much or too
  // little; the calling test goes on. With steps at 0 both loops are empty, and the comparison
  // with the first snapshot shows that the command left the text and its formatting alone.
  ASSERT_EQ(Model().History().CurrentIndex() - index, steps);
  const std::u16string after = Snapshot();
  for (int32_t i = 0; i < steps; ++i) Model().History().Undo();
  EXPECT_EQ(Snapshot(), before) << "undo";
  for (int32_t i = 0; i < steps; ++i) Model().History().Redo();
  EXPECT_EQ(Snapshot(), after) << "redo";
}

void ExpectCommandTexts(std::span<const CommandTexts> cases) {
  FakeControl control(DocumentModel::Create());
  for (const CommandTexts& c : cases) {
    std::unique_ptr<Command> command = c.make(control);
    // The identifier and image name are read through ControlCommand, so each factory in the cases
    // has to make a command derived from it.
    auto& rich = static_cast<ControlCommand&>(*command);
    EXPECT_EQ(rich.Id(), c.id) << Utf16ToUtf8(c.caption);
    EXPECT_EQ(command->GetMenuCaption(), c.caption);
    EXPECT_EQ(command->GetDescription(), c.description);
    EXPECT_EQ(rich.GetImageName(), c.image);
  }
}

}  // namespace qw::testing

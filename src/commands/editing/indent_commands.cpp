/*
 * Moves the selected paragraphs one step in or out. Paragraphs in a list change their list level,
 * the others change their indents by one default tab width through a paragraph modifier. The whole
 * loop runs in one model update and one history transaction, so several paragraphs undo together.
 */
#include "commands/editing/indent_commands.h"

#include <algorithm>
#include <cstdint>

#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

namespace {

// Levels count from 0, so this allows nine.
constexpr int32_t kMaxListLevel = 8;

// One tab width in or out, as the class comment of the header says.
class IndentStepModifier final : public ParagraphPropertyModifier<int32_t> {
 public:
  IndentStepModifier(int32_t tab_width, IndentStep step)
      : ParagraphPropertyModifier(tab_width), step_(step) {}
  void ModifyParagraph(Paragraph& paragraph, int32_t /*paragraph_index*/) override {
    ParagraphProperties& properties = paragraph.ParagraphProperties();
    const int32_t tab = NewValue();
    const bool first_line_indented =
        paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::Indented &&
        paragraph.FirstLineIndent() > 0;
    if (step_ == IndentStep::Increment) {
      if (!first_line_indented &&
          paragraph.FirstLineIndentType() == ParagraphFirstLineIndent::None) {
        properties.SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
        properties.SetFirstLineIndent(tab);
      } else {
        properties.SetLeftIndent(paragraph.LeftIndent() + tab);
      }
      return;
    }
    // Steps out run in the reverse order: the left indent shrinks to 0 before the first-line or
    // hanging indent is removed. A left indent of 500 with a tab of 720 stops at 0 instead of
    // going negative.
    if (paragraph.LeftIndent() > 0) {
      properties.SetLeftIndent(std::max(0, paragraph.LeftIndent() - tab));
    } else if (paragraph.FirstLineIndentType() != ParagraphFirstLineIndent::None) {
      properties.SetFirstLineIndentType(ParagraphFirstLineIndent::None);
      properties.SetFirstLineIndent(0);
    }
  }
  int32_t GetParagraphPropertyValue(const Paragraph& paragraph) const override {
    return paragraph.LeftIndent();
  }

 private:
  const IndentStep step_;
};

}  // namespace

void ParagraphIndentStepCommandBase::ExecuteCore() {
  DocumentModel& model = GetDocumentModel();
  PieceTable& story = GetActivePieceTable();
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  const Selection& selection = *model.FullSelection();
  const int32_t start = selection.NormalizedStart();
  // The selection's end is exclusive. For 10 to 20 with a paragraph starting at 20, the last
  // position is 19 and that paragraph is left alone. For a caret the subtraction would fall before
  // the start, so max restores it.
  const int32_t end = std::max(start, selection.NormalizedEnd() - 1);
  const int32_t first = story.FindParagraphIndex(start);
  const int32_t last = story.FindParagraphIndex(std::min(end, story.DocumentEndLogPosition()));
  // At least 1, so a default width of 0 still produces a step.
  const int32_t tab_width = std::max(1, model.DocumentSettings().DefaultTabWidth());
  for (int32_t i = first; i <= last; ++i) {
    Paragraph& paragraph = *story.Paragraphs()[i];
    if (paragraph.IsInList()) {
      const int32_t level =
          paragraph.GetListLevelIndex() + (step_ == IndentStep::Increment ? 1 : -1);
      // A step beyond either end of the levels changes nothing, and the paragraph's indents are
      // not touched as a substitute.
      if (level >= 0 && level <= kMaxListLevel)
        story.Numbering().AddParagraphToList(i, paragraph.GetNumberingListIndex(), level);
      continue;
    }
    IndentStepModifier modifier(tab_width, step_);
    // The range is this paragraph alone, so list paragraphs between others are not reached by the
    // modifier.
    story.Formatting().ApplyParagraphFormatting(paragraph.LogPosition(), paragraph.Length(),
                                                modifier);
  }
}

void ParagraphIndentStepCommandBase::UpdateUIStateCore(ICommandUIState& state) {
  ApplyEditableCapabilityToUIState(state,
                                   Capability(DocumentCapabilityOption::ParagraphFormatting));
  ApplyDocumentProtectionToUIState(state);
}

}  // namespace qw

// The formatting commands on documents of realistic size (a page is 40 paragraphs). The ribbon
// asks the state of every formatting command at each idle turn, so asking them all with the
// whole of a 500-page document selected must stay well below a frame; changing the case of a
// megabyte of text is one command.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "commands/formatting/character_commands.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/formatting/section_column_commands.h"
#include "commands/formatting/section_commands.h"
#include "commands/formatting/text_case_commands.h"
#include "fake_control.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/selection.h"
#include "story_text.h"

namespace qw {
namespace {

// Gives every command class a factory with the same signature, so that the braced list in
// BM_FormatState has a single element type, a function pointer, and one loop can build them all.
template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}

// Loads the text into a new document and selects its main story from position 0 to the end, so a
// command run on the returned control acts on the whole text.
std::unique_ptr<testing::FakeControl> ControlOver(const std::u16string& text) {
  auto control = std::make_unique<testing::FakeControl>(DocumentModel::Create());
  DocumentModel& model = control->GetDocumentModel();
  SetDocumentPlainText(model, text, DocumentModelChangeType::LoadNewDocument);
  model.Selections().Full()->SetStart(0);
  // The end position is read only after the load, because it depends on the loaded text.
  model.Selections().Full()->SetEnd(model.MainPieceTable()->DocumentEndLogPosition());
  return control;
}

void BM_FormatState(benchmark::State& state) {
  // With 500 pages of 40 paragraphs, the selection covers 20,000 paragraphs.
  const auto control = ControlOver(PagesOfText(static_cast<int>(state.range(0))));
  std::vector<std::unique_ptr<Command>> commands;
  // The 30 commands are built once, before the timed loop, so only the state queries are measured.
  // They are declared after the control they refer to and so are destroyed before it.
  for (auto make : {Make<ChangeFontNameCommand>,
                    Make<ChangeFontSizeCommand>,
                    Make<ChangeFontColorCommand>,
                    Make<ChangeFontBackColorCommand>,
                    Make<ToggleFontBoldCommand>,
                    Make<ToggleFontItalicCommand>,
                    Make<ToggleFontUnderlineCommand>,
                    Make<ToggleFontDoubleUnderlineCommand>,
                    Make<ToggleFontStrikeoutCommand>,
                    Make<ToggleFontDoubleStrikeoutCommand>,
                    Make<ToggleFontSuperscriptCommand>,
                    Make<ToggleFontSubscriptCommand>,
                    Make<IncreaseFontSizeCommand>,
                    Make<DecreaseFontSizeCommand>,
                    Make<ToggleParagraphAlignmentLeftCommand>,
                    Make<ToggleParagraphAlignmentCenterCommand>,
                    Make<ToggleParagraphAlignmentRightCommand>,
                    Make<ToggleParagraphAlignmentJustifyCommand>,
                    Make<SetSingleParagraphSpacingCommand>,
                    Make<SetSesquialteralParagraphSpacingCommand>,
                    Make<SetDoubleParagraphSpacingCommand>,
                    Make<ToggleBulletedListCommand>,
                    Make<ToggleSimpleNumberingListCommand>,
                    Make<ToggleMultiLevelListCommand>,
                    Make<MakeTextUpperCaseCommand>,
                    Make<ChangeTextCasePlaceholderCommand>,
                    Make<SetSectionLineNumberingNoneCommand>,
                    Make<SetSectionLineNumberingContinuousCommand>,
                    Make<SetSectionTwoColumnsCommand>,
                    Make<IncrementIndentByTheTabCommand>})
    commands.push_back(make(*control));
  for (auto _ : state) {
    for (const auto& command : commands) {
      // A fresh state object for each query keeps one answer from carrying over into the next; its
      // allocation is part of the measured time.
      const std::unique_ptr<ICommandUIState> ui = command->CreateDefaultCommandUIState();
      command->UpdateUIState(*ui);
      // Keeps the compiler from dropping the read of a result that nothing else uses.
      benchmark::DoNotOptimize(ui->Checked());
    }
  }
  // An item is one command's query, so 10 iterations count as 300 items, while the time reported
  // per iteration covers all 30 commands.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(commands.size()));
}
BENCHMARK(BM_FormatState)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CaseChange(benchmark::State& state) {
  // About 1 MB of text: 80 characters a paragraph, 40 paragraphs a page.
  const std::u16string text = PagesOfText(165);
  for (auto _ : state) {
    state.PauseTiming();
    // Execute changes the text, so each iteration needs a new document; a second run on the same
    // one would meet text already in upper case.
    const auto control = ControlOver(text);
    state.ResumeTiming();
    MakeTextUpperCaseCommand upper(*control);
    upper.Execute();
    state.PauseTiming();
    // Cleared with the clock stopped, so that releasing the undo records is not measured.
    control->GetDocumentModel().History().Clear();
    state.ResumeTiming();
  }
  // Each char16_t takes two bytes: 165 * 40 * 80 = 528,000 characters give about 1,056,000 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
// The fixed count limits how often the untimed document setup is repeated.
BENCHMARK(BM_CaseChange)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qw

// Defines main, so it must stand outside the namespaces.
BENCHMARK_MAIN();

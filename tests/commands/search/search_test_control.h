// A control for the find and replace command tests: the recording control of the command tests
// over a document of plain paragraphs, whose search-complete event goes to a handler that asks
// recording message boxes (answers queued by the test, Yes once they run out).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "commands/search/find_replace_commands.h"
#include "commands/search/search_complete_handler.h"
#include "fake_control.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"

namespace qw::testing {

class RecordingMessageBoxes final : public ISearchMessageBoxes {
 public:
  bool ConfirmYesNo(const std::u16string& text) override {
    questions.push_back(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowInformation(const std::u16string& text) override { information.push_back(text); }
  void ShowError(const std::u16string& text) override { errors.push_back(text); }

  std::deque<bool> answers;
  std::vector<std::u16string> questions;
  std::vector<std::u16string> information;
  std::vector<std::u16string> errors;
};

class SearchTestControl final : public FakeControl, public ISearchCompleteHandler {
 public:
  explicit SearchTestControl(std::unique_ptr<DocumentModel> model)
      : FakeControl(std::move(model)), handler_(boxes_, GetDocumentModel().SearchContext()) {
    SetService<ISearchCompleteHandler>(this);
  }

  // The control's search-complete service, counted.
  void OnSearchComplete(SearchCompleteEventArgs& args) override {
    ++search_completes_;
    if (has_handler_) handler_.OnSearchComplete(args);
  }
  void ShowErrorMessage(std::u16string_view text) override { control_errors_.emplace_back(text); }

  SearchCompleteHandler& Handler() { return handler_; }
  RecordingMessageBoxes& Boxes() { return boxes_; }
  // Without a handler (F3 while no dialog exists) a search stops at the end of an interval.
  void SetHasHandler(bool value) { has_handler_ = value; }
  int SearchCompletes() const { return search_completes_; }
  const std::vector<std::u16string>& ControlErrors() const { return control_errors_; }

 private:
  RecordingMessageBoxes boxes_;
  SearchCompleteHandler handler_;
  bool has_handler_ = true;
  int search_completes_ = 0;
  std::vector<std::u16string> control_errors_;
};

// The document's main story as the tests read and select it.
inline std::u16string StoryText(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

inline void SelectRange(DocumentModel& model, int32_t start, int32_t end) {
  Selection& selection = *model.Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(start);
  selection.SetEnd(end);
  selection.EndUpdate();
}

}  // namespace qw::testing

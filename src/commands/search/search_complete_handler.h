// What the find and replace dialog does between two search intervals, without the dialog: the
// commands raise the control's search-complete event, and this handler (which the dialog owns and
// sets as the control's handler while it exists) decides whether the search goes on. It asks
// through the dialog's message boxes: questions with Yes and No, results as information, errors
// as errors, each titled with the application's title.
//
// The question joins a sentence on the scope just searched, the result and a question; the
// answer No (or a search that covered the whole document) ends the search with "The search is
// complete." and the result, and the end-search command then restores the selection the search
// began with. With the direction All the search goes on without asking, except after a wrap past
// the start of the document.
//
// ISearchCompleteHandler is the control's search-complete event as a service: the find dialog
// registers its handler by that type in the document model's ServiceManager while it exists, and
// the commands ask for it there; without one (F3 while no dialog exists) a search stops at the
// end of an interval.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/document/search_context.h"

namespace qw {

class Command;
class IRichEditControl;
class SearchCommandBase;

// The dialog's direction: All and Down search forward, Up backward.
enum class TextSearchDirection : uint8_t { All, Down, Up };

class ISearchMessageBoxes {
 public:
  virtual ~ISearchMessageBoxes() = default;
  // True for Yes.
  virtual bool ConfirmYesNo(const std::u16string& text) = 0;
  virtual void ShowInformation(const std::u16string& text) = 0;
  virtual void ShowError(const std::u16string& text) = 0;
};

class ISearchCompleteHandler {
 public:
  virtual ~ISearchCompleteHandler() = default;
  // Between two search intervals; the handler may set the argument's Continue.
  virtual void OnSearchComplete(SearchCompleteEventArgs& args) = 0;
};

class SearchCompleteHandler : public ISearchCompleteHandler {
 public:
  SearchCompleteHandler(ISearchMessageBoxes& boxes, SearchContext& context)
      : boxes_(boxes), context_(context) {}

  TextSearchDirection Direction() const { return direction_; }
  void SetDirection(TextSearchDirection value) { direction_ = value; }

  // The control's search-complete event.
  void OnSearchComplete(SearchCompleteEventArgs& args) override;

  // The command of the action in the handler's direction.
  std::unique_ptr<SearchCommandBase> CreateCommand(IRichEditControl& control,
                                                   SearchAction action) const;
  // Runs a command the dialog made; with regular expressions on, any failure is shown as
  // "Incorrect pattern." and goes no further.
  void Execute(Command& command, bool use_regular_expression);

  // The sentences of the event: the scope's, the result's and the question's.
  static std::u16string ScopeSentence(const SearchCompleteEventArgs& args);
  static std::u16string ResultSentence(const SearchCompleteEventArgs& args);
  static std::u16string QuestionSentence(const SearchCompleteEventArgs& args);

 private:
  ISearchMessageBoxes& boxes_;
  SearchContext& context_;
  TextSearchDirection direction_ = TextSearchDirection::All;
};

}  // namespace qw

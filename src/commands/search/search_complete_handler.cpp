/*
 * Decides what happens when a search interval is used up, and builds the text shown for it.
 * OnSearchComplete joins the scope, result and question sentences, asks through the message boxes,
 * and then either sets the argument's Continue or reports the end and stops the context's search.
 * The direction set on the handler steers both that decision and the command CreateCommand picks.
 * Execute runs a command and turns a failure into a message when regular expressions are in use.
 */
#include "commands/search/search_complete_handler.h"

#include <exception>

#include "base/messages.h"
#include "commands/search/find_replace_commands.h"

namespace qw {
namespace {

// Scope alone does not tell whether text is left to search: BelowSelectedText is where a forward
// search from the caret begins but where a backward one ends. The sentences therefore test the
// pair, and a closing pair such as Below with Backward gives an empty sentence.
bool IsWrapOf(const SearchCompleteEventArgs& args, SearchScope scope,
              RichEditSearchDirection direction) {
  return args.Scope() == scope && args.Direction() == direction;
}

}  // namespace

std::u16string SearchCompleteHandler::ScopeSentence(const SearchCompleteEventArgs& args) {
  if (args.Scope() == SearchScope::SelectedText)
    return Str(StringId::RichEditExceptionSearchInSelectionComplete);
  if (IsWrapOf(args, SearchScope::BelowSelectedText, RichEditSearchDirection::Forward))
    return Str(StringId::RichEditExceptionSearchInForwardDirectionComplete);
  if (IsWrapOf(args, SearchScope::AboveSelectedText, RichEditSearchDirection::Backward))
    return Str(StringId::RichEditExceptionSearchInBackwardDirectionComplete);
  return {};
}

std::u16string SearchCompleteHandler::QuestionSentence(const SearchCompleteEventArgs& args) {
  if (args.Scope() == SearchScope::SelectedText)
    return Str(StringId::RichEditExceptionContinueSearchInRemainderQuestion);
  if (IsWrapOf(args, SearchScope::BelowSelectedText, RichEditSearchDirection::Forward))
    return Str(StringId::RichEditExceptionContinueSearchFromBeginningQuestion);
  if (IsWrapOf(args, SearchScope::AboveSelectedText, RichEditSearchDirection::Backward))
    return Str(StringId::RichEditExceptionContinueSearchFromEndQuestion);
  return {};
}

std::u16string SearchCompleteHandler::ResultSentence(const SearchCompleteEventArgs& args) {
  // Tested before the action, so a ReplaceAll without a match reads as not found instead of as
  // zero replacements.
  if (args.MatchCount() <= 0) return Str(StringId::RichEditExceptionSearchItemNotFound);
  if (args.Action() != SearchAction::ReplaceAll) return {};
  // The count goes in by our own hand: the text may be a translation, never a format pattern.
  std::u16string text = Str(StringId::RichEditExceptionReplacementsCount);
  const std::string count = std::to_string(args.ReplaceCount());
  const size_t at = text.find(u"%s");
  const std::u16string number(count.begin(), count.end());
  // A text without "%s" still shows the count: 3 is put in front of it with a space.
  if (at == std::u16string::npos) return number + u" " + text;
  return text.replace(at, 2, number);
}

void SearchCompleteHandler::OnSearchComplete(SearchCompleteEventArgs& args) {
  if (args.Cancel()) return;
  const std::u16string result = ResultSentence(args);
  const bool ask =
      direction_ != TextSearchDirection::All || args.Scope() == SearchScope::AboveSelectedText;
  const auto declined = [&] {
    return ask && !boxes_.ConfirmYesNo(ScopeSentence(args) + u" " + result + u" " +
                                       QuestionSentence(args));
  };
  // EntireDocument comes first so that its short circuit skips the question when nothing is left
  // to search.
  if (args.EntireDocument() || declined()) {
    boxes_.ShowInformation(Str(StringId::RichEditExceptionSearchComplete) + u" " + result);
    context_.StopSearching();
    return;
  }
  args.SetContinue(true);
}

std::unique_ptr<SearchCommandBase> SearchCompleteHandler::CreateCommand(IRichEditControl& control,
                                                                        SearchAction action) const {
  const bool up = direction_ == TextSearchDirection::Up;
  switch (action) {
    case SearchAction::Find:
      if (up) return std::make_unique<FindAndSelectBackwardCommand>(control);
      return std::make_unique<FindAndSelectForwardCommand>(control);
    case SearchAction::Replace:
      if (up) return std::make_unique<ReplaceBackwardCommand>(control);
      return std::make_unique<ReplaceForwardCommand>(control);
    case SearchAction::ReplaceAll:
      if (up) return std::make_unique<ReplaceAllBackwardCommand>(control);
      return std::make_unique<ReplaceAllForwardCommand>(control);
  }
  return nullptr;
}

void SearchCompleteHandler::Execute(Command& command, bool use_regular_expression) {
  try {
    command.Execute();
  } catch (const std::exception&) {
    // The bare throw passes the original exception on with its own type.
    if (!use_regular_expression) throw;
    boxes_.ShowError(Str(StringId::RichEditExceptionIncorrectPattern));
  }
}

}  // namespace qw

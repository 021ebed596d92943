/*
 * Keeps a document's variables in a map ordered by name and answers for their values, asking the
 * CalculateDocumentVariable event before the stored value. A router subscribes to that event on
 * one model and answers from another model's collection, so one question can pass through the
 * events of both models before it reaches a stored value.
 */
#include "model/document/field_document_variables.h"

#include <variant>

#include "base/exception.h"
#include "base/messages.h"
#include "model/core/control_event_args.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"

namespace qw {

std::u16string DocumentVariableText(const Value& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) return *text;
  // A value holds one alternative at a time, so at most one test below succeeds. Only ASCII text
  // is built here, which makes the widening char by char at the end exact.
  std::string ascii;
  if (const auto* b = std::get_if<bool>(&value)) ascii = *b ? "True" : "False";
  if (const auto* i = std::get_if<int32_t>(&value)) ascii = std::to_string(*i);
  if (const auto* l = std::get_if<int64_t>(&value)) ascii = std::to_string(*l);
  if (const auto* c = std::get_if<char16_t>(&value)) return std::u16string(1, *c);
  return std::u16string(ascii.begin(), ascii.end());
}

Value DocumentVariableCollection::GetItem(std::u16string_view name) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? Value() : it->second;
}

void DocumentVariableCollection::SetItem(std::u16string_view name, Value value) {
  auto it = variables_.find(name);
  if (it == variables_.end())
    ThrowInvalidOperationException(Str(StringId::RichEditExceptionVariableDeletedOrMissed));
  it->second = std::move(value);
}

void DocumentVariableCollection::Add(std::u16string_view name, Value value) {
  variables_.insert_or_assign(std::u16string(name), std::move(value));
}

std::vector<std::u16string> DocumentVariableCollection::GetVariableNames() const {
  std::vector<std::u16string> names;
  names.reserve(variables_.size());
  for (const auto& entry : variables_) names.push_back(entry.first);
  return names;
}

Value DocumentVariableCollection::GetVariableValue(std::u16string_view name,
                                                   ArgumentList arguments) {
  CalculateDocumentVariableEventArgs args(std::u16string(name), std::move(arguments));
  document_model_.Events().RaiseCalculateDocumentVariable(args);
  // A value set by a handler that does not mark the event handled is dropped in favour of the
  // stored one.
  if (!args.Handled()) return GetItem(name);
  return args.Value();
}

void DocumentVariableCollection::Remove(std::u16string_view name) {
  auto it = variables_.find(name);
  if (it != variables_.end()) variables_.erase(it);
}

// ---------------------------------------------------------------------------------------------

DocumentVariablesEventRouter::DocumentVariablesEventRouter(DocumentModel& source_model,
                                                           DocumentModel& target_model)
    : source_model_(&source_model), target_model_(&target_model) {
  // The handler captures this and reads the source, and the destructor unsubscribes through the
  // target, so both models have to outlive the router.
  token_ = target_model.Events().CalculateDocumentVariable().Add(
      [this](DocumentModel* sender, CalculateDocumentVariableEventArgs& args) {
        OnCalculateDocumentVariable(sender, args);
      });
}

DocumentVariablesEventRouter::~DocumentVariablesEventRouter() {
  target_model_->Events().CalculateDocumentVariable().Remove(token_);
}

void DocumentVariablesEventRouter::OnCalculateDocumentVariable(
    DocumentModel*, CalculateDocumentVariableEventArgs& args) {
  // The source raises its own event first, so its handlers can still compute the value. For a name
  // it lacks the empty value is set and marked handled, which keeps the target's stored value from
  // showing.
  args.SetValue(source_model_->Variables().GetVariableValue(args.VariableName(), args.Arguments()));
  args.SetHandled(true);
}

}  // namespace qw

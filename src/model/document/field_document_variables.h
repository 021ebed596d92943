// The named variables a document carries, which DOCVARIABLE fields show.
//
// Names compare exactly, case included. The program may compute a value on demand: the model's
// CalculateDocumentVariable event is asked first, and a handler that marks it handled wins over
// the stored value, also with an empty one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/value.h"

namespace qw {

// The further arguments of a DOCVARIABLE field (model/core/field_tokens.h); declared here so
// that the model's header stays free of the field readers' tokens.
class Argument;
using ArgumentList = std::vector<std::shared_ptr<Argument>>;

class CalculateDocumentVariableEventArgs;
class DocumentModel;

// The text a file stores for a variable's value: text as it is, a truth value as "True" or
// "False", a whole number in decimal, a character as itself; empty for any other value.
std::u16string DocumentVariableText(const Value& value);

class IRichEditDocumentVariableCollection {
 public:
  virtual int32_t Count() const = 0;
  virtual Value GetItem(std::u16string_view name) const = 0;
  virtual void SetItem(std::u16string_view name, Value value) = 0;
  virtual void Add(std::u16string_view name, Value value) = 0;
  virtual void Clear() = 0;
  virtual std::vector<std::u16string> GetVariableNames() const = 0;
  virtual Value GetVariableValue(std::u16string_view name) = 0;
  virtual void Remove(std::u16string_view name) = 0;

 protected:
  ~IRichEditDocumentVariableCollection() = default;
};

class DocumentVariableCollection final : public IRichEditDocumentVariableCollection {
 public:
  explicit DocumentVariableCollection(DocumentModel& document_model)
      : document_model_(document_model) {}

  int32_t Count() const override { return static_cast<int32_t>(variables_.size()); }
  // The empty value for a name that is not there.
  Value GetItem(std::u16string_view name) const override;
  // Only for a variable that exists: any other name raises InvalidOperation and adds nothing.
  void SetItem(std::u16string_view name, Value value) override;
  // Adds the variable or replaces its value.
  void Add(std::u16string_view name, Value value) override;
  void Clear() override { variables_.clear(); }
  // In name order (ordinal, case-sensitive).
  std::vector<std::u16string> GetVariableNames() const override;
  Value GetVariableValue(std::u16string_view name) override {
    return GetVariableValue(name, ArgumentList());
  }
  // What a DOCVARIABLE field with these further arguments shows.
  Value GetVariableValue(std::u16string_view name, ArgumentList arguments);
  void Remove(std::u16string_view name) override;

 private:
  DocumentModel& document_model_;
  std::map<std::u16string, Value, std::less<>> variables_;
};

// While content is copied into another document, that document's variable questions are
// answered from the source's variables. Answers for as long as it lives.
class DocumentVariablesEventRouter {
 public:
  DocumentVariablesEventRouter(DocumentModel& source_model, DocumentModel& target_model);
  ~DocumentVariablesEventRouter();
  DocumentVariablesEventRouter(const DocumentVariablesEventRouter&) = delete;
  DocumentVariablesEventRouter& operator=(const DocumentVariablesEventRouter&) = delete;

 private:
  void OnCalculateDocumentVariable(DocumentModel* sender, CalculateDocumentVariableEventArgs& args);

  DocumentModel* source_model_;  // not owned
  DocumentModel* target_model_;  // not owned
  EventToken token_;
};

}  // namespace qw

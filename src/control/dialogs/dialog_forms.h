// The control's own dialogs as the request flow sees them: a modal form per type of parameters
// record, started from the record and writing the accepted values back into it (each form
// registered for its record's type beside the form itself), and the two modeless
// forms (find and replace, insert merge field) that stay open beside the document. The Qt
// dialogs implement it with the control's window; tests put a double answering Ok or Cancel in
// its place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "view/options/dialog_requests.h"

namespace qw {

// What a closing form does with itself; Hide and Free end a modeless form, None and Minimize
// keep it.
enum class CloseAction : uint8_t { None, Hide, Free, Minimize };

// Which password form: a new password (asked twice) or the one to check. Each has a record type
// of its own, so the form follows from the record.
enum class PasswordFormKind : uint8_t {
  EncryptNewPassword,
  ProtectionNewPassword,
  ProtectionQuery
};

class IModelessForm {
 public:
  virtual ~IModelessForm() = default;
  // Shows the form without waiting, raising it when it is open already.
  virtual void ShowModeless() = 0;
  // The search form's find or replace page; other forms have one page.
  virtual void SetActivePage(SearchFormActivePage /*page*/) {}
};

// Called when the user closes a modeless form; the handler may change the action. The form must
// not touch itself after it returns: a handler that forgets the form destroys it.
using FormCloseHandler = std::function<void(IModelessForm& form, CloseAction& action)>;

// Entries by the type of the parameters record they take, each called with the record as that
// type: the modal forms' tables (the Qt dialogs', a test's double) are of this kind.
template <typename Result>
class FormsByRecordType {
 public:
  template <typename Parameters>
  using Entry = std::function<Result(Parameters&)>;
  using AnyEntry = std::function<Result(FormControllerParameters&)>;

  // Registers the entry for records of exactly this type, replacing the one it had.
  template <typename Parameters>
  void Register(Entry<Parameters> entry) {
    static_assert(std::is_base_of_v<FormControllerParameters, Parameters>);
    entries_[std::type_index(typeid(Parameters))] =
        [entry = std::move(entry)](FormControllerParameters& parameters) {
          return entry(static_cast<Parameters&>(parameters));
        };
  }
  // The entry for records of the type; null when it has none. It must be called with a record of
  // that type.
  const AnyEntry* Find(std::type_index type) const {
    const auto found = entries_.find(type);
    return found == entries_.end() ? nullptr : &found->second;
  }

 private:
  std::unordered_map<std::type_index, AnyEntry> entries_;
};

class IDialogForms {
 public:
  virtual ~IDialogForms() = default;

  // Shows the modal form of the record's type (its type as written here, not a derived one): the
  // form shows the record's values, waits, and on Ok leaves the accepted values in the record.
  // DialogResult::None when no form takes records of the type.
  template <typename Parameters>
  DialogResult Show(Parameters& parameters) {
    static_assert(std::is_base_of_v<FormControllerParameters, Parameters>);
    return ShowForm(std::type_index(typeid(Parameters)), parameters);
  }

  // The modeless forms, made once and kept by the requests while open.
  virtual std::unique_ptr<IModelessForm> CreateSearchForm(
      const SearchFormControllerParameters& parameters, FormCloseHandler on_close) = 0;
  virtual std::unique_ptr<IModelessForm> CreateInsertMergeFieldForm(
      const InsertMergeFieldFormControllerParameters& parameters, FormCloseHandler on_close) = 0;

 protected:
  // The modal form of records of `type`; `parameters` is a record of that type.
  virtual DialogResult ShowForm(std::type_index type, FormControllerParameters& parameters) = 0;
};

}  // namespace qw

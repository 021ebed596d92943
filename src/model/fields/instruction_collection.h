// A field's instructions: its arguments in code order, and for each switch the argument of every
// occurrence and where in the code it was written. Field types read their parameters through the
// typed accessors; editing commands that change switches use the recorded intervals.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/field_tokens.h"

namespace qw {

class FieldScanner;

struct DocumentLogInterval {
  int32_t start = 0;
  int32_t length = 0;

  static constexpr DocumentLogInterval Null() { return {-1, 0}; }
  bool IsNull() const { return length == 0; }
  bool IsValid() const { return start >= 0 && length >= 0; }
  bool operator==(const DocumentLogInterval&) const = default;
};

using DocumentLogIntervalList = std::vector<DocumentLogInterval>;

class InstructionCollection {
 public:
  // Keyed by the switch as scanned ("\@", "\*", "\h"); an occurrence without argument holds a
  // null token.
  using SwitchMap = std::map<std::u16string, TokenList, std::less<>>;
  using SwitchIntervalMap = std::map<std::u16string, DocumentLogIntervalList, std::less<>>;

  void AddSwitch(const std::u16string& field_switch, DocumentLogInterval interval) {
    AddSwitch(field_switch, interval, nullptr);
  }
  void AddSwitch(const std::u16string& field_switch, DocumentLogInterval interval,
                 TokenPtr field_argument);
  void AddArgument(TokenPtr field_argument) { arguments_.Add(std::move(field_argument)); }

  const SwitchMap& Switches() const { return switches_; }
  const SwitchIntervalMap& SwitchIntervals() const { return switch_intervals_; }
  const TokenList& Arguments() const { return arguments_; }

  // Switch names come without the backslash ("@", "h"); the default occurrence is the last.
  bool GetBool(std::u16string_view field_switch) const;
  // Null when the switch is absent or its last occurrence has no argument.
  [[nodiscard]] std::optional<std::u16string> GetString(std::u16string_view field_switch) const;
  // The arguments of every occurrence, those without skipped.
  std::vector<std::u16string> GetStringArray(std::u16string_view field_switch) const;
  // 0 when absent; raises the conversion error when the argument is not a decimal integer.
  int32_t GetInt(std::u16string_view field_switch) const;
  [[nodiscard]] std::optional<int32_t> GetNullableInt(std::u16string_view field_switch) const;
  // Raises the list-index error for an index out of range.
  TokenPtr GetArgument(int32_t index) const;
  // Empty past the last argument.
  std::u16string GetArgumentAsString(int32_t index) const;
  // The null interval past the last argument.
  DocumentLogInterval GetArgumentAsDocumentInterval(int32_t index) const;
  // (0, 0) when the switch or its argument is absent; with `include_full_interval` a quoted
  // argument's interval takes in both quotes.
  DocumentLogInterval GetSwitchArgumentDocumentInterval(std::u16string_view field_switch,
                                                        bool include_full_interval = false) const;
  // The last occurrence's interval, (0, 0) when absent.
  DocumentLogInterval GetSwitchDocumentInterval(std::u16string_view field_switch) const;

 private:
  const TokenList* Occurrences(std::u16string_view field_switch) const;
  TokenPtr GetDefaultToken(std::u16string_view field_switch) const;
  DocumentLogInterval GetDefaultInterval(std::u16string_view field_switch) const;

  SwitchMap switches_;
  SwitchIntervalMap switch_intervals_;
  TokenList arguments_;
};

// What the parser asks a field type about its switches.
class IFieldSwitchDeclarations {
 public:
  virtual bool IsSwitchWithArgument(std::u16string_view field_switch) const = 0;
  virtual bool CanUseSwitchWithoutArgument(std::u16string_view field_switch) const = 0;
  virtual bool IsSwitchArgumentField(std::u16string_view field_switch) const = 0;

 protected:
  ~IFieldSwitchDeclarations() = default;
};

// The rest of a code after its first token: arguments, and switches with their arguments. A
// formatting switch takes the following text whatever the field declares; tokens that are
// neither arguments nor switches are recorded as switches under their text.
InstructionCollection ParseInstructions(FieldScanner& scanner,
                                        const IFieldSwitchDeclarations& field);

}  // namespace qw

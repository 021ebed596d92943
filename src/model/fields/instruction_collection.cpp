/*
 * Splits a field's instruction into positional arguments and switches, and answers questions about
 * them. ParseInstructions reads tokens up to the end and files them through AddArgument and
 * AddSwitch; the getters then look switches up by name. A repeated switch keeps its occurrences in
 * order, and getters for a single value use the last one. Switches are stored with their backslash
 * but asked for without it, so c finds \c.
 */
#include "model/fields/instruction_collection.h"

#include <charconv>

#include "base/exception.h"
#include "model/core/value.h"
#include "model/fields/field_scanner.h"

namespace qw {

namespace {

std::u16string SwitchKey(std::u16string_view field_switch) {
  return u"\\" + std::u16string(field_switch);
}

bool IsArgumentKind(TokenKind kind) {
  return kind == TokenKind::Text || kind == TokenKind::QuotedText;
}

// This relies on the order of TokenKind: the formatting kinds must stay next to each other, with
// these two at the ends.
bool IsFormattingSwitch(TokenKind kind) {
  return kind >= TokenKind::DateAndTimeFormattingSwitch &&
         kind <= TokenKind::CommonStringFormattingSwitch;
}

// A decimal integer, optionally signed, and nothing else.
[[nodiscard]] std::optional<int32_t> ParseDecimal(std::u16string_view text) {
  std::string ascii;
  for (char16_t ch : text) {
    if (ch > 0x7F) return std::nullopt;
    ascii += static_cast<char>(ch);
  }
  // from_chars accepts a minus sign but no plus, hence the removal. It stops at the first
  // character it cannot use, so "12a" and "12 " fail the end test below, and 3000000000 fails as
  // out of range.
  if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size())
    return std::nullopt;
  return value;
}

}  // namespace

void InstructionCollection::AddSwitch(const std::u16string& field_switch,
                                      DocumentLogInterval interval, TokenPtr field_argument) {
  // Both maps grow together, so entries at the same index describe the same occurrence. A null
  // argument is added too, which lets GetBool see a switch that has none.
  switches_[field_switch].Add(std::move(field_argument));
  switch_intervals_[field_switch].push_back(interval);
}

const TokenList* InstructionCollection::Occurrences(std::u16string_view field_switch) const {
  auto it = switches_.find(SwitchKey(field_switch));
  return it == switches_.end() ? nullptr : &it->second;
}

TokenPtr InstructionCollection::GetDefaultToken(std::u16string_view field_switch) const {
  const TokenList* occurrences = Occurrences(field_switch);
  // Null means either that the switch is absent or that its last occurrence has no argument;
  // GetBool tells the two apart. For \c a \c b this is the token of b.
  return occurrences ? occurrences->Last() : nullptr;
}

bool InstructionCollection::GetBool(std::u16string_view field_switch) const {
  return Occurrences(field_switch) != nullptr;
}

std::optional<std::u16string> InstructionCollection::GetString(
    std::u16string_view field_switch) const {
  TokenPtr token = GetDefaultToken(field_switch);
  if (!token) return std::nullopt;
  return token->Value();
}

std::vector<std::u16string> InstructionCollection::GetStringArray(
    std::u16string_view field_switch) const {
  std::vector<std::u16string> values;
  if (const TokenList* occurrences = Occurrences(field_switch)) {
    for (const TokenPtr& token : *occurrences) {
      if (token) values.push_back(token->Value());
    }
  }
  return values;
}

int32_t InstructionCollection::GetInt(std::u16string_view field_switch) const {
  return GetNullableInt(field_switch).value_or(0);
}

std::optional<int32_t> InstructionCollection::GetNullableInt(
    std::u16string_view field_switch) const {
  std::optional<std::u16string> text = GetString(field_switch);
  if (!text) return std::nullopt;
  std::optional<int32_t> value = ParseDecimal(*text);
  if (!value) {
    // Only a missing argument counts as no value, so GetInt gives 0 for an absent switch but
    // raises this error for 12a.
    throw ConvertError(u"'" + *text + u"' is not a valid integer value");
  }
  return value;
}

TokenPtr InstructionCollection::GetArgument(int32_t index) const {
  CheckListIndex(index, static_cast<size_t>(arguments_.Count()));
  return arguments_.GetItem(index);
}

std::u16string InstructionCollection::GetArgumentAsString(int32_t index) const {
  TokenPtr token = arguments_.GetItem(index);
  return token ? token->Value() : std::u16string();
}

DocumentLogInterval InstructionCollection::GetArgumentAsDocumentInterval(int32_t index) const {
  TokenPtr token = arguments_.GetItem(index);
  if (!token) return DocumentLogInterval::Null();
  return {token->Position(), token->Length()};
}

DocumentLogInterval InstructionCollection::GetSwitchArgumentDocumentInterval(
    std::u16string_view field_switch, bool include_full_interval) const {
  TokenPtr token = GetDefaultToken(field_switch);
  if (!token) return {};
  // The position and length of a quoted token leave out its quotes. For text at 10 with length 5,
  // the full interval starts at 9 and has length 7.
  if (include_full_interval && token->Kind() == TokenKind::QuotedText)
    return {token->Position() - 1, token->Length() + 2};
  return {token->Position(), token->Length()};
}

DocumentLogInterval InstructionCollection::GetDefaultInterval(
    std::u16string_view field_switch) const {
  auto it = switch_intervals_.find(SwitchKey(field_switch));
  if (it == switch_intervals_.end() || it->second.empty()) return {};
  return it->second.back();
}

DocumentLogInterval InstructionCollection::GetSwitchDocumentInterval(
    std::u16string_view field_switch) const {
  return GetDefaultInterval(field_switch);
}

InstructionCollection ParseInstructions(FieldScanner& scanner,
                                        const IFieldSwitchDeclarations& field) {
  InstructionCollection instructions;
  for (;;) {
    TokenPtr token = scanner.Scan();
    if (token->Kind() == TokenKind::Eof) break;
    if (IsArgumentKind(token->Kind())) {
      instructions.AddArgument(std::move(token));
      continue;
    }
    const std::u16string& name = token->Value();
    const int32_t start = token->Position();
    // The interval runs from the switch to the start of the next token and so includes the spaces
    // between: a switch at 20 before a token at 23 gives length 3.
    auto interval_to = [start](const Token& next) {
      return DocumentLogInterval{start, next.Position() - start};
    };
    const bool takes_argument =
        IsFormattingSwitch(token->Kind()) || field.IsSwitchWithArgument(name);
    // Peek leaves the next token in place, so text after such a switch is read in the next round
    // as a positional argument.
    if (!takes_argument) {
      instructions.AddSwitch(name, interval_to(*scanner.Peek()));
      continue;
    }
    if (field.IsSwitchArgumentField(name) && scanner.IsFieldStart()) {
      TokenPtr nested = scanner.ScanEntireFieldToken();
      // The interval is worked out in its own statement because, inside the call below, nested
      // could be moved from before it is read.
      const DocumentLogInterval interval = interval_to(*nested);
      instructions.AddSwitch(name, interval, std::move(nested));
      continue;
    }
    TokenPtr next = scanner.Peek();
    if (IsArgumentKind(next->Kind())) {
      scanner.Scan();
      instructions.AddSwitch(name, interval_to(*next), next);
    } else if (field.CanUseSwitchWithoutArgument(name)) {
      // No argument follows, and the peeked token stays for the next round. If the field insists
      // on an argument, this occurrence is not recorded at all, and GetBool does not see it.
      instructions.AddSwitch(name, interval_to(*next));
    }
  }
  return instructions;
}

}  // namespace qw

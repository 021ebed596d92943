// Autocorrect as the user types: after a space, a break or a similar separator the word before it
// may be replaced. A typed web or e-mail address becomes a hyperlink; the spell checker's rules
// (replacement list, capitals) may replace the word with other text. The service asks its
// providers in order and the first that finds something wins; the replacement runs a moment
// later on the interface thread, as an undoable edit of its own after the typing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/spell_check_interfaces.h"
#include "model/document/auto_correct_service.h"
#include "model/story/field_hyperlink_info.h"

namespace qw {

class InnerRichEditControl;
class PieceTable;
class Regex;
class SpellingControlKey;

// The word found before the typed separator and what replaces it.
class RichEditAutoCorrectInfo final : public AutoCorrectInfo {
 public:
  std::variant<std::monostate, std::u16string, HyperlinkInfo> replace_with;
  PieceTable* story = nullptr;
  // The word runs from start up to, not including, end.
  int32_t start = 0;
  int32_t end = 0;
  std::u16string text;
  SpellCheckerAutoCorrectCustomRulePtr rule;
};

class IAutoCorrectProvider {
 public:
  virtual ~IAutoCorrectProvider() = default;
  // Null when the provider has nothing for the word before the caret.
  virtual std::unique_ptr<RichEditAutoCorrectInfo> CalculateAutoCorrectInfo() = 0;
};

// Finds the word that ends just before a typed trigger character (white space or a break) and
// asks the subclass for its replacement: the text since the white space before it, less the
// separators at its ends. The walk back gives up after kMaxWordLength characters.
class ConditionalWordReplaceAutoCorrectProvider : public IAutoCorrectProvider {
 public:
  static constexpr int32_t kMaxWordLength = 2000;
  explicit ConditionalWordReplaceAutoCorrectProvider(InnerRichEditControl& control)
      : control_(control) {}

  std::unique_ptr<RichEditAutoCorrectInfo> CalculateAutoCorrectInfo() override;

  static bool IsTriggerChar(char16_t c);
  // Punctuation (and the soft hyphen), separators, white space and the break characters.
  virtual bool IsSeparator(char16_t c) const;
  virtual bool CanCalculate(const RichEditAutoCorrectInfo& /*info*/) { return true; }
  // False when nothing replaces the word; otherwise `info.replace_with` is set.
  virtual bool CalculateReplacement(RichEditAutoCorrectInfo& info) = 0;

 protected:
  InnerRichEditControl& Control() const { return control_; }

 private:
  InnerRichEditControl& control_;
};

class UrlAutoCorrectProvider final : public ConditionalWordReplaceAutoCorrectProvider {
 public:
  using ConditionalWordReplaceAutoCorrectProvider::ConditionalWordReplaceAutoCorrectProvider;
  std::unique_ptr<RichEditAutoCorrectInfo> CalculateAutoCorrectInfo() override;
  bool CanCalculate(const RichEditAutoCorrectInfo& info) override;
  // Only white space ends an address.
  bool IsSeparator(char16_t c) const override { return IsTriggerChar(c); }
  bool CalculateReplacement(RichEditAutoCorrectInfo& info) override;
  // The whole text is an e-mail or a web address.
  static bool IsValidUrl(const std::u16string& text);
  // The two expressions, kept as written.
  static const std::u16string& WebAddressPattern();
  static const std::u16string& EmailAddressPattern();
};

class SpellCheckerAutoCorrectProvider final : public ConditionalWordReplaceAutoCorrectProvider {
 public:
  SpellCheckerAutoCorrectProvider(InnerRichEditControl& control, SpellingControlKey& key)
      : ConditionalWordReplaceAutoCorrectProvider(control), key_(key) {}
  std::unique_ptr<RichEditAutoCorrectInfo> CalculateAutoCorrectInfo() override;
  bool CalculateReplacement(RichEditAutoCorrectInfo& info) override;

 private:
  SpellingControlKey& key_;
  SpellCheckerAutoCorrectCustomRulePtr rule_;
};

class AutoCorrectService final : public IAutoCorrectService,
                                 public std::enable_shared_from_this<AutoCorrectService> {
 public:
  // The URL provider, then the spell checker's.
  AutoCorrectService(InnerRichEditControl& control, SpellingControlKey& key);
  ~AutoCorrectService() override;

  std::unique_ptr<AutoCorrectInfo> CalculateAutoCorrectInfo() override;
  void ApplyAutoCorrectInfo(const AutoCorrectInfo& info) override;
  // In front of the built-in providers.
  void RegisterProvider(std::shared_ptr<IAutoCorrectProvider> provider);
  void UnregisterProvider(const std::shared_ptr<IAutoCorrectProvider>& provider);

 private:
  void Replace(const RichEditAutoCorrectInfo& info);

  InnerRichEditControl& control_;
  std::vector<std::shared_ptr<IAutoCorrectProvider>> providers_;
};

}  // namespace qw

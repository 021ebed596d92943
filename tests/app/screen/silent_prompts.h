// The window's message boxes for the on-screen tests: messages kept, every question answered No,
// every dialog closed at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"

namespace qw::testing {

class SilentPrompts final : public IWindowPrompts {
 public:
  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
  SaveQuestionAnswer AskYesNoCancel(const std::u16string&) override {
    return SaveQuestionAnswer::No;
  }
  bool AskYesNo(const std::u16string&) override { return false; }
  std::optional<std::u16string> AskText(const std::u16string&, const std::u16string&) override {
    return std::nullopt;
  }
  int ExecDialog(QDialog&) override { return 0; }
  std::vector<std::u16string> messages;
};

}  // namespace qw::testing

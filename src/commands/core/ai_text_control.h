// Our stand-in for the desktop pack's AI assistant, as far as the editing control's menu uses it:
// the AI commands a control offers and the text each one would work on. What a command does with
// the text (a chat client, a replacement) belongs to the command object.
#pragma once

#include <string>
#include <vector>

namespace qw {

class IAITextControl;

// One AI command: a registered one has an id; one made up for a menu (a submenu title) has none.
class AICommand {
 public:
  AICommand(std::u16string id, std::u16string caption)
      : id_(std::move(id)), caption_(std::move(caption)) {}
  virtual ~AICommand() = default;
  AICommand(const AICommand&) = delete;
  AICommand& operator=(const AICommand&) = delete;

  const std::u16string& Id() const { return id_; }
  const std::u16string& Caption() const { return caption_; }
  // Does nothing here; the assistant's commands override it.
  virtual void Execute(IAITextControl& /*control*/) {}

 private:
  std::u16string id_;
  std::u16string caption_;
};

// What the control lists for its AI menu.
struct AITextCommandInfo {
  std::u16string id;
  std::u16string category;  // empty for none
  bool enabled = true;
};

class IAITextControl {
 public:
  virtual ~IAITextControl() = default;
  virtual std::vector<AITextCommandInfo> GetAICommands() = 0;
  // The text the command works on; `for_menu` is true when a menu asks.
  virtual std::u16string GetText(const std::u16string& command_id, bool for_menu) = 0;
};

}  // namespace qw

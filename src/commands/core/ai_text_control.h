// Our stand-in for the desktop pack's AI assistant, as far as the editing control uses it: the AI
// layer (chat clients and the registered AI commands), the commands a control offers, the text
// each one would work on and where its answer goes. What a command does with the text (a chat
// client, a replacement) belongs to the command object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

class IAITextControl;

// One AI command: a registered one has an id; one made up for a menu (a submenu title) has none.
// Commands of a category are grouped under a submenu named after it.
class AICommand {
 public:
  AICommand(std::u16string id, std::u16string caption, std::u16string category = {})
      : id_(std::move(id)), caption_(std::move(caption)), category_(std::move(category)) {}
  virtual ~AICommand() = default;
  AICommand(const AICommand&) = delete;
  AICommand& operator=(const AICommand&) = delete;

  const std::u16string& Id() const { return id_; }
  const std::u16string& Caption() const { return caption_; }
  // Empty for none.
  const std::u16string& Category() const { return category_; }
  // Does nothing here; the assistant's commands override it.
  virtual void Execute(IAITextControl& /*control*/) {}

 private:
  std::u16string id_;
  std::u16string caption_;
  std::u16string category_;
};

// One command a control accepts, and whether it is available now.
struct AICommandListEntry {
  std::u16string id;
  bool available = true;

  bool operator==(const AICommandListEntry&) const = default;
};
using AICommandList = std::vector<AICommandListEntry>;

// The application's AI layer: its chat clients and the AI commands registered with it.
class IAIAssistant {
 public:
  virtual ~IAIAssistant() = default;
  virtual bool HasChatClient() const = 0;
  virtual int32_t RegisteredCommandCount() const = 0;
  // The registered command of the id; null when none is.
  virtual AICommand* FindCommand(const std::u16string& id) const = 0;
};

// Where an answer goes relative to the selection.
enum class AIResultPlacement : int32_t { Before = 1, After = 2, Replace = 3 };

// A control the AI assistant can work with.
class IAIControl {
 public:
  virtual ~IAIControl() = default;
  // The commands the control accepts, rebuilt on every call; the control keeps the list.
  virtual const AICommandList& GetAICommands() = 0;
};

// A control whose text the AI commands read and change.
class IAITextControl : public IAIControl {
 public:
  // Whether an answer may be put into the document at the selection.
  virtual bool CanEditText() = 0;
  virtual std::u16string GetSelectedText() = 0;
  virtual void ApplyAIResult(const std::u16string& text, AIResultPlacement placement) = 0;
  // The text the command works on; `for_menu` is true when a menu asks.
  virtual std::u16string GetText(const std::u16string& command_id, bool for_menu) = 0;
};

}  // namespace qw

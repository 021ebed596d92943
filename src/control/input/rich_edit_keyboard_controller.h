// The editing control's keyboard: the controller with its stack of handlers, the default handler
// with the shortcut tables and the buffer of typed characters, and the wrapper that temporary
// modes put in front of another handler.
//
// Typed characters are not inserted one by one: a character that comes more than 100 ms after the
// last flush goes in at once, faster ones wait in the buffer until the next due key, the next
// shortcut command or the default handler's flush timer, and then go in as word-sized insert
// commands, so that undo, autocorrect and relayout see words rather than letters.
//
// Everything here is headless: what it needs of the control (making and registering commands, the
// shortcut event, the overtype mode, the hyperlink state) it asks of an IKeyboardControllerOwner,
// which the inner control implements, and what it needs of the window (the cursor, AltGr, the
// tick count, the flush timer) of the owner's IKeyboardWindow; tests fake both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "commands/core/command.h"
#include "commands/core/rich_edit_command_id.h"
#include "control/controllers/keyboard_controller.h"
#include "control/input/input_timer.h"
#include "control/input/keyboard_controller_owner.h"
#include "model/core/control_event_args.h"
#include "platform/input/keys.h"

namespace qw {

class RichEditKeyboardController;

class RichEditKeyboardCustomHandler : public IKeyboardHandlerService {
 public:
  explicit RichEditKeyboardCustomHandler(RichEditKeyboardController& controller);
  // Fills the shortcut table; call once after construction.
  void Initialize() { PopulateKeyHandlerIdTable(); }

  RichEditKeyboardController& Controller() const { return controller_; }
  // None when the shortcut is not in the table.
  virtual RichEditCommandId GetKeyHandlerId(ShortCut short_cut) const;
  size_t ShortCutCount() const { return key_handler_id_table_.size(); }
  // Every shortcut of the table with the command it names.
  const std::map<ShortCut, RichEditCommandId>& ShortCuts() const { return key_handler_id_table_; }

  bool CanKeyDownModifyEdit(const KeyEventArgs& args) override;
  bool HandleKeyDown(KeyEventArgs& args) override;
  bool HandleKeyUp(KeyEventArgs& args) override;
  bool HandleKeyPress(KeyPressEventArgs& args) override;

 protected:
  virtual void PopulateKeyHandlerIdTable() {}
  virtual std::unique_ptr<Command> CreateHandlerCommand(RichEditCommandId id);
  // Whether there was a command to run.
  virtual bool ExecuteHandlerCommand(Command* command, ShortCut short_cut);
  virtual void ExecuteCommandCore(Command& command, ShortCut short_cut);
  virtual std::unique_ptr<Command> CreateHandlerCommandForKey(const KeyEventArgs& args);
  virtual std::unique_ptr<Command> CreateHandlerCommandForShortCut(ShortCut short_cut);
  virtual bool HandleKeyPress(char16_t character, ShiftState shift);
  // Raises the shortcut event and runs the command unless a handler stopped it.
  bool HandleShortCut(ShortCut short_cut);

  // Adding a shortcut that is in the table already raises.
  void RegisterKeyCommand(uint16_t key, ShiftState shift, RichEditCommandId id);
  void RegisterCharKeyCommand(char16_t character, ShiftState shift, RichEditCommandId id);
  void RegisterShortCutCommand(ShortCut short_cut, RichEditCommandId id);

 private:
  RichEditKeyboardController& controller_;
  std::map<ShortCut, RichEditCommandId> key_handler_id_table_;
};

class RichEditKeyboardDefaultHandler : public RichEditKeyboardCustomHandler {
 public:
  explicit RichEditKeyboardDefaultHandler(RichEditKeyboardController& controller);

  // Typed characters that come sooner than this after the last flush wait in the buffer; the
  // flush timer runs at the same interval. Milliseconds.
  static constexpr int32_t kFlushInterval = 100;

  // The flush timer, made by the owner's window (the control makes it with its window); while it
  // runs, each tick inserts what waits if this handler is the top of the stack. Null before.
  IInputTimer* FlushTimer() const { return flush_timer_.get(); }
  void CreateFlushTimer();
  void DestroyFlushTimer() { flush_timer_.reset(); }
  // What the flush timer does when it fires.
  void OnFlushTimer();

  void BeginProcessMultipleKeyPress() { ++begin_process_multiple_key_press_count_; }
  void EndProcessMultipleKeyPress();
  // Inserts what was typed and not yet inserted.
  void FlushPendingTextInput();
  const std::u16string& PendingText() const { return text_; }

  bool HandleKeyDown(KeyEventArgs& args) override;
  bool HandleKeyUp(KeyEventArgs& args) override;

  // Whether the character ends a word-sized piece of typed text (white space, separators and
  // punctuation, the soft hyphen among them).
  static bool IsTextPieceSeparator(char32_t character);

 protected:
  void PopulateKeyHandlerIdTable() override;
  void ExecuteCommandCore(Command& command, ShortCut short_cut) override;
  std::unique_ptr<Command> CreateHandlerCommandForKey(const KeyEventArgs& args) override;
  using RichEditKeyboardCustomHandler::HandleKeyPress;
  bool HandleKeyPress(char16_t character, ShiftState shift) override;

  virtual void InsertTextPieces(const std::u16string& text);
  virtual void PopulateNavigationCommands();
  // The published control's handler adds its file, find and dialog shortcuts here.
  virtual void PopulateFileAndDialogShortcuts() {}
  virtual void PopulatePageBreakCommand();
  virtual void PopulateEditingCommands();
  virtual void RestorePreviousCursor();
  virtual void UpdateHyperlinkCursor();
  virtual bool ShouldChangeCursor(ControlCursor cursor) const;
  void InsertTypedText(std::u16string text);
  void FlushPendingTextInputIfDue();

 private:
  int32_t begin_process_multiple_key_press_count_ = 0;
  uint32_t last_flush_time_;
  std::optional<ControlCursor> previous_cursor_;
  std::u16string text_;
  std::unique_ptr<IInputTimer> flush_timer_;
};

// Stands in front of another handler: each event goes to the wrapped one, and the answer is
// whether the event ended up handled. Modes derive from it to see the keys first.
class KeyboardHandlerServiceWrapper : public IKeyboardHandlerService {
 public:
  explicit KeyboardHandlerServiceWrapper(std::shared_ptr<IKeyboardHandlerService> service)
      : service_(std::move(service)) {}
  const std::shared_ptr<IKeyboardHandlerService>& Service() const { return service_; }

  bool CanKeyDownModifyEdit(const KeyEventArgs& args) final {
    return service_->CanKeyDownModifyEdit(args);
  }
  bool HandleKeyDown(KeyEventArgs& args) override;
  bool HandleKeyUp(KeyEventArgs& args) override;
  bool HandleKeyPress(KeyPressEventArgs& args) override;

 private:
  std::shared_ptr<IKeyboardHandlerService> service_;
};

class RichEditKeyboardController : public CustomKeyboardController {
 public:
  explicit RichEditKeyboardController(IKeyboardControllerOwner& owner) : owner_(owner) {}
  ~RichEditKeyboardController() override;
  RichEditKeyboardController(const RichEditKeyboardController&) = delete;
  RichEditKeyboardController& operator=(const RichEditKeyboardController&) = delete;

  // Makes the default handler and puts it at the bottom of the stack; call once after
  // construction (the handler comes from a virtual function).
  void Initialize();
  IKeyboardControllerOwner& Owner() const { return owner_; }
  const std::shared_ptr<IKeyboardHandlerService>& DefaultHandler() const {
    return default_handler_;
  }
  // The default handler when it is the top of the stack, else null: only then may its flush
  // timer insert typed text.
  RichEditKeyboardDefaultHandler* ActiveDefaultHandler() const;

 protected:
  virtual std::shared_ptr<IKeyboardHandlerService> CreateDefaultHandler();

 private:
  IKeyboardControllerOwner& owner_;
  std::shared_ptr<IKeyboardHandlerService> default_handler_;
};

// The identifiers whose shortcuts change the document (the keys a read-only or protected
// control refuses before they run).
bool IsEditingCommandId(RichEditCommandId id);

}  // namespace qw

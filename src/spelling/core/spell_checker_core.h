// The contract between the spell checker and everything that uses it.
//
// The checker works on text only through what its users supply: a text controller that finds words
// and sentences, positions in that text, and, for the spelling dialog, an adapter over an edit
// control. Positions, error infos, text controllers, ignore lists and adapters are shared objects
// (std::shared_ptr), freed with their last reference; the checker's own service interfaces belong
// to the checker and are handed out as plain pointers. "Does this object offer interface X?" is a
// dynamic_cast from ISpellCheckerObject, the common root of the shared interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/enum_set.h"
#include "base/exception.h"
#include "base/multicast_event.h"
#include "model/core/spell_check_interfaces.h"

namespace qw {

// Errors of the spell checker with a message for the user (a second checker, no dictionaries, an
// unreadable word list).
class SpellCheckerException : public Exception {
 public:
  using Exception::Exception;
};

// User-interface objects the checker only passes along; the UI layer defines them.
class Control;
class PopupMenu;
class Painter;
class SpellCheckerAutoCorrectOptions;
class SpellCheckerCheckAsYouTypeOptions;

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// An entry group of the spelling context menu.
enum class SpellCheckerPopupMenuItem : uint8_t {
  AddToDictionary,
  AutoCorrect,
  Delete,
  IgnoreAll,
  Spelling,
  Suggestions,
  Ignore,
};
using SpellCheckerPopupMenuItems = EnumSet<SpellCheckerPopupMenuItem>;

// The set is stored as one byte, bit n for member n; all seven groups (127) by default.
inline constexpr uint8_t kDefaultSpellCheckerPopupMenuItems = 127;
uint8_t PopupMenuItemsToByte(SpellCheckerPopupMenuItems items);
SpellCheckerPopupMenuItems PopupMenuItemsFromByte(uint8_t value);

enum class SpellCheckerUnderlineStyle : uint8_t { Auto, WavyLine, Line };
enum class SpellCheckerSpellingFormType : uint8_t { Outlook, Word };
enum class SpellCheckerAction : uint8_t {
  Unknown,
  IgnoreOnce,
  IgnoreAll,
  Change,
  ChangeAll,
  Delete,
  DeleteAll,
  Add,
};

// How much of the check-as-you-type state a refresh recomputes.
enum class ChangeType : uint8_t { Light, Medium, Hard };

class ISpellCheckerPosition;
class ISpellCheckTextController;
class ISpellingErrorInfo;
class ISpellCheckerIgnoreList;
class ISpellCheckerAdapter;

using SpellCheckerPositionPtr = std::shared_ptr<ISpellCheckerPosition>;
using SpellCheckTextControllerPtr = std::shared_ptr<ISpellCheckTextController>;
using SpellingErrorInfoPtr = std::shared_ptr<ISpellingErrorInfo>;
using SpellCheckerIgnoreListPtr = std::shared_ptr<ISpellCheckerIgnoreList>;
using SpellCheckerAdapterPtr = std::shared_ptr<ISpellCheckerAdapter>;

// A position in a checked text. Positions never change; every operation returns a new one. A
// missing position ("none") is a null pointer.
class ISpellCheckerPosition : public virtual ISpellCheckerObject {
 public:
  virtual SpellCheckerPositionPtr Add(const ISpellCheckerPosition& position) const = 0;
  // Negative, 0 or positive as this position is before, at or after `position`.
  virtual int32_t Compare(const ISpellCheckerPosition* position) const = 0;
  virtual bool Equals(const ISpellCheckerObject* object) const = 0;
  virtual SpellCheckerPositionPtr MoveBackward() const = 0;
  virtual SpellCheckerPositionPtr MoveForward() const = 0;
  virtual SpellCheckerPositionPtr Subtract(const ISpellCheckerPosition& position) const = 0;
  virtual int32_t ToInteger() const = 0;
};

// Words and sentences of one text, in that text's positions.
class ISpellCheckTextController : public virtual ISpellCheckerObject {
 public:
  virtual SpellCheckerPositionPtr CreatePosition(int32_t index) = 0;
  // From `start`, finds the next word inside the spelling area; on true the two hold its bounds.
  virtual bool GetNextWord(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) = 0;
  virtual SpellCheckerPositionPtr GetSentenceFinishPosition(const SpellCheckerPositionPtr& pos) = 0;
  virtual SpellCheckerPositionPtr GetSentenceStartPosition(const SpellCheckerPositionPtr& pos) = 0;
  virtual SpellCheckerPositionPtr GetWordFinishPosition(const SpellCheckerPositionPtr& pos) = 0;
  virtual SpellCheckerPositionPtr GetWordStartPosition(const SpellCheckerPositionPtr& pos) = 0;
  virtual std::u16string GetWord(const SpellCheckerPositionPtr& start,
                                 const SpellCheckerPositionPtr& finish) = 0;
  virtual bool IsRangeEditable(const SpellCheckerPositionPtr& start,
                               const SpellCheckerPositionPtr& finish) = 0;
  virtual void SetSpellingArea(const SpellCheckerPositionPtr& start,
                               const SpellCheckerPositionPtr& finish) = 0;
};

// One error found while checking a range.
class ISpellingErrorInfo : public virtual ISpellCheckerObject {
 public:
  virtual SpellingError GetError() const = 0;
  virtual std::u16string GetWord() const = 0;
  virtual SpellCheckerPositionPtr GetWordEndPosition() const = 0;
  virtual SpellCheckerPositionPtr GetWordStartPosition() const = 0;
};

// Words ignored once in one control. A list may ignore the positions.
class ISpellCheckerIgnoreList : public virtual ISpellCheckerObject {
 public:
  virtual void Add(const std::u16string& word) = 0;
  virtual void Add(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
                   const std::u16string& word) = 0;
  virtual void Clear() = 0;
  virtual bool Contains(const std::u16string& word) = 0;
  virtual bool Contains(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
                        const std::u16string& word) = 0;
  virtual void Remove(const std::u16string& word) = 0;
  virtual void Remove(const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& end,
                      const std::u16string& word) = 0;
};

// An edit control as the spelling dialog sees it.
class ISpellCheckerAdapter : public virtual ISpellCheckerObject {
 public:
  virtual SpellCheckTextControllerPtr GetController() = 0;
  virtual Control* GetEdit() = 0;
  // The control's window handle; 0 while it has no window.
  virtual uintptr_t GetEditorHandle() = 0;
  virtual bool GetHideSelection() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void GetSelection(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish) = 0;
  virtual void GetSpellingBounds(SpellCheckerPositionPtr& start,
                                 SpellCheckerPositionPtr& finish) = 0;
  virtual void Post(bool update_value) = 0;
  virtual void Replace(SpellCheckerPositionPtr& start, SpellCheckerPositionPtr& finish,
                       const std::u16string& word, SpellCheckerPositionPtr& spelling_start,
                       SpellCheckerPositionPtr& spelling_finish) = 0;
  virtual void SetHideSelection(bool value) = 0;
  virtual void SetSelection(const SpellCheckerPositionPtr& start,
                            const SpellCheckerPositionPtr& finish) = 0;
  virtual void UpdateController(const SpellCheckTextControllerPtr& controller) = 0;
};

// The editor value an edit control is given without posting.
using SpellCheckerControlValue =
    std::variant<std::monostate, bool, int64_t, double, std::u16string>;

// Offered by the toolkit's edit controls that can be checked.
class ISpellCheckerControl : public virtual ISpellCheckerObject {
 public:
  virtual bool SupportsSpelling() = 0;
  virtual void SetSelText(const std::u16string& text, bool post) = 0;
  virtual void SetIsBarControl(bool value) = 0;
  virtual void SetValue(const SpellCheckerControlValue& value) = 0;
};

// A marker: a control that offers it (or whose parent does) is not checked as the user types.
class IDisabledSpellChecking : public virtual ISpellCheckerObject {};

// What an autocorrection does to the text, in positions of the text controller.
struct SpellCheckerAutoCorrectWordRange {
  std::u16string replacement;
  int32_t sel_start = 0;
  int32_t sel_length = 0;
  int32_t new_sel_start = 0;

  // Replacements compare case-sensitively.
  friend bool operator==(const SpellCheckerAutoCorrectWordRange&,
                         const SpellCheckerAutoCorrectWordRange&) = default;
};

// The state of one autocorrection attempt.
struct SpellCheckerAutoCorrectWordInfo {
  char16_t last_key = 0;
  int32_t cursor_log_position = 0;
  SpellCheckerPositionPtr spelling_area_finish;
  SpellCheckerPositionPtr spelling_area_start;
  std::u16string word;
  SpellCheckerPositionPtr word_position_finish;
  SpellCheckerPositionPtr word_position_start;
  SpellCheckerAutoCorrectCustomRulePtr rule;

  SpellCheckerAutoCorrectWordInfo() = default;
  SpellCheckerAutoCorrectWordInfo(const SpellCheckerAutoCorrectWordRange& range,
                                  ISpellCheckTextController& controller);

  void InitializeWordRange(const SpellCheckerAutoCorrectWordRange& range,
                           ISpellCheckTextController& controller);
  // Leaves `rule` alone: the engine clears it at the start of every check.
  void Reset();
  // The word positions must be set.
  void ToWordRange(SpellCheckerAutoCorrectWordRange& range) const;
};

using NotifyHandler = std::function<void()>;
using SpellingErrorCallback = std::function<bool(const SpellingErrorInfoPtr& error)>;

// Events of edit controls, forwarded to the check-as-you-type and autocorrect managers.
class ISpellChecker {
 public:
  virtual ~ISpellChecker() = default;
  virtual void CheckFinish() = 0;
  virtual void CheckStart(Control* control) = 0;
  virtual void DrawMisspellings(Control* control, Painter& painter) = 0;
  virtual bool IsManualCheckInProgress() = 0;
  virtual void KeyPress(char16_t key) = 0;
  virtual void LayoutChanged(Control* control) = 0;
  // True when the checker showed its own menu instead of the control's.
  virtual bool QueryPopup(PopupMenu* popup_menu, ScreenPoint point) = 0;
  virtual void SelectionChanged(Control* control) = 0;
  virtual void TextChanged(Control* control) = 0;
  virtual void Undo() = 0;
};

// The modifier keys held with a key, as the checker's key events carry them.
enum class SpellCheckerModifier : uint8_t { Shift, Alt, Ctrl };
using SpellCheckerModifiers = EnumSet<SpellCheckerModifier>;

// Keys for check as you type: the key's virtual key code and the modifiers held.
class ISpellChecker2 {
 public:
  virtual ~ISpellChecker2() = default;
  virtual void KeyDown(uint16_t key, SpellCheckerModifiers modifiers) = 0;
  virtual void KeyUp(uint16_t key, SpellCheckerModifiers modifiers) = 0;
};

// The service the rich-text editing control uses.
class ISpellChecker3 {
 public:
  virtual ~ISpellChecker3() = default;
  virtual SpellCheckerAutoCorrectOptions* GetAutoCorrectOptions() = 0;
  virtual SpellCheckerCheckAsYouTypeOptions* GetCheckAsYouTypeOptions() = 0;
  virtual bool AutoCorrect(Control* control, const SpellCheckTextControllerPtr& controller,
                           SpellCheckerAutoCorrectWordInfo& word_info) = 0;
  virtual bool CheckRange(Control* control, const SpellCheckTextControllerPtr& controller,
                          const SpellCheckerPositionPtr& start,
                          const SpellCheckerPositionPtr& finish,
                          const SpellingErrorCallback& callback,
                          const std::u16string& prev_word) = 0;
  virtual void Check(Control* edit) = 0;
  virtual std::vector<std::u16string> GetSuggestions(const std::u16string& word) = 0;
  virtual bool IsDialogCheckMode() = 0;
  virtual bool AddWordToUserDictionary(const std::u16string& word) = 0;
  virtual bool HasEnabledUserDictionary() = 0;
  virtual void IgnoreOnce(Control* control, const std::u16string& word,
                          const SpellCheckerPositionPtr& start,
                          const SpellCheckerPositionPtr& finish) = 0;
  virtual void IgnoreAll(Control* control, const std::u16string& word) = 0;
  virtual void RemoveFromIgnoreList(const std::u16string& word,
                                    const SpellCheckerIgnoreListPtr& list) = 0;
  virtual EventToken AddDialogCheckModeChangedHandler(NotifyHandler handler) = 0;
  virtual void RemoveDialogCheckModeChangedHandler(EventToken token) = 0;
  virtual EventToken AddSpellingOptionsChangedHandler(NotifyHandler handler) = 0;
  virtual void RemoveSpellingOptionsChangedHandler(EventToken token) = 0;
  virtual void RegisterIgnoreList(Control* control, const SpellCheckerIgnoreListPtr& list) = 0;
  virtual void UnregisterIgnoreList(Control* control) = 0;
};

}  // namespace qw

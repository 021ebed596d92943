/*
 * Keeps spell checking attached to one edit control at a time. A connection consists of an
 * adapter, the control's container and a check mode; ConnectEdit builds them together and
 * DisconnectEdit drops them together. Focus changes arrive through CheckStart and CheckFinish and
 * end in SetEdit, which lets the old control go before it tries the new one. The check-as-you-type
 * managers add a count of manual checks that holds both calls back while it is above zero. A
 * context menu request first stores a copy of the word it hit, and the tag of the chosen entry is
 * then carried out by the mode.
 */
#include "spelling/editors/spell_checker_managers.h"

#include "base/format.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_adapters.h"
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"
#include "spelling/editors/spell_checker_check_modes.h"
#include "spelling/editors/spell_checker_painter.h"

namespace qw {
namespace {

// The marker interface covers a whole subtree: the walk goes from the control itself up to the
// root, so an unmarked box inside a marked panel is refused too.
bool SpellingDisabled(Control* control) {
  for (Control* c = control; c != nullptr; c = c->Parent()) {
    if (QueryControl<IDisabledSpellChecking>(c) != nullptr) return true;
  }
  return false;
}

}  // namespace

// Defined here because the header only forward declares the check mode, and unique_ptr needs the
// complete type to delete it.
SpellCheckerCustomManager::~SpellCheckerCustomManager() = default;

void SpellCheckerCustomManager::SetEdit(Control* control) {
  // Setting the same control again keeps the running mode and its state. Edit() is also null when
  // the adapter no longer reports a control, so a null request still goes on to disconnect while a
  // check mode is left.
  if (control == Edit() && (control != nullptr || !check_mode_)) return;
  DisconnectEdit();
  ConnectEdit(control);
}

void SpellCheckerCustomManager::CheckStart(Control* control) {
  if (!Active()) return;
  // An unsupported control is passed on as null, so moving to one ends the current connection
  // instead of leaving the previous box attached.
  SetEdit(SpellCheckerAdapters::IsSupported(control) ? control : nullptr);
}

void SpellCheckerCustomManager::CheckFinish() { SetEdit(nullptr); }

void SpellCheckerCustomManager::EnsureEdit() {
  // Tests the adapter, not Edit(), so this never replaces an existing connection. The
  // focused_control callback may be unset, and then nothing is connected.
  if (adapter_) return;
  const auto& focused = spell_checker_.Ui().focused_control;
  if (focused) CheckStart(focused());
}

SpellCheckerAdapterPtr SpellCheckerCustomManager::CreateAdapter(Control* control) {
  return SpellCheckerAdapters::CreateAdapter(control);
}

std::unique_ptr<SpellCheckerCustomCheckMode> SpellCheckerCustomManager::CreateCheckMode() {
  auto mode = std::make_unique<SpellCheckerCustomCheckMode>(spell_checker_, adapter_);
  mode->Initialize();
  return mode;
}

// Expects that DisconnectEdit has already run, as SetEdit ensures. Either all of container,
// adapter and mode are set on return, or none of them.
void SpellCheckerCustomManager::ConnectEdit(Control* control) {
  container_ = nullptr;
  if (control == nullptr || SpellingDisabled(control)) return;
  container_ = ContainerOf(control);
  SpellCheckerAdapterPtr adapter = CreateAdapter(control);
  // The order matters: DoCheckStart is asked only once an adapter exists, so a start is not
  // announced for a control that cannot be checked. A refusal clears the container again and
  // leaves no mode, hence no finish is reported later.
  if (!adapter || !DoCheckStart(container_)) {
    container_ = nullptr;
    return;
  }
  // The adapter has to be stored before CreateCheckMode, which hands the stored adapter to the new
  // mode.
  adapter_ = std::move(adapter);
  check_mode_ = CreateCheckMode();
}

void SpellCheckerCustomManager::DisconnectEdit() {
  // A mode exists only after DoCheckStart agreed, so it serves as the sign that a matching finish
  // is due. The container is still set during both calls, since EditDisconnected repaints it, and
  // the mode goes before the adapter it was built on.
  if (check_mode_) {
    DoCheckFinish(container_);
    EditDisconnected();
    check_mode_.reset();
  }
  container_ = nullptr;
  adapter_.reset();
}

bool SpellCheckerCustomAutoCorrectManager::Active() const {
  return SpellChecker().AutoCorrectOptions().Active();
}

void SpellCheckerCustomAutoCorrectManager::KeyPress(char16_t key) {
  EnsureEdit();
  // The key is remembered even when no control could be connected.
  last_key_ = key;
}

bool SpellCheckerCustomAutoCorrectManager::DoAutoCorrect(SpellCheckerAutoCorrectCustomRule& rule,
                                                         SpellCheckerAutoCorrectWordRange& range) {
  return SpellChecker().DoAutoCorrect(rule, range);
}

void SpellCheckerCustomAutoCorrectManager::DoCheckFinish(Control* container) {
  SpellChecker().DoAutoCorrectFinish(container);
}

bool SpellCheckerCustomAutoCorrectManager::DoCheckStart(Control* container) {
  return SpellChecker().DoAutoCorrectStart(container);
}

bool SpellCheckerCustomCheckAsYouTypeManager::Active() const {
  return SpellChecker().CheckAsYouTypeOptions().Active();
}

SpellCheckerCheckAsYouTypeOptions& SpellCheckerCustomCheckAsYouTypeManager::Options() const {
  return SpellChecker().CheckAsYouTypeOptions();
}

bool SpellCheckerCustomCheckAsYouTypeManager::IsSpellCheckerReady() const {
  return SpellChecker().ActiveDictionaryCount() > 0;
}

void SpellCheckerCustomCheckAsYouTypeManager::BeginManualCheck() {
  // Only the change from 0 to 1 is announced here and from 1 to 0 in EndManualCheck. Two nested
  // checks give the counts 1, 2, 1, 0 and thus two notifications. Each begin needs exactly one
  // end.
  if (++manual_check_count_ == 1) ManualCheckChanged();
}

void SpellCheckerCustomCheckAsYouTypeManager::EndManualCheck() {
  if (--manual_check_count_ == 0) ManualCheckChanged();
}

void SpellCheckerCustomCheckAsYouTypeManager::ManualCheckChanged() {
  // At the start of a manual check the count is 1 and there is nothing to restart; only the end of
  // the last one goes on.
  if (manual_check_count_.load() != 0) return;
  // Restarted from the interface thread's queue, not inside the dialog's call stack.
  CustomSpellChecker& checker = SpellChecker();
  checker.UiDispatcher().Post([this, &checker, alive = std::weak_ptr<int>(alive_)] {
    // The queued call can run after the manager is gone, so the weak pointer is tested before the
    // first use of a member. The count is read again because another manual check may have begun
    // while the call waited.
    if (alive.expired() || manual_check_count_.load() != 0) return;
    const auto& focused = checker.Ui().focused_control;
    CheckStart(focused ? focused() : nullptr);
  });
}

void SpellCheckerCustomCheckAsYouTypeManager::CheckFinish() {
  // Ignoring the finish keeps the box connected while the focus is elsewhere during a manual
  // check.
  if (manual_check_count_.load() > 0) return;
  SpellCheckerCustomManager::CheckFinish();
}

void SpellCheckerCustomCheckAsYouTypeManager::CheckStart(Control* control) {
  if (manual_check_count_.load() > 0) return;
  SpellCheckerCustomManager::CheckStart(control);
}

void SpellCheckerCustomCheckAsYouTypeManager::ShowSpellingDialog(
    const SpellCheckerAdapterPtr& adapter) {
  SpellChecker().CheckAdapter(adapter);
}

void SpellCheckerCustomCheckAsYouTypeManager::DoCheckFinish(Control* container) {
  SpellChecker().DoCheckAsYouTypeFinish(container);
}

bool SpellCheckerCustomCheckAsYouTypeManager::DoCheckStart(Control* container) {
  return SpellChecker().DoCheckAsYouTypeStart(container);
}

void SpellCheckerCustomCheckAsYouTypeManager::EditDisconnected() {
  if (Container() != nullptr) Container()->Invalidate();
}

SpellCheckerCheckAsYouTypeManager::SpellCheckerCheckAsYouTypeManager(
    CustomSpellChecker& spell_checker)
    : SpellCheckerCustomCheckAsYouTypeManager(spell_checker),
      painter_(std::make_unique<SpellCheckerPainter>(kSpellCheckerRed)) {}

SpellCheckerCheckAsYouTypeManager::~SpellCheckerCheckAsYouTypeManager() {
  SetMisspelledItem(nullptr);
  // Must happen in this destructor: DisconnectEdit makes virtual calls, which in the base
  // destructor would no longer reach the overrides of this class.
  DisconnectEdit();
}

ISpellCheckerCheckAsYouTypeAdapter* SpellCheckerCheckAsYouTypeManager::CheckAsYouTypeAdapter()
    const {
  return dynamic_cast<ISpellCheckerCheckAsYouTypeAdapter*>(Adapter().get());
}

SpellCheckerCheckAsYouTypeMode* SpellCheckerCheckAsYouTypeManager::AsYouTypeMode() const {
  return dynamic_cast<SpellCheckerCheckAsYouTypeMode*>(CheckMode());
}

void SpellCheckerCheckAsYouTypeManager::SetMisspelledItem(const SpellCheckerMisspelledWord* value) {
  if (value == misspelled_item_.get()) return;
  // A clone is kept because the value may point into the mode's word list, which
  // FindMisspelledItem reads only under the mode's lock.
  misspelled_item_ = value != nullptr ? value->Clone() : nullptr;
}

SpellCheckerAdapterPtr SpellCheckerCheckAsYouTypeManager::CreateAdapter(Control* control) {
  SpellCheckerAdapterPtr adapter = SpellCheckerCustomCheckAsYouTypeManager::CreateAdapter(control);
  // An adapter without the check-as-you-type interface counts as none, which makes ConnectEdit
  // give up before DoCheckStart. The cast of a null adapter also yields null.
  if (dynamic_cast<ISpellCheckerCheckAsYouTypeAdapter*>(adapter.get()) == nullptr) return nullptr;
  return adapter;
}

std::unique_ptr<SpellCheckerCustomCheckMode> SpellCheckerCheckAsYouTypeManager::CreateCheckMode() {
  auto mode = std::make_unique<SpellCheckerCheckAsYouTypeMode>(*this, Adapter());
  mode->Initialize();
  // Unlike the base version, this mode is started at once, after Initialize. Adapter() is already
  // the new control's adapter here.
  mode->Start();
  return mode;
}

void SpellCheckerCheckAsYouTypeManager::ActiveChanged() {
  if (!Active()) {
    CheckFinish();
    return;
  }
  const auto& focused = SpellChecker().Ui().focused_control;
  CheckStart(focused ? focused() : nullptr);
}

void SpellCheckerCheckAsYouTypeManager::OptionsChanged() {
  painter_->SetLineColor(Options().UnderlineColor());
  painter_->SetLineStyle(Options().UnderlineStyle());
  if (Control* edit = Edit()) edit->Invalidate();
}

void SpellCheckerCheckAsYouTypeManager::EditDisconnected() {
  SetMisspelledItem(nullptr);
  SpellCheckerCustomCheckAsYouTypeManager::EditDisconnected();
}

// Runs at both ends of a manual check. The restart in the base is queued and only follows the last
// end, while the refresh of a connected mode happens immediately both times.
void SpellCheckerCheckAsYouTypeManager::ManualCheckChanged() {
  SpellCheckerCustomCheckAsYouTypeManager::ManualCheckChanged();
  if (SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode()) mode->Refresh(ChangeType::Medium);
}

void SpellCheckerCheckAsYouTypeManager::Refresh(ChangeType change_type) {
  if (SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode()) mode->Refresh(change_type);
}

void SpellCheckerCheckAsYouTypeManager::DrawMisspellingsOn(Control* control,
                                                           ISpellCheckerUnderlineCanvas& canvas) {
  EnsureEdit();
  SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode();
  // Edit() is null when nothing is connected, so a null control is ruled out separately from the
  // comparison. Painting other controls draws nothing.
  if (mode != nullptr && control != nullptr && control == Edit() && control->HandleAllocated()) {
    mode->Draw(canvas);
  }
}

void SpellCheckerCheckAsYouTypeManager::LayoutChanged(Control* control) {
  EnsureEdit();
  // EnsureEdit may just have connected the focused control, which need not be the sender, so the
  // event is forwarded only when it comes from the connected box. SelectionChanged and TextChanged
  // follow the same rule.
  if (SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode(); mode && control == Edit()) {
    mode->LayoutChanged();
  }
}

void SpellCheckerCheckAsYouTypeManager::SelectionChanged(Control* control) {
  EnsureEdit();
  if (SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode(); mode && control == Edit()) {
    mode->SelectionChanged();
  }
}

void SpellCheckerCheckAsYouTypeManager::TextChanged(Control* control) {
  EnsureEdit();
  if (SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode(); mode && control == Edit()) {
    mode->TextChanged();
  }
}

bool SpellCheckerCheckAsYouTypeManager::FindMisspelledItem(ScreenPoint client_point) {
  SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode();
  Control* edit = Edit();
  if (!Active() || mode == nullptr || Options().PopupMenuItems().Empty() || edit == nullptr ||
      !edit->HandleAllocated() || !edit->Focused()) {
    return false;
  }
  const SpellCheckerMisspelledWord* found = nullptr;
  // The lock is held until the method returns, because `found` points into the mode's word list
  // and must stay valid until SetMisspelledItem has cloned it.
  auto lock = mode->Lock();
  if (client_point.x == kSpellCheckerKeyboardPoint.x &&
      client_point.y == kSpellCheckerKeyboardPoint.y) {
    SpellCheckerPositionPtr start;
    SpellCheckerPositionPtr finish;
    Adapter()->GetSelection(start, finish);
    // Only the start of the selection counts for the keyboard; without a start position no word is
    // found.
    if (start) found = mode->MisspelledWords().ItemAtIndex(*start);
  } else {
    found = mode->MisspelledWords().ItemAtPos(client_point);
  }
  SetMisspelledItem(found);
  return found != nullptr;
}

std::vector<SpellCheckerMenuEntry> SpellCheckerCheckAsYouTypeManager::CreateInternalPopupMenu() {
  if (misspelled_item_ == nullptr) return {};
  SpellCheckerPopupMenuRequest request;
  request.code = misspelled_item_->SpellingCode();
  if (request.code == SpellCheckerSpellingCode::Misspelled) {
    request.suggestions = SpellChecker().GetSuggestions(misspelled_item_->Word());
  }
  request.items = Options().PopupMenuItems();
  request.suggestion_count = Options().SuggestionCount();
  request.has_enabled_user_dictionary = SpellChecker().HasEnabledUserDictionary();
  request.auto_correct_active = SpellChecker().AutoCorrectOptions().Active();
  return BuildPopupMenuItems(request);
}

bool SpellCheckerCheckAsYouTypeManager::QueryPopup(PopupMenu* popup, ScreenPoint point) {
  Control* edit = Edit();
  if (edit == nullptr) return false;
  const bool from_keyboard =
      point.x == kSpellCheckerKeyboardPoint.x && point.y == kSpellCheckerKeyboardPoint.y;
  // The keyboard point is a marker and not a position, so it must reach FindMisspelledItem
  // unconverted or the comparison there would fail.
  if (!FindMisspelledItem(from_keyboard ? point : edit->ScreenToClient(point))) return false;
  ScreenPoint at{};
  // A word can have several underline bands; the menu opens at the lower left corner of the last
  // one. Without bands a mouse request uses the clicked point, and a keyboard request keeps the
  // zero point.
  if (const int32_t bands = misspelled_item_->UnderlineRectCount(); bands > 0) {
    const SpellCheckerRect band = misspelled_item_->GetUnderlineRect(bands - 1);
    at = edit->ClientToScreen({band.left, band.bottom});
  } else if (!from_keyboard) {
    at = point;
  }
  const auto& show = SpellChecker().Ui().show_popup_menu;
  if (PopupMenu* own = Options().GetPopupMenu()) {
    // With a menu set in the options, no entries are passed and the returned tag is dropped, so
    // MenuItemClick is not involved. A true result of DoCheckAsYouTypePopup suppresses showing it.
    if (!SpellChecker().DoCheckAsYouTypePopup(own) && show) (void)show(own, {}, at);
    return true;
  }
  std::vector<SpellCheckerMenuEntry> entries = CreateInternalPopupMenu();
  PopupMenu* target = Options().ModifyControlPopupMenu() ? popup : nullptr;
  if (SpellChecker().DoCheckAsYouTypePopup(target) || !show) return true;
  // An empty result means that no entry is to be carried out.
  if (std::optional<int32_t> tag = show(target, entries, at)) MenuItemClick(*tag);
  return true;
}

void SpellCheckerCheckAsYouTypeManager::MenuItemClick(int32_t tag) {
  SpellCheckerCheckAsYouTypeMode* mode = AsYouTypeMode();
  if (misspelled_item_ == nullptr || mode == nullptr) return;
  namespace tags = spell_menu_tag;
  switch (tag) {
    case tags::kAdd:
      mode->Add();
      return;
    case tags::kAutoCorrectOptions:
      SpellChecker().ShowAutoCorrectOptionsDialog();
      return;
    case tags::kDelete:
      mode->Delete();
      return;
    case tags::kIgnoreAll:
      mode->IgnoreAll();
      return;
    case tags::kSpelling:
      ShowSpellingDialog(Adapter());
      return;
    case tags::kIgnore:
      mode->Ignore();
      return;
    case tags::kNothing:
    case tags::kAutoCorrectMenu:
      return;
    default:
      break;
  }
  const int32_t index = SuggestionIndexOfTag(tag);
  // Tags that are neither a command nor a suggestion end here with index -1.
  if (index < 0) return;
  const std::u16string word = misspelled_item_->Word();
  const std::vector<std::u16string> suggestions = SpellChecker().GetSuggestions(word);
  // The suggestions are looked up afresh, not kept from the menu, so the index is checked against
  // the new list.
  if (index >= static_cast<int32_t>(suggestions.size())) return;
  const std::u16string& suggestion = suggestions[static_cast<size_t>(index)];
  // Both tag ranges replace the word, but the negative one also remembers the pair. Tag 9 is
  // suggestion 2 and only replaces; tag -4 is suggestion 2 as well and adds it to the replacements
  // first. Declining the question about an existing replacement skips only the adding, and the
  // word is still changed.
  if (tag <= tags::kFirstAutoCorrectSuggestion) {
    SpellCheckerAutoCorrectReplacementList& replacements =
        SpellChecker().AutoCorrectOptions().Replacements();
    bool add = true;
    if (replacements.FindReplacement(word) != nullptr) {
      add = SpellChecker().Confirm(
          Format(SpellCheckerStr(
                     SpellCheckerStringId::SpellCheckerAutoCorrectReplacementExistMessageFormat),
                 word));
    }
    if (add) replacements.Add(word, suggestion);
  }
  mode->Change(suggestion);
}

}  // namespace qw

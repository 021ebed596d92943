/*
 * Ribbon actions here turn clicks and item values into editing commands, and command state back
 * into what the items show. UpdateControl binds the editing control; every later step reaches it
 * through Control(), so nothing runs until one is bound. An update makes a command, fills a state
 * from the action, lets the command correct it and applies the result. A value action stores its
 * new value first and then executes, because the command reads the value from the state filled by
 * InitializeCommandUIState. Printing actions skip commands and call the control directly.
 */
#include "app/actions/rich_edit_control_action.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "app/actions/action_catalog.h"
#include "base/messages.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "commands/core/command_captions.h"
#include "commands/core/view_commands.h"

namespace qw {

namespace {

constexpr std::string_view kLargeImageIndex = "LargeImageIndex";

// The printing actions' texts, translatable as the program's resource strings.
enum class PrintingText : uint8_t { PrintCaption, PrintHint, PreviewCaption, PreviewHint };
// Rows must stay in the order of PrintingText, because Str uses the enum's numeric value as the
// row index.
constexpr std::array<StringTableRow, 4> kPrintingTexts = {{
    {u"sqwRichEditControlShowPrintFormCaption", u"&Print"},
    {u"sqwRichEditControlShowPrintFormHint",
     u"Select a printer, number of copies, and other printing options before printing."},
    {u"sqwRichEditControlShowPrintPreviewFormCaption", u"Print Pre&view"},
    {u"sqwRichEditControlShowPrintPreviewFormHint", u"Preview pages before printing."},
}};

std::u16string Str(PrintingText text) {
  // Built once, on the first call, and shared by later calls.
  static const StringTable kTable(kPrintingTexts);
  return kTable.Str(static_cast<size_t>(text));
}

// The number a text of an item holds; nullopt for anything else.
std::optional<double> ParseNumber(std::u16string_view text) {
  // The whole text has to be a number: "12.5" gives 12.5, while "12pt" stops at the "p" and gives
  // nullopt, as do empty text, a leading space and a leading plus sign. The decimal separator is a
  // point whatever the locale, so "12,5" is refused. from_chars also accepts "inf" and "nan", so a
  // caller that converts the result to an integer has to test isfinite first.
  std::string ascii;
  for (char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  double value = 0;
  const char* end = ascii.data() + ascii.size();
  auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A variant as a number; Null and text that holds none give nullopt.
std::optional<double> VariantAsNumber(const ActionValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* s = std::get_if<std::u16string>(&value)) return ParseNumber(*s);
  return std::nullopt;
}

// The text of a command class from the commands' caption table, by the row's name
// ("sqwRichEditCommand" + the class name without "Command" + "MenuCaption" or "Description"):
// what an action shows before it is bound. Empty when the table has no such row.
std::u16string CommandClassText(std::string_view command_class, std::string_view kind) {
  // The index from row name to id is built on the first call and kept, so later lookups don't walk
  // the caption table again.
  static const std::unordered_map<std::u16string, CommandStringId> kRows = [] {
    std::unordered_map<std::u16string, CommandStringId> map;
    for (size_t i = 0; i < kCommandStringIdCount; ++i) {
      const auto id = static_cast<CommandStringId>(i);
      map.emplace(std::u16string(StrName(id)), id);
    }
    return map;
  }();
  // For example, "ToggleFontBoldCommand" with kind "MenuCaption" looks up
  // "sqwRichEditCommandToggleFontBoldMenuCaption". A class name without the "Command" ending is
  // used whole.
  std::string_view base = command_class;
  if (base.ends_with("Command")) base.remove_suffix(7);
  const std::u16string name = u"sqwRichEditCommand" + Utf8ToUtf16(base) + Utf8ToUtf16(kind);
  const auto it = kRows.find(name);
  return it != kRows.end() ? Str(it->second) : std::u16string();
}

}  // namespace

// The row is kept by reference, not copied, so it must outlive the action.
RichEditControlAction::RichEditControlAction(const ActionClass& action_class)
    : action_class_(action_class) {}

std::string_view RichEditControlAction::GetCommandClass() const {
  return action_class_.command_class;
}

IActionControl* RichEditControlAction::BoundRichEditControl() const {
  return Control() != nullptr ? Control()->AsRichEditControl() : nullptr;
}

// The focus condition counts only while ExecuteShortCut has need_control_focus_ set; at other
// times an unfocused control is accepted, since a click on the ribbon may have moved the focus.
bool RichEditControlAction::HandlesTarget(ActionTarget* target) {
  if (target == nullptr) return false;
  const bool accepted =
      BasicAction::HandlesTarget(target) || target->AsRichEditControl() != nullptr;
  return accepted && (!need_control_focus_ || target->Focused());
}

// A target that is no editing control leaves the earlier binding as it was. The picture name is
// asked for until a control gives a non-empty one; after that it stays, even when another control
// is bound.
void RichEditControlAction::UpdateControl(ActionTarget* target) {
  if (target == nullptr || target->AsRichEditControl() == nullptr) return;
  if (default_image_name_.empty()) {
    default_image_name_ = target->AsRichEditControl()->CommandImageName(GetCommandClass());
  }
  SetControl(target);
}

std::unique_ptr<Command> RichEditControlAction::CreateCommand(ActionTarget* control) {
  IActionControl* rich_edit = control != nullptr ? control->AsRichEditControl() : nullptr;
  if (rich_edit == nullptr) return nullptr;
  return rich_edit->CreateCommand(GetCommandClass());
}

// Safe to call unbound: CreateCommand turns a null control into a null command, which callers must
// test for. The source type is set here so that captions, updates and clicks all work with a
// command marked the same way.
std::unique_ptr<Command> RichEditControlAction::MakeCommand() {
  std::unique_ptr<Command> command = CreateCommand(Control());
  if (command != nullptr) command->SetCommandSourceType(CommandSourceType::Menu);
  return command;
}

void RichEditControlAction::ExecuteTarget(ActionTarget* target) {
  UpdateControl(target);
  if (Control() == nullptr) return;
  std::unique_ptr<Command> command = MakeCommand();
  // Virtual call: a plain action simply executes the command, while a value action passes its
  // value along in a state.
  if (command != nullptr) ExecuteCommand(*command);
}

void RichEditControlAction::ExecuteCommand(Command& command) { command.Execute(); }

std::u16string RichEditControlAction::GetDefaultCaption() {
  // Without a control, or with a class the control doesn't know, the text comes from the caption
  // table; a live command is preferred because it can supply the object-specific wording.
  std::unique_ptr<Command> command = Control() != nullptr ? MakeCommand() : nullptr;
  if (command == nullptr) return CommandClassText(GetCommandClass(), "MenuCaption");
  return command->NeedUseObjectLocalization() ? command->GetObjectMenuCaption()
                                              : command->GetMenuCaption();
}

std::u16string RichEditControlAction::GetDefaultHint() {
  std::unique_ptr<Command> command = Control() != nullptr ? MakeCommand() : nullptr;
  if (command == nullptr) return CommandClassText(GetCommandClass(), "Description");
  return command->NeedUseObjectLocalization() ? command->GetObjectDescription()
                                              : command->GetDescription();
}

// Visibility is left alone, so a reset greys the item without hiding or showing it.
void RichEditControlAction::DoResetState() {
  BeginUpdate();
  SetEnabled(false);
  SetChecked(false);
  EndUpdate();
}

void RichEditControlAction::DoUpdateState() {
  // Declared outside the block so that the state survives the command: the command is already
  // freed when ApplyCommandUIState runs.
  std::unique_ptr<ICommandUIState> state;
  {
    std::unique_ptr<Command> command = MakeCommand();
    if (command == nullptr) {
      // A class the control does not know is shown as a command that can do nothing.
      DoResetState();
      return;
    }
    // The order matters. The state first takes the action's present values, then the command
    // overwrites what it decides; anything the command doesn't touch keeps the value the action
    // had.
    state = command->CreateDefaultCommandUIState();
    InitializeCommandUIState(*state);
    command->UpdateUIState(*state);
  }
  ApplyCommandUIState(*state);
}

void RichEditControlAction::InitializeCommandUIState(ICommandUIState& state) {
  state.SetEnabled(Enabled());
  state.SetChecked(Checked());
  state.SetVisible(Visible());
}

void RichEditControlAction::ApplyCommandUIState(ICommandUIState& state) {
  BeginUpdate();
  const IActionControl* control = BoundRichEditControl();
  // A command may report itself enabled while its control is disabled, so both must agree.
  SetEnabled(state.Enabled() && control != nullptr && control->Enabled());
  SetChecked(state.Checked());
  SetVisible(state.Visible());
  EndUpdate();
}

// True tells the caller that the name was recognised; the value itself is ignored.
bool RichEditControlAction::ReadStoredProperty(std::string_view name, int32_t /*value*/) {
  return name == kLargeImageIndex;
}

bool RichEditControlAction::ExecuteShortCut() {
  need_control_focus_ = true;
  // The guard holds a reference to the member, so the flag is cleared on every way out, including
  // an exception from Execute. A flag left set would make later clicks demand focus too.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{need_control_focus_};
  return Execute();
}

// The new value is stored before anything runs because the command picks it up from value_. On a
// disabled action the value is still kept, but no command runs.
template <class T>
void RichEditControlValueAction<T>::SetValue(const T& value) {
  if (IsValueEqual(value_, value)) return;
  value_ = value;
  if (!Enabled()) return;
  if (Execute()) return;
  // No target took it: the bound control, if any, runs the command itself.
  std::unique_ptr<Command> command = MakeCommand();
  if (command != nullptr) ExecuteCommand(*command);
}

// The value travels in the state, so the command is run through ForceExecute with that state;
// plain Execute takes none and the value would be lost.
template <class T>
void RichEditControlValueAction<T>::ExecuteCommand(Command& command) {
  std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  InitializeCommandUIState(*state);
  command.ForceExecute(*state);
}

template <class T>
void RichEditControlValueAction<T>::InitializeCommandUIState(ICommandUIState& state) {
  RichEditControlAction::InitializeCommandUIState(state);
  // A command whose state carries no value of type T gives null here and receives only the
  // enabled, checked and visible flags.
  if (auto* value_state = AsValueBasedState<T>(state)) value_state->SetValue(value_);
}

template <class T>
void RichEditControlValueAction<T>::ApplyCommandUIState(ICommandUIState& state) {
  // While the action's own command runs, its value is the one being applied.
  if (IsLocked()) return;
  RichEditControlAction::ApplyCommandUIState(state);
  auto* value_state = AsValueBasedState<T>(state);
  if (value_state == nullptr || IsValueEqual(value_, value_state->Value())) return;
  // Assigned directly, not through SetValue, which would run the command again in answer to its
  // own state. It must precede GetValueAsVariant, which reads value_.
  value_ = value_state->Value();
  const ActionValue shown = GetValueAsVariant();
  for (IActionValueClient* client : ValueClients()) client->SetActionValue(shown);
}

// The template's members are defined in this source file, so a value action of another type needs
// its own instantiation line here.
template class RichEditControlValueAction<float>;
template class RichEditControlValueAction<std::u16string>;
template class RichEditControlValueAction<int32_t>;
template class RichEditControlValueAction<AlphaColor>;

// The -1 that SetValueFromVariant stores for a missing number therefore reads back as Null.
ActionValue RichEditControlSingleValueAction::GetValueAsVariant() const {
  if (Value() > 0) return static_cast<double>(Value());
  return std::monostate{};
}

void RichEditControlSingleValueAction::SetValueFromVariant(const ActionValue& value) {
  const std::optional<double> number = VariantAsNumber(value);
  SetValue(number.has_value() ? static_cast<float>(*number) : -1.0F);
}

// The tolerance is a ten-thousandth of the smaller magnitude, but at least 0.0001. Thus 100 and
// 100.005 are equal (tolerance 0.01), while 10 and 10.5 differ (tolerance 0.001). The lower bound
// keeps values near zero comparable.
bool RichEditControlSingleValueAction::IsValueEqual(const float& a, const float& b) const {
  const float tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 0.0001F, 0.0001F);
  return std::fabs(a - b) <= tolerance;
}

ActionValue RichEditControlStringValueAction::GetValueAsVariant() const { return Value(); }

// Numbers are turned into text by std::to_string, so a double gets six decimals (1.5 becomes
// "1.500000"); Null becomes empty text.
void RichEditControlStringValueAction::SetValueFromVariant(const ActionValue& value) {
  if (const auto* text = std::get_if<std::u16string>(&value)) {
    SetValue(*text);
  } else if (const auto* d = std::get_if<double>(&value)) {
    SetValue(Utf8ToUtf16(std::to_string(*d)));
  } else if (const auto* i = std::get_if<int32_t>(&value)) {
    SetValue(Utf8ToUtf16(std::to_string(*i)));
  } else {
    SetValue(std::u16string());
  }
}

bool RichEditControlStringValueAction::IsValueEqual(const std::u16string& a,
                                                    const std::u16string& b) const {
  return a == b;
}

// Zero is a real value here, unlike in the float action, and is passed on as a number.
ActionValue RichEditControlIntegerValueAction::GetValueAsVariant() const {
  if (Value() < 0) return std::monostate{};
  return Value();
}

void RichEditControlIntegerValueAction::SetValueFromVariant(const ActionValue& value) {
  const std::optional<double> number = VariantAsNumber(value);
  // Checked before the cast, since converting a double outside the int32_t range is undefined
  // behaviour.
  if (!number.has_value() || !std::isfinite(*number) || std::fabs(*number) > 2147483647.0) {
    SetValue(-1);
    return;
  }
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  SetValue(static_cast<int32_t>(std::nearbyint(*number)));
}

bool RichEditControlIntegerValueAction::IsValueEqual(const int32_t& a, const int32_t& b) const {
  return a == b;
}

// Red and blue swap places: 0xFF112233 becomes 0x00332211. Only white with zero alpha counts as
// the automatic choice; opaque white, 0xFFFFFFFF, becomes 0x00FFFFFF.
uint32_t AlphaColorToRibbonColor(AlphaColor color) {
  if (color == 0x00000000 || color == 0x00FFFFFF || color == kModelDefaultAlphaColor) {
    return kRibbonDefaultColor;
  }
  const uint32_t red = (color >> 16) & 0xFF;
  const uint32_t green = (color >> 8) & 0xFF;
  const uint32_t blue = color & 0xFF;
  return red | (green << 8) | (blue << 16);
}

// The two special values are tested first, because masking would turn them into ordinary colours.
// 0x00332211 gives 0xFF112233, so a half-transparent 0x80112233 sent to an item and back returns
// opaque.
AlphaColor RibbonColorToAlphaColor(uint32_t color) {
  if (color == kRibbonDefaultColor || color == kRibbonNoColor) return 0;
  // Our pickers offer plain RGB colours only; anything above it is dropped.
  const uint32_t red = color & 0xFF;
  const uint32_t green = (color >> 8) & 0xFF;
  const uint32_t blue = (color >> 16) & 0xFF;
  return 0xFF000000U | (red << 16) | (green << 8) | blue;
}

ActionValue RichEditControlAlphaColorValueAction::GetValueAsVariant() const {
  // The cast can't go negative: the largest possible result is kRibbonDefaultColor, 0x20000000.
  return static_cast<int32_t>(AlphaColorToRibbonColor(Value()));
}

void RichEditControlAlphaColorValueAction::SetValueFromVariant(const ActionValue& value) {
  const std::optional<double> number = VariantAsNumber(value);
  // The step through int64_t keeps negative numbers defined: -1 wraps to 0xFFFFFFFF, whereas a
  // direct cast of a negative double to an unsigned type is undefined. A value that is no usable
  // number becomes the automatic choice, which is then stored as colour 0.
  const uint32_t ribbon_color =
      number.has_value() && std::isfinite(*number) && std::fabs(*number) <= 4294967295.0
          ? static_cast<uint32_t>(static_cast<int64_t>(*number))
          : kRibbonDefaultColor;
  SetValue(RibbonColorToAlphaColor(ribbon_color));
}

bool RichEditControlAlphaColorValueAction::IsValueEqual(const AlphaColor& a,
                                                        const AlphaColor& b) const {
  return a == b;
}

double RichEditControlChangeFloatingObjectOutlineWidth::ValueAsPoints() const {
  const IActionControl* control = BoundRichEditControl();
  return control != nullptr ? control->ModelUnitsToPoints(Value()) : 0.0;
}

void RichEditControlChangeFloatingObjectOutlineWidth::SetValueAsPoints(double points) {
  const IActionControl* control = BoundRichEditControl();
  if (control == nullptr) return;
  // Fractions of a unit are cut off, not rounded: 14.9 units become 14. An unusable result leaves
  // the current width in place, whereas SetValueFromVariant would set -1.
  const double units = std::trunc(control->PointsToModelUnits(points));
  if (!std::isfinite(units) || std::fabs(units) > 2147483647.0) return;
  SetValue(static_cast<int32_t>(units));
}

CustomRichEditControlPrintingAction::CustomRichEditControlPrintingAction(
    std::function<std::u16string()> default_caption, std::function<std::u16string()> default_hint,
    std::u16string image_name)
    : default_caption_(std::move(default_caption)),
      default_hint_(std::move(default_hint)),
      image_name_(std::move(image_name)) {}

IActionControl* CustomRichEditControlPrintingAction::BoundRichEditControl() const {
  return Control() != nullptr ? Control()->AsRichEditControl() : nullptr;
}

// No focus condition here, unlike RichEditControlAction.
bool CustomRichEditControlPrintingAction::HandlesTarget(ActionTarget* target) {
  return target != nullptr && (BasicAction::HandlesTarget(target) || target->AsRichEditControl());
}

void CustomRichEditControlPrintingAction::UpdateControl(ActionTarget* target) {
  if (target != nullptr && target->AsRichEditControl() != nullptr) SetControl(target);
}

// When the target is no editing control, the control bound earlier is used; with none bound,
// nothing happens.
void CustomRichEditControlPrintingAction::ExecuteTarget(ActionTarget* target) {
  UpdateControl(target);
  if (IActionControl* control = BoundRichEditControl()) Run(*control);
}

void CustomRichEditControlPrintingAction::DoResetState() { SetEnabled(false); }

void CustomRichEditControlPrintingAction::DoUpdateState() {
  const IActionControl* control = BoundRichEditControl();
  if (control == nullptr) {
    DoResetState();
    return;
  }
  const DocumentCapability printing = control->PrintingCapability();
  BeginUpdate();
  // Hidden is neither Default nor Enabled, so it disables the item as well as hiding it; any other
  // capability leaves the item visible but disabled.
  SetEnabled(control->CanPrint() && control->Enabled() &&
             (printing == DocumentCapability::Default || printing == DocumentCapability::Enabled));
  SetVisible(printing != DocumentCapability::Hidden);
  EndUpdate();
}

bool CustomRichEditControlPrintingAction::ReadStoredProperty(std::string_view name,
                                                             int32_t /*value*/) {
  return name == kLargeImageIndex;
}

// The lambdas delay the text lookup until a caption or hint is asked for; constructing the action
// fetches no text.
RichEditControlShowPrintForm::RichEditControlShowPrintForm()
    : CustomRichEditControlPrintingAction([] { return Str(PrintingText::PrintCaption); },
                                          [] { return Str(PrintingText::PrintHint); },
                                          u"Print\\PrintDialog.png") {}

RichEditControlShowPrintPreviewForm::RichEditControlShowPrintPreviewForm()
    : CustomRichEditControlPrintingAction([] { return Str(PrintingText::PreviewCaption); },
                                          [] { return Str(PrintingText::PreviewHint); },
                                          u"Print\\Preview.png") {}

}  // namespace qw

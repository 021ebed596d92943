// What the commands ask the user through the editing control's dialogs. A command never opens a
// window itself: it builds the current values, sends the control a request (a value type the
// command declares beside itself) and, where it applies a result, passes a callback. The control
// raises the request's form-showing event first (the application may answer with its own dialog or
// values), else it shows its own dialog; the callback runs only on acceptance, with the accepted
// values.
//
// A control without dialogs answers IRichEditControl::DialogRequests() with null; the commands
// then hide their dialog items (SupportsDialogs). Every record here is headless: the Qt dialogs
// live with the control's window.
//
// A callback is a closure: what the command wants back besides the result (its own state, the
// position it works on) it captures. It runs before the request returns, or never: a command
// may capture itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/core/mail_merge.h"
#include "model/formatting/border_info.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_infos.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/ui_values/ui_property_records.h"

namespace qw {

class CharacterStyle;
class IRichEditControl;
class ParagraphStyle;
class SelectedCellsCollection;
class Table;
class TableStyle;
class TocField;

// How a dialog closed, or what a handler that answered a request says.
enum class DialogResult : uint8_t { None, Ok, Cancel };

enum class SearchFormActivePage : uint8_t { Find, Replace };

// Where the hyperlink dialog's text to display came from: the selection left as it was, or text
// the user typed, which replaces it.
enum class TextToDisplaySource : uint8_t { ExistingText, NewText };

// ---- The parameters records: the request's values, which a handler of the form-showing event
// reads and may change, and which the dialog starts from. A dialog's record, its event arguments
// and its callback go beside its request in the command's header (the columns dialog's in
// commands/formatting/page_setup_commands.h, the table dialogs' in commands/tables); the ones
// below are still to move there.

class FormControllerParameters {
 public:
  explicit FormControllerParameters(IRichEditControl& control) : control_(&control) {}
  virtual ~FormControllerParameters() = default;
  IRichEditControl& Control() const { return *control_; }

 private:
  IRichEditControl* control_;
};

// The paragraph or the character style being modified; the other is null. The dialog applies
// its changes to the style itself.
class EditStyleFormControllerParameters : public FormControllerParameters {
 public:
  EditStyleFormControllerParameters(IRichEditControl& control, ParagraphStyle* paragraph_style,
                                    CharacterStyle* character_style, int32_t paragraph_index)
      : FormControllerParameters(control),
        paragraph_style_(paragraph_style),
        character_style_(character_style),
        paragraph_index_(paragraph_index) {}
  ParagraphStyle* GetParagraphSourceStyle() const { return paragraph_style_; }
  CharacterStyle* GetCharacterSourceStyle() const { return character_style_; }
  // The paragraph the style is shown for (its preview and its list).
  int32_t ParagraphIndex() const { return paragraph_index_; }

 private:
  ParagraphStyle* paragraph_style_;
  CharacterStyle* character_style_;
  int32_t paragraph_index_;
};

// The borders of a region of a table style, in this order.
enum class TableStyleBorderSide : uint8_t {
  Top,
  Bottom,
  Left,
  Right,
  InsideHorizontal,
  InsideVertical
};
inline constexpr size_t kTableStyleBorderSideCount = 6;

// What the user changed in the character formatting of a region of a table style; an empty value
// is left as the style has it.
struct TableStyleCharacterEdits {
  std::optional<std::u16string> font_name;
  std::optional<int32_t> double_font_size;
  std::optional<bool> font_bold;
  std::optional<bool> font_italic;
  std::optional<UnderlineType> underline;
  std::optional<AlphaColor> fore_color;  // 0: automatic
  bool operator==(const TableStyleCharacterEdits&) const = default;
};

// What the user changed in one region of a table style (the whole table, the header row, a band,
// ...): its character formatting, its borders and its cells' shading; an empty value is left as
// the style has it. The whole table's borders are the table's own, a region's are its cells'.
struct TableStyleRegionEdits {
  RichEditConditionalTableStyleFormattingType region =
      RichEditConditionalTableStyleFormattingType::WholeTable;
  TableStyleCharacterEdits character;
  std::array<std::optional<BorderInfo>, kTableStyleBorderSideCount> borders;
  std::optional<AlphaColor> shading;
};

// What the user changed in a table style; an empty value is left as the style has it. The parent
// is a style of the document (null for none).
struct TableStyleEdits {
  std::optional<std::u16string> name;
  std::optional<TableStyle*> parent;
  std::optional<VerticalAlignment> cell_vertical_alignment;
  // Only the regions the user changed, each once; the whole table's font is that of its region.
  std::vector<TableStyleRegionEdits> regions;
};

// The style the dialog shows, owned by the request and not in the document; on acceptance it is
// stored in the document's table styles (copied into the style of its name, else added) and the
// edits are written into the stored style, in the same update and undo step.
class TableStyleFormControllerParameters : public FormControllerParameters {
 public:
  TableStyleFormControllerParameters(IRichEditControl& control, TableStyle& source_style)
      : FormControllerParameters(control), source_style_(&source_style) {}
  TableStyle& SourceStyle() const { return *source_style_; }
  TableStyleEdits& Edits() { return edits_; }
  const TableStyleEdits& Edits() const { return edits_; }

 private:
  TableStyle* source_style_;
  TableStyleEdits edits_;
};

class RangeEditingPermissionsFormControllerParameters : public FormControllerParameters {
 public:
  using FormControllerParameters::FormControllerParameters;
};

// A password the user types. The value is wiped (overwritten, then cleared) when the record
// dies: the request wipes every copy it made once the callback has run or the dialog was
// cancelled.
class PasswordFormControllerParameters : public FormControllerParameters {
 public:
  PasswordFormControllerParameters(IRichEditControl& control, std::u16string password)
      : FormControllerParameters(control), password_(std::move(password)) {}
  ~PasswordFormControllerParameters() override { WipePassword(password_); }
  PasswordFormControllerParameters(const PasswordFormControllerParameters&) = delete;
  PasswordFormControllerParameters& operator=(const PasswordFormControllerParameters&) = delete;

  std::u16string& Password() { return password_; }
  const std::u16string& Password() const { return password_; }

  // Overwrites the characters before clearing, so the text does not linger in freed memory.
  static void WipePassword(std::u16string& password) {
    volatile char16_t* data = password.data();
    for (size_t i = 0; i < password.size(); ++i) data[i] = u'\0';
    password.clear();
  }

 private:
  std::u16string password_;
};

class DocumentEncryptQueryPasswordFormControllerParameters
    : public PasswordFormControllerParameters {
 public:
  using PasswordFormControllerParameters::PasswordFormControllerParameters;
};

class DocumentProtectionSetPasswordFormControllerParameters
    : public PasswordFormControllerParameters {
 public:
  using PasswordFormControllerParameters::PasswordFormControllerParameters;
};

class DocumentProtectionGetPasswordFormControllerParameters
    : public PasswordFormControllerParameters {
 public:
  using PasswordFormControllerParameters::PasswordFormControllerParameters;
};

class BookmarkFormControllerParameters : public FormControllerParameters {
 public:
  using FormControllerParameters::FormControllerParameters;
};

class SearchFormControllerParameters : public FormControllerParameters {
 public:
  SearchFormControllerParameters(IRichEditControl& control, SearchFormActivePage page)
      : FormControllerParameters(control), active_page_(page) {}
  SearchFormActivePage ActivePage() const { return active_page_; }
  void SetActivePage(SearchFormActivePage value) { active_page_ = value; }

 private:
  SearchFormActivePage active_page_;
};

class HyperlinkFormControllerParameters : public FormControllerParameters {
 public:
  HyperlinkFormControllerParameters(IRichEditControl& control, const HyperlinkInfo& info,
                                    const RunInfo& run_info)
      : FormControllerParameters(control), hyperlink_info_(info), run_info_(run_info) {}
  HyperlinkInfo& GetHyperlinkInfo() { return hyperlink_info_; }
  const HyperlinkInfo& GetHyperlinkInfo() const { return hyperlink_info_; }
  const RunInfo& GetRunInfo() const { return run_info_; }
  TextToDisplaySource TextSource() const { return text_source_; }
  void SetTextSource(TextToDisplaySource value) { text_source_ = value; }
  const std::u16string& TextToDisplay() const { return text_to_display_; }
  void SetTextToDisplay(std::u16string value) { text_to_display_ = std::move(value); }
  // The dialog's caption (inserting or editing a link); empty keeps the dialog's own.
  const std::u16string& Title() const { return title_; }
  void SetTitle(std::u16string value) { title_ = std::move(value); }

 private:
  HyperlinkInfo hyperlink_info_;
  RunInfo run_info_;
  TextToDisplaySource text_source_ = TextToDisplaySource::ExistingText;
  std::u16string text_to_display_;
  std::u16string title_;
};

using SymbolFormCallback = std::function<void(const SymbolProperties&)>;

// The symbol dialog inserts through the callback it is given here.
class RichEditInsertSymbolControllerParameters : public FormControllerParameters {
 public:
  RichEditInsertSymbolControllerParameters(IRichEditControl& control,
                                           const SymbolProperties& properties,
                                           SymbolFormCallback callback)
      : FormControllerParameters(control),
        symbol_properties_(properties),
        callback_(std::move(callback)) {}
  SymbolProperties& GetSymbolProperties() { return symbol_properties_; }
  const SymbolProperties& GetSymbolProperties() const { return symbol_properties_; }
  const SymbolFormCallback& Callback() const { return callback_; }

 private:
  SymbolProperties symbol_properties_;
  SymbolFormCallback callback_;
};

class NumberingListFormControllerParameters : public FormControllerParameters {
 public:
  NumberingListFormControllerParameters(IRichEditControl& control, ParagraphList paragraphs)
      : FormControllerParameters(control), paragraphs_(std::move(paragraphs)) {}
  const ParagraphList& Paragraphs() const { return paragraphs_; }

 private:
  ParagraphList paragraphs_;
};

class ParagraphFormControllerParameters : public FormControllerParameters {
 public:
  ParagraphFormControllerParameters(IRichEditControl& control,
                                    const MergedParagraphProperties& properties)
      : FormControllerParameters(control), properties_(properties) {}
  MergedParagraphProperties& ParagraphProperties() { return properties_; }
  const MergedParagraphProperties& ParagraphProperties() const { return properties_; }

 private:
  MergedParagraphProperties properties_;
};

class FontFormControllerParameters : public FormControllerParameters {
 public:
  FontFormControllerParameters(IRichEditControl& control,
                               const MergedCharacterProperties& properties)
      : FormControllerParameters(control), properties_(properties) {}
  MergedCharacterProperties& SourceCharacterProperties() { return properties_; }
  const MergedCharacterProperties& SourceCharacterProperties() const { return properties_; }

 private:
  MergedCharacterProperties properties_;
};

class TabsFormControllerParameters : public FormControllerParameters {
 public:
  TabsFormControllerParameters(IRichEditControl& control, const TabFormattingInfo& tab_info,
                               int32_t default_tab_width)
      : FormControllerParameters(control),
        tab_info_(tab_info),
        default_tab_width_(default_tab_width) {}
  TabFormattingInfo& TabInfo() { return tab_info_; }
  const TabFormattingInfo& TabInfo() const { return tab_info_; }
  int32_t DefaultTabWidth() const { return default_tab_width_; }
  void SetDefaultTabWidth(int32_t value) { default_tab_width_ = value; }

 private:
  TabFormattingInfo tab_info_;
  int32_t default_tab_width_;
};

// The layout values of a floating object or an inline picture as the layout dialog edits them;
// lengths in model units.
struct FloatingObjectLayoutValues {
  DrawingObjectTextWrapType text_wrap_type = DrawingObjectTextWrapType::Inline;
  DrawingObjectTextWrapSide text_wrap_side = DrawingObjectTextWrapSide::Both;
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool lock_aspect_ratio = true;
  friend bool operator==(const FloatingObjectLayoutValues&,
                         const FloatingObjectLayoutValues&) = default;
};

class FloatingInlineObjectLayoutOptionsFormControllerParameters : public FormControllerParameters {
 public:
  FloatingInlineObjectLayoutOptionsFormControllerParameters(
      IRichEditControl& control, const FloatingInlineObjectParameters& object,
      const FloatingObjectLayoutValues& values)
      : FormControllerParameters(control), object_(object), values_(values) {}
  const FloatingInlineObjectParameters& ObjectParameters() const { return object_; }
  FloatingObjectLayoutValues& Values() { return values_; }
  const FloatingObjectLayoutValues& Values() const { return values_; }

 private:
  FloatingInlineObjectParameters object_;
  FloatingObjectLayoutValues values_;
};

class LineNumberingFormControllerParameters : public FormControllerParameters {
 public:
  LineNumberingFormControllerParameters(IRichEditControl& control, const LineNumberingInfo& info)
      : FormControllerParameters(control), line_numbering_info_(info) {}
  LineNumberingInfo& GetLineNumberingInfo() { return line_numbering_info_; }
  const LineNumberingInfo& GetLineNumberingInfo() const { return line_numbering_info_; }

 private:
  LineNumberingInfo line_numbering_info_;
};

class PageSetupFormControllerParameters : public FormControllerParameters {
 public:
  PageSetupFormControllerParameters(IRichEditControl& control, const PageSetupInfo& info,
                                    PageSetupFormInitialTabPage initial_tab_page)
      : FormControllerParameters(control),
        page_setup_info_(info),
        initial_tab_page_(initial_tab_page) {}
  PageSetupInfo& GetPageSetupInfo() { return page_setup_info_; }
  const PageSetupInfo& GetPageSetupInfo() const { return page_setup_info_; }
  PageSetupFormInitialTabPage InitialTabPage() const { return initial_tab_page_; }

 private:
  PageSetupInfo page_setup_info_;
  PageSetupFormInitialTabPage initial_tab_page_;
};

// The merge fields the user may insert: the columns of the document's mail-merge data source, as
// the request found them (none without a source). A handler may change the list.
class InsertMergeFieldFormControllerParameters : public FormControllerParameters {
 public:
  InsertMergeFieldFormControllerParameters(IRichEditControl& control,
                                           std::vector<MergeFieldName> field_names)
      : FormControllerParameters(control), field_names_(std::move(field_names)) {}
  std::vector<MergeFieldName>& FieldNames() { return field_names_; }
  const std::vector<MergeFieldName>& FieldNames() const { return field_names_; }

 private:
  std::vector<MergeFieldName> field_names_;
};

class MergeOptionsFormControllerParameters : public FormControllerParameters {
 public:
  MergeOptionsFormControllerParameters(IRichEditControl& control, const MergeRecordsParameters& p)
      : FormControllerParameters(control), parameters_(p) {}
  MergeRecordsParameters& Parameters() { return parameters_; }
  const MergeRecordsParameters& Parameters() const { return parameters_; }

 private:
  MergeRecordsParameters parameters_;
};

class TOCFormControllerParameters : public FormControllerParameters {
 public:
  TOCFormControllerParameters(IRichEditControl& control, TocField& field)
      : FormControllerParameters(control), field_(&field) {}
  TocField& Field() const { return *field_; }

 private:
  TocField* field_;
};

// ---- The form-showing events' arguments: Handled is false on entry; a handler that sets it
// answers the request itself, and with DialogResult Ok the callback gets the values the handler
// left in ControllerParameters.
template <typename Parameters>
class FormShowingEventArgs {
 public:
  using ParametersType = Parameters;
  explicit FormShowingEventArgs(Parameters& parameters) : parameters_(&parameters) {}
  Parameters& ControllerParameters() const { return *parameters_; }
  bool Handled() const { return handled_; }
  void SetHandled(bool value) { handled_ = value; }
  qw::DialogResult DialogResult() const { return dialog_result_; }
  void SetDialogResult(qw::DialogResult value) { dialog_result_ = value; }
  // The control the dialog would be shown on.
  IRichEditControl& Parent() const { return parameters_->Control(); }

 private:
  Parameters* parameters_;
  bool handled_ = false;
  qw::DialogResult dialog_result_ = qw::DialogResult::None;
};

using EditStyleFormShowingEventArgs = FormShowingEventArgs<EditStyleFormControllerParameters>;
using TableStyleFormShowingEventArgs = FormShowingEventArgs<TableStyleFormControllerParameters>;
using RangeEditingPermissionsFormShowingEventArgs =
    FormShowingEventArgs<RangeEditingPermissionsFormControllerParameters>;
using DocumentEncryptQueryNewPasswordFormShowingEventArgs =
    FormShowingEventArgs<DocumentEncryptQueryPasswordFormControllerParameters>;
using DocumentProtectionQuerySetPasswordFormShowingEventArgs =
    FormShowingEventArgs<DocumentProtectionSetPasswordFormControllerParameters>;
using DocumentProtectionQueryGetPasswordFormShowingEventArgs =
    FormShowingEventArgs<DocumentProtectionGetPasswordFormControllerParameters>;
using BookmarkFormShowingEventArgs = FormShowingEventArgs<BookmarkFormControllerParameters>;
using SearchFormShowingEventArgs = FormShowingEventArgs<SearchFormControllerParameters>;
using HyperlinkFormShowingEventArgs = FormShowingEventArgs<HyperlinkFormControllerParameters>;
using SymbolFormShowingEventArgs = FormShowingEventArgs<RichEditInsertSymbolControllerParameters>;
using NumberingListFormShowingEventArgs =
    FormShowingEventArgs<NumberingListFormControllerParameters>;
using ParagraphFormShowingEventArgs = FormShowingEventArgs<ParagraphFormControllerParameters>;
using FontFormShowingEventArgs = FormShowingEventArgs<FontFormControllerParameters>;
using TabsFormShowingEventArgs = FormShowingEventArgs<TabsFormControllerParameters>;
using FloatingInlineObjectLayoutOptionsFormShowingEventArgs =
    FormShowingEventArgs<FloatingInlineObjectLayoutOptionsFormControllerParameters>;
using LineNumberingFormShowingEventArgs =
    FormShowingEventArgs<LineNumberingFormControllerParameters>;
using PageSetupFormShowingEventArgs = FormShowingEventArgs<PageSetupFormControllerParameters>;
using InsertMergeFieldFormShowingEventArgs =
    FormShowingEventArgs<InsertMergeFieldFormControllerParameters>;
using MergeDatabaseRecordsFormShowingEventArgs =
    FormShowingEventArgs<MergeOptionsFormControllerParameters>;

// ---- The callbacks: each runs once, on acceptance, with the accepted values.
// The password is wiped right after the callback returns: keep no reference to it.
using PasswordFormCallback = std::function<void(const std::u16string&)>;
using HyperlinkFormCallback =
    std::function<void(const HyperlinkInfo&, TextToDisplaySource, const RunInfo&,
                       const std::u16string& text_to_display)>;
using NumberingListFormCallback = std::function<void(const ParagraphList&)>;
using ParagraphFormCallback = std::function<void(const MergedParagraphProperties&)>;
using FontFormCallback = std::function<void(const MergedCharacterProperties&)>;
using TabsFormCallback = std::function<void(const TabFormattingInfo&, int32_t default_tab_width)>;
using FloatingInlineObjectLayoutOptionsFormCallback =
    std::function<void(const FloatingInlineObjectLayoutOptionsFormControllerParameters&)>;
using LineNumberingFormCallback = std::function<void(const LineNumberingInfo&)>;
using PageSetupFormCallback = std::function<void(const PageSetupInfo&)>;
using MergeDatabaseRecordsFormCallback = std::function<void(const MergeRecordsParameters&)>;

// The control's answers to the commands' dialog requests. Each request is a value type its
// command declares and sends (`dialogs.Send(ColumnsSetupRequest{info, callback})`); the control
// registers one handler per type (`requests.Handle<ColumnsSetupRequest>(...)`). A request of a
// type nobody handles is dropped: Send says so. The handler runs before Send returns and may move
// what it needs out of the request.
class DialogRequestHandlers {
 public:
  template <typename Request>
  using Handler = std::function<void(Request&)>;

  DialogRequestHandlers() = default;
  virtual ~DialogRequestHandlers() = default;
  DialogRequestHandlers(const DialogRequestHandlers&) = delete;
  DialogRequestHandlers& operator=(const DialogRequestHandlers&) = delete;

  // Whether the requests show anything; the commands hide their dialog items otherwise.
  bool SupportsDialogs() const { return supports_dialogs_; }
  void SetSupportsDialogs(bool value) { supports_dialogs_ = value; }

  // Registers the handler of the type, replacing the one it had.
  template <typename Request>
  void Handle(Handler<Request> handler) {
    handlers_[std::type_index(typeid(Request))] = [handler = std::move(handler)](void* request) {
      handler(*static_cast<Request*>(request));
    };
  }
  template <typename Request>
  bool Handles() const {
    return handlers_.contains(std::type_index(typeid(Request)));
  }
  // Hands the request to its type's handler; false when the type has none.
  template <typename Request>
  bool Send(Request request) const {
    const auto found = handlers_.find(std::type_index(typeid(Request)));
    if (found == handlers_.end()) return false;
    found->second(&request);
    return true;
  }

 private:
  std::unordered_map<std::type_index, std::function<void(void*)>> handlers_;
  bool supports_dialogs_ = true;
};

}  // namespace qw

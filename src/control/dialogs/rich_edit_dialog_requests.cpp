#include "control/dialogs/rich_edit_dialog_requests.h"

#include <algorithm>
#include <utility>

#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_model.h"
#include "model/document/mail_merge_data_controller.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/tables/table_styles.h"
#include "view/core/rich_edit_control.h"

namespace qw {

RichEditDialogRequests::RichEditDialogRequests(IRichEditControl& control, IDialogForms& forms)
    : control_(control), forms_(forms) {}

// The kept forms die with the control at the latest; their close handlers must not reach back.
RichEditDialogRequests::~RichEditDialogRequests() = default;

template <typename Parameters, typename Show>
bool RichEditDialogRequests::Run(ShowingEvent<FormShowingEventArgs<Parameters>>& event,
                                 Parameters& parameters, Show show) {
  FormShowingEventArgs<Parameters> args(parameters);
  event.Invoke(&control_, args);
  if (args.Handled()) return args.DialogResult() == DialogResult::Ok;
  return show(parameters) == DialogResult::Ok;
}

void RichEditDialogRequests::ShowColumnsSetupForm(const ColumnsInfoUI& columns_info,
                                                  ColumnsSetupFormCallback callback) {
  ColumnsSetupFormControllerParameters parameters(control_, columns_info);
  if (Run(columns_, parameters, [this](auto& p) { return forms_.ShowColumnsSetupForm(p); }) &&
      callback)
    callback(parameters.ColumnsInfo());
}

void RichEditDialogRequests::ShowEditParagraphStyleForm(ParagraphStyle& style,
                                                        int32_t paragraph_index) {
  EditStyleFormControllerParameters parameters(control_, &style, nullptr, paragraph_index);
  Run(edit_style_, parameters, [this](auto& p) { return forms_.ShowEditStyleForm(p); });
}

void RichEditDialogRequests::ShowEditCharacterStyleForm(CharacterStyle& style,
                                                        int32_t paragraph_index) {
  EditStyleFormControllerParameters parameters(control_, nullptr, &style, paragraph_index);
  Run(edit_style_, parameters, [this](auto& p) { return forms_.ShowEditStyleForm(p); });
}

void RichEditDialogRequests::ShowTableStyleForm(std::unique_ptr<TableStyle> source_style) {
  if (!source_style) return;
  TableStyleFormControllerParameters parameters(control_, *source_style);
  if (Run(table_style_, parameters, [this](auto& p) { return forms_.ShowTableStyleForm(p); }))
    StoreTableStyle(std::move(source_style), parameters.Edits());
}

const BorderBase& BorderOnSide(const BordersBase& borders, TableStyleBorderSide side) {
  switch (side) {
    case TableStyleBorderSide::Top:
      return borders.TopBorder();
    case TableStyleBorderSide::Bottom:
      return borders.BottomBorder();
    case TableStyleBorderSide::Left:
      return borders.LeftBorder();
    case TableStyleBorderSide::Right:
      return borders.RightBorder();
    case TableStyleBorderSide::InsideHorizontal:
      return borders.InsideHorizontalBorder();
    default:
      return borders.InsideVerticalBorder();
  }
}

BorderBase& BorderOnSide(BordersBase& borders, TableStyleBorderSide side) {
  return const_cast<BorderBase&>(BorderOnSide(std::as_const(borders), side));
}

namespace {

void ApplyCharacterEdits(CharacterProperties& character, const TableStyleCharacterEdits& edits) {
  if (edits.font_name && !edits.font_name->empty()) character.SetFontName(*edits.font_name);
  if (edits.double_font_size) character.SetDoubleFontSize(*edits.double_font_size);
  if (edits.font_bold) character.SetFontBold(*edits.font_bold);
  if (edits.font_italic) character.SetFontItalic(*edits.font_italic);
  if (edits.underline) character.SetFontUnderlineType(*edits.underline);
  if (edits.fore_color) character.SetForeColor(*edits.fore_color);
}

// The whole table's character formatting and borders are the style's own, a region's are those
// of its conditional formatting, which is made here when the style has none for it yet. Only the
// kinds of formatting edited are touched, so that no empty record is made.
void ApplyRegionEdits(TableStyle& style, const TableStyleRegionEdits& edits) {
  const bool whole = edits.region == ConditionalTableStyleType::WholeTable;
  TableConditionalStyle* region =
      whole ? nullptr : &style.ConditionalStyleProperties().GetStyleSafe(edits.region);
  if (edits.character != TableStyleCharacterEdits{})
    ApplyCharacterEdits(whole ? style.CharacterProperties() : region->CharacterProperties(),
                        edits.character);
  const bool cell_edits =
      edits.shading || std::any_of(edits.borders.begin(), edits.borders.end(),
                                   [](const auto& border) { return border.has_value(); });
  if (!cell_edits) return;
  TableCellProperties& cells = whole ? style.TableCellProperties() : region->TableCellProperties();
  BordersBase& borders = whole ? static_cast<BordersBase&>(style.TableProperties().Borders())
                               : static_cast<BordersBase&>(cells.Borders());
  for (size_t i = 0; i < edits.borders.size(); ++i) {
    if (!edits.borders[i]) continue;
    const BorderInfo& border = *edits.borders[i];
    BorderBase& target = BorderOnSide(borders, static_cast<TableStyleBorderSide>(i));
    target.SetStyle(border.style);
    target.SetWidth(std::max(0, border.width));
    target.SetColor(border.color);
  }
  if (edits.shading) cells.SetBackgroundColor(*edits.shading);
}

// The edits go into a style of the document through its undoable setters. A parent that would
// close a cycle, or one the collection does not hold, is not taken.
void ApplyTableStyleEdits(TableStyleCollection& styles, TableStyle& style,
                          const TableStyleEdits& edits) {
  if (edits.parent) {
    TableStyle* parent = *edits.parent;
    const bool held = parent == nullptr || (styles.IndexOf(parent) >= 0 && !parent->Deleted());
    if (held && parent != &style && style.IsParentValid(parent)) style.SetParent(parent);
  }
  if (edits.cell_vertical_alignment)
    style.TableCellProperties().SetVerticalAlignment(*edits.cell_vertical_alignment);
  for (const TableStyleRegionEdits& region : edits.regions) ApplyRegionEdits(style, region);
}

}  // namespace

// The request's style never enters the history: it is copied or added first, and the edits are
// then written into the document's style, all as one update and one undo step.
void RichEditDialogRequests::StoreTableStyle(std::unique_ptr<TableStyle> style,
                                             const TableStyleEdits& edits) {
  IInnerControl* inner = control_.InnerControl();
  if (inner == nullptr) return;
  DocumentModel& model = inner->GetDocumentModel();
  if (edits.name && !edits.name->empty()) style->SetStyleNameCore(*edits.name);
  DocumentModelUpdateScope update(model);
  HistoryTransaction transaction(&model.History());
  TableStyleCollection& styles = TableStylesOf(model);
  const int32_t index = styles.GetStyleIndexByName(style->StyleName());
  TableStyle* stored = nullptr;
  if (index >= 0) {
    stored = styles.GetItem(index);
    stored->CopyProperties(*style);
  } else {
    stored = style.get();
    styles.AddNewStyle(std::move(style));
  }
  ApplyTableStyleEdits(styles, *stored, edits);
}

void RichEditDialogRequests::ShowInsertTableForm(const CreateTableParameters& table_parameters,
                                                 InsertTableFormCallback callback) {
  InsertTableFormControllerParameters parameters(control_, table_parameters);
  if (Run(insert_table_, parameters, [this](auto& p) { return forms_.ShowInsertTableForm(p); }) &&
      callback)
    callback(parameters.Parameters());
}

void RichEditDialogRequests::ShowInsertTableCellsForm(const TableCellsParameters& cells,
                                                      TableCellsFormCallback callback) {
  InsertTableCellsFormControllerParameters parameters(control_, cells);
  if (Run(insert_cells_, parameters,
          [this](auto& p) { return forms_.ShowInsertTableCellsForm(p); }) &&
      callback)
    callback(parameters.CellsParameters());
}

void RichEditDialogRequests::ShowDeleteTableCellsForm(const TableCellsParameters& cells,
                                                      TableCellsFormCallback callback) {
  DeleteTableCellsFormControllerParameters parameters(control_, cells);
  if (Run(delete_cells_, parameters,
          [this](auto& p) { return forms_.ShowDeleteTableCellsForm(p); }) &&
      callback)
    callback(parameters.CellsParameters());
}

void RichEditDialogRequests::ShowSplitTableCellsForm(const SplitTableCellsParameters& split,
                                                     SplitTableCellsFormCallback callback) {
  SplitTableCellsFormControllerParameters parameters(control_, split);
  if (Run(split_cells_, parameters,
          [this](auto& p) { return forms_.ShowSplitTableCellsForm(p); }) &&
      callback)
    callback(parameters.Parameters());
}

void RichEditDialogRequests::ShowRangeEditingPermissionsForm() {
  RangeEditingPermissionsFormControllerParameters parameters(control_);
  Run(range_permissions_, parameters,
      [this](auto& p) { return forms_.ShowRangeEditingPermissionsForm(p); });
}

template <typename Parameters>
void RichEditDialogRequests::RunPasswordForm(ShowingEvent<FormShowingEventArgs<Parameters>>& event,
                                             const std::u16string& password, PasswordFormKind kind,
                                             const PasswordFormCallback& callback) {
  // The record wipes its copy when it goes, on every path.
  Parameters parameters(control_, password);
  if (Run(event, parameters, [this, kind](auto& p) { return forms_.ShowPasswordForm(p, kind); }) &&
      callback)
    callback(parameters.Password());
}

void RichEditDialogRequests::ShowDocumentEncryptQueryNewPasswordForm(
    const std::u16string& password, PasswordFormCallback callback) {
  RunPasswordForm(encrypt_new_password_, password, PasswordFormKind::EncryptNewPassword, callback);
}

void RichEditDialogRequests::ShowDocumentProtectionQueryNewPasswordForm(
    const std::u16string& password, PasswordFormCallback callback) {
  RunPasswordForm(protection_set_password_, password, PasswordFormKind::ProtectionNewPassword,
                  callback);
}

void RichEditDialogRequests::ShowDocumentProtectionQueryPasswordForm(
    const std::u16string& password, PasswordFormCallback callback) {
  RunPasswordForm(protection_get_password_, password, PasswordFormKind::ProtectionQuery, callback);
}

void RichEditDialogRequests::ShowBookmarkForm() {
  BookmarkFormControllerParameters parameters(control_);
  Run(bookmark_, parameters, [this](auto& p) { return forms_.ShowBookmarkForm(p); });
}

void RichEditDialogRequests::ShowSearchFormPage(SearchFormActivePage page) {
  {
    SearchFormControllerParameters parameters(control_, page);
    SearchFormShowingEventArgs args(parameters);
    search_.Invoke(&control_, args);
    if (args.Handled()) return;
    if (!search_form_) {
      search_form_ =
          forms_.CreateSearchForm(parameters, [this](IModelessForm& form, CloseAction& action) {
            OnModelessFormClose(search_form_, form, action);
          });
    }
    page = parameters.ActivePage();
  }
  if (!search_form_) return;
  search_form_->SetActivePage(page);
  search_form_->ShowModeless();
}

// The columns of the document's data source; none while it has no source or the source is closed.
std::vector<MergeFieldName> RichEditDialogRequests::DataSourceFieldNames() const {
  IInnerControl* inner = control_.InnerControl();
  if (inner == nullptr) return {};
  const auto& controller = inner->GetDocumentModel().MailMerge().MailMergeDataController();
  if (!controller || !controller->IsReady()) return {};
  return controller->GetColumnNames();
}

void RichEditDialogRequests::ShowInsertMergeFieldForm() {
  if (insert_merge_field_form_) {
    insert_merge_field_form_->ShowModeless();
    return;
  }
  InsertMergeFieldFormControllerParameters parameters(control_, DataSourceFieldNames());
  InsertMergeFieldFormShowingEventArgs args(parameters);
  insert_merge_field_.Invoke(&control_, args);
  if (args.Handled()) return;
  insert_merge_field_form_ = forms_.CreateInsertMergeFieldForm(
      parameters, [this](IModelessForm& form, CloseAction& action) {
        OnModelessFormClose(insert_merge_field_form_, form, action);
      });
  if (insert_merge_field_form_) insert_merge_field_form_->ShowModeless();
}

void RichEditDialogRequests::OnModelessFormClose(std::unique_ptr<IModelessForm>& kept,
                                                 IModelessForm& form, CloseAction& action) {
  if (kept.get() != &form) return;
  if (action != CloseAction::Hide && action != CloseAction::Free) return;
  action = CloseAction::Free;
  kept.reset();
}

void RichEditDialogRequests::ShowHyperlinkForm(const HyperlinkInfo& hyperlink_info,
                                               const RunInfo& run_info, const std::u16string& title,
                                               HyperlinkFormCallback callback) {
  HyperlinkFormControllerParameters parameters(control_, hyperlink_info, run_info);
  if (Run(hyperlink_, parameters,
          [this, &title](auto& p) { return forms_.ShowHyperlinkForm(p, title); }) &&
      callback) {
    const HyperlinkInfo result = parameters.GetHyperlinkInfo();
    callback(result, parameters.TextSource(), parameters.GetRunInfo(), parameters.TextToDisplay());
  }
}

void RichEditDialogRequests::ShowSymbolForm(const SymbolProperties& symbol_properties,
                                            SymbolFormCallback callback) {
  RichEditInsertSymbolControllerParameters parameters(control_, symbol_properties,
                                                      std::move(callback));
  if (Run(symbol_, parameters, [this](auto& p) { return forms_.ShowSymbolForm(p); }) &&
      parameters.Callback())
    parameters.Callback()(parameters.GetSymbolProperties());
}

void RichEditDialogRequests::ShowNumberingListForm(const ParagraphList& paragraphs,
                                                   NumberingListFormCallback callback) {
  NumberingListFormControllerParameters parameters(control_, paragraphs);
  if (Run(numbering_list_, parameters,
          [this](auto& p) { return forms_.ShowNumberingListForm(p); }) &&
      callback)
    callback(parameters.Paragraphs());
}

void RichEditDialogRequests::ShowParagraphForm(const MergedParagraphProperties& properties,
                                               ParagraphFormCallback callback) {
  ParagraphFormControllerParameters parameters(control_, properties);
  if (Run(paragraph_, parameters, [this](auto& p) { return forms_.ShowParagraphForm(p); }) &&
      callback)
    callback(parameters.ParagraphProperties());
}

void RichEditDialogRequests::ShowFontForm(const MergedCharacterProperties& properties,
                                          FontFormCallback callback) {
  FontFormControllerParameters parameters(control_, properties);
  if (Run(font_, parameters, [this](auto& p) { return forms_.ShowFontForm(p); }) && callback)
    callback(parameters.SourceCharacterProperties());
}

void RichEditDialogRequests::ShowTabsForm(const TabFormattingInfo& tab_info,
                                          int32_t default_tab_width, TabsFormCallback callback) {
  TabsFormControllerParameters parameters(control_, tab_info, default_tab_width);
  if (Run(tabs_, parameters, [this](auto& p) { return forms_.ShowTabsForm(p); }) && callback)
    callback(parameters.TabInfo(), parameters.DefaultTabWidth());
}

void RichEditDialogRequests::ShowTablePropertiesForm(const SelectedCellsCollection& cells) {
  TablePropertiesFormControllerParameters parameters(control_, cells);
  Run(table_properties_, parameters, [this](auto& p) { return forms_.ShowTablePropertiesForm(p); });
}

void RichEditDialogRequests::ShowFloatingInlineObjectLayoutOptionsForm(
    const FloatingInlineObjectParameters& object, const FloatingObjectLayoutValues& values,
    FloatingInlineObjectLayoutOptionsFormCallback callback) {
  FloatingInlineObjectLayoutOptionsFormControllerParameters parameters(control_, object, values);
  if (Run(layout_options_, parameters,
          [this](auto& p) { return forms_.ShowFloatingInlineObjectLayoutOptionsForm(p); }) &&
      callback)
    callback(parameters);
}

void RichEditDialogRequests::ShowTableOptionsForm(Table& table) {
  TableOptionsFormControllerParameters parameters(control_, table);
  Run(table_options_, parameters, [this](auto& p) { return forms_.ShowTableOptionsForm(p); });
}

void RichEditDialogRequests::ShowLineNumberingForm(const LineNumberingInfo& info,
                                                   LineNumberingFormCallback callback) {
  LineNumberingFormControllerParameters parameters(control_, info);
  if (Run(line_numbering_, parameters,
          [this](auto& p) { return forms_.ShowLineNumberingForm(p); }) &&
      callback)
    callback(parameters.GetLineNumberingInfo());
}

void RichEditDialogRequests::ShowPageSetupForm(const PageSetupInfo& info,
                                               PageSetupFormCallback callback,
                                               PageSetupFormInitialTabPage initial_tab_page) {
  PageSetupFormControllerParameters parameters(control_, info, initial_tab_page);
  if (Run(page_setup_, parameters, [this](auto& p) { return forms_.ShowPageSetupForm(p); }) &&
      callback)
    callback(parameters.GetPageSetupInfo());
}

void RichEditDialogRequests::ShowMergeDatabaseRecordsForm(
    const MergeRecordsParameters& merge_parameters, MergeDatabaseRecordsFormCallback callback) {
  MergeOptionsFormControllerParameters parameters(control_, merge_parameters);
  if (Run(merge_records_, parameters, [this](auto& p) { return forms_.ShowMergeOptionsForm(p); }) &&
      callback)
    callback(parameters.Parameters());
}

void RichEditDialogRequests::ShowTOCForm(TocField& field) {
  TOCFormControllerParameters parameters(control_, field);
  forms_.ShowTOCForm(parameters);
}

}  // namespace qw

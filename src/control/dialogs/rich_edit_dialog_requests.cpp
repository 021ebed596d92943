/*
 * Answers dialog requests from the editor's commands by building a parameters record from the
 * request, offering it to form-showing handlers, running the form if they leave it unhandled, and
 * passing accepted values to the request's callback. Run carries that path for the modal dialogs,
 * and the table-of-contents request goes straight to its form. Accepted table style edits take
 * another way out: they are written straight into the document model as one undo step. The search
 * and insert-merge-field forms are modeless, so they are held in members between requests and
 * released through a shared close handler.
 */
#include "control/dialogs/rich_edit_dialog_requests.h"

#include <algorithm>
#include <utility>

#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/show_form_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "control/window/merge_records_command.h"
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
    : control_(control), forms_(forms) {
  // The handlers registered here capture this, so they are usable only while this object lives.
  RegisterHandlers();
}

// The kept forms die with the control at the latest; their close handlers must not reach back.
RichEditDialogRequests::~RichEditDialogRequests() = default;

// The handlers and the form work on the same record, so a value that a handler changes without
// setting Handled is what the form then receives. The event is looked up by the argument type, so
// a subscriber is reached only if it subscribed under exactly FormShowingEventArgs of this
// Parameters type.
template <typename Parameters>
bool RichEditDialogRequests::Run(Parameters& parameters) {
  FormShowingEventArgs<Parameters> args(parameters);
  Showing<FormShowingEventArgs<Parameters>>().Invoke(&control_, args);
  // A handled event skips the form altogether. Handled with any result but Ok returns false, which
  // the callers treat like a cancelled dialog.
  if (args.Handled()) return args.DialogResult() == DialogResult::Ok;
  return forms_.Show(parameters) == DialogResult::Ok;
}

void RichEditDialogRequests::RegisterHandlers() {
  Handle<ColumnsSetupRequest>([this](ColumnsSetupRequest& request) {
    ColumnsSetupFormControllerParameters parameters(control_, request.columns_info);
    // Run stands first in the condition, so the dialog is shown even when the request has no
    // callback; the callback is tested only once the values are accepted. The other handlers with
    // a callback keep this order.
    if (Run(parameters) && request.callback) request.callback(parameters.ColumnsInfo());
  });
  // The record takes a paragraph style and a character style pointer, and exactly one of them is
  // set: here the paragraph style, in the next handler the character style. Swapping the arguments
  // would edit the wrong kind. The result of Run is not used, as nothing is reported back.
  Handle<EditParagraphStyleRequest>([this](EditParagraphStyleRequest& request) {
    EditStyleFormControllerParameters parameters(control_, &request.style, nullptr,
                                                 request.paragraph_index);
    Run(parameters);
  });
  Handle<EditCharacterStyleRequest>([this](EditCharacterStyleRequest& request) {
    EditStyleFormControllerParameters parameters(control_, nullptr, &request.style,
                                                 request.paragraph_index);
    Run(parameters);
  });
  Handle<TableStyleRequest>([this](TableStyleRequest& request) {
    // The record is built from a reference to the style, so a request without one is dropped
    // before any event or form.
    if (!request.source_style) return;
    TableStyleFormControllerParameters parameters(control_, *request.source_style);
    // On Ok the style's ownership leaves the request, whose pointer is null from then on. The move
    // passes on the pointer and leaves the style at its address, so the record can still be read
    // while the call's arguments are evaluated.
    if (Run(parameters)) StoreTableStyle(std::move(request.source_style), parameters.Edits());
  });
  Handle<InsertTableRequest>([this](InsertTableRequest& request) {
    InsertTableFormControllerParameters parameters(control_, request.parameters);
    if (Run(parameters) && request.callback) request.callback(parameters.Parameters());
  });
  Handle<InsertTableCellsRequest>([this](InsertTableCellsRequest& request) {
    InsertTableCellsFormControllerParameters parameters(control_, request.parameters);
    if (Run(parameters) && request.callback) request.callback(parameters.CellsParameters());
  });
  Handle<DeleteTableCellsRequest>([this](DeleteTableCellsRequest& request) {
    DeleteTableCellsFormControllerParameters parameters(control_, request.parameters);
    if (Run(parameters) && request.callback) request.callback(parameters.CellsParameters());
  });
  Handle<SplitTableCellsRequest>([this](SplitTableCellsRequest& request) {
    SplitTableCellsFormControllerParameters parameters(control_, request.parameters);
    if (Run(parameters) && request.callback) request.callback(parameters.Parameters());
  });
  Handle<RangeEditingPermissionsRequest>([this](RangeEditingPermissionsRequest&) {
    RangeEditingPermissionsFormControllerParameters parameters(control_);
    Run(parameters);
  });
  // The three password requests share one path and differ in the record type alone, which selects
  // both the event raised and the form shown.
  Handle<DocumentEncryptQueryNewPasswordRequest>(
      [this](DocumentEncryptQueryNewPasswordRequest& request) {
        RunPasswordForm<DocumentEncryptQueryPasswordFormControllerParameters>(request);
      });
  Handle<DocumentProtectionQueryNewPasswordRequest>(
      [this](DocumentProtectionQueryNewPasswordRequest& request) {
        RunPasswordForm<DocumentProtectionSetPasswordFormControllerParameters>(request);
      });
  Handle<DocumentProtectionQueryPasswordRequest>(
      [this](DocumentProtectionQueryPasswordRequest& request) {
        RunPasswordForm<DocumentProtectionGetPasswordFormControllerParameters>(request);
      });
  Handle<BookmarkRequest>([this](BookmarkRequest&) {
    BookmarkFormControllerParameters parameters(control_);
    Run(parameters);
  });
  // Find and replace are two pages of one kept form, so both requests go through the same method
  // and differ in the page they ask for.
  Handle<SearchRequest>([this](SearchRequest&) { ShowSearchFormPage(SearchFormActivePage::Find); });
  Handle<ReplaceRequest>(
      [this](ReplaceRequest&) { ShowSearchFormPage(SearchFormActivePage::Replace); });
  Handle<InsertMergeFieldRequest>([this](InsertMergeFieldRequest&) { ShowInsertMergeFieldForm(); });
  Handle<HyperlinkRequest>([this](HyperlinkRequest& request) {
    HyperlinkFormControllerParameters parameters(control_, request.info, request.run_info);
    // The title is set before Run so that event handlers and the form both find it in the record.
    parameters.SetTitle(request.title);
    if (Run(parameters) && request.callback) {
      const HyperlinkInfo result = parameters.GetHyperlinkInfo();
      request.callback(result, parameters.TextSource(), parameters.GetRunInfo(),
                       parameters.TextToDisplay());
    }
  });
  Handle<SymbolRequest>([this](SymbolRequest& request) {
    // The callback is moved into the record, so from here on it has to be tested and called
    // through the parameters and not through the request.
    RichEditInsertSymbolControllerParameters parameters(control_, request.properties,
                                                        std::move(request.callback));
    if (Run(parameters) && parameters.Callback())
      parameters.Callback()(parameters.GetSymbolProperties());
  });
  Handle<NumberingListRequest>([this](NumberingListRequest& request) {
    NumberingListFormControllerParameters parameters(control_, request.paragraphs);
    if (Run(parameters) && request.callback) request.callback(parameters.Paragraphs());
  });
  Handle<ParagraphFormRequest>([this](ParagraphFormRequest& request) {
    ParagraphFormControllerParameters parameters(control_, request.properties);
    if (Run(parameters) && request.callback) request.callback(parameters.ParagraphProperties());
  });
  Handle<FontFormRequest>([this](FontFormRequest& request) {
    FontFormControllerParameters parameters(control_, request.properties);
    if (Run(parameters) && request.callback)
      request.callback(parameters.SourceCharacterProperties());
  });
  Handle<TabsFormRequest>([this](TabsFormRequest& request) {
    TabsFormControllerParameters parameters(control_, request.tab_info, request.default_tab_width);
    if (Run(parameters) && request.callback)
      request.callback(parameters.TabInfo(), parameters.DefaultTabWidth());
  });
  Handle<TablePropertiesRequest>([this](TablePropertiesRequest& request) {
    TablePropertiesFormControllerParameters parameters(control_, request.selected_cells);
    Run(parameters);
  });
  Handle<FloatingObjectLayoutOptionsRequest>([this](FloatingObjectLayoutOptionsRequest& request) {
    FloatingInlineObjectLayoutOptionsFormControllerParameters parameters(control_, request.object,
                                                                         request.values);
    // This callback receives the whole record and picks the values it needs itself. The record is
    // a local, so a callback must not keep a reference to it.
    if (Run(parameters) && request.callback) request.callback(parameters);
  });
  Handle<TableOptionsRequest>([this](TableOptionsRequest& request) {
    TableOptionsFormControllerParameters parameters(control_, request.table);
    Run(parameters);
  });
  Handle<LineNumberingRequest>([this](LineNumberingRequest& request) {
    LineNumberingFormControllerParameters parameters(control_, request.info);
    if (Run(parameters) && request.callback) request.callback(parameters.GetLineNumberingInfo());
  });
  Handle<PageSetupRequest>([this](PageSetupRequest& request) {
    PageSetupFormControllerParameters parameters(control_, request.info, request.initial_tab_page);
    if (Run(parameters) && request.callback) request.callback(parameters.GetPageSetupInfo());
  });
  Handle<MergeRecordsRequest>([this](MergeRecordsRequest& request) {
    MergeOptionsFormControllerParameters parameters(control_, request.parameters);
    if (Run(parameters) && request.callback) request.callback(parameters.Parameters());
  });
  Handle<TocRequest>([this](TocRequest& request) {
    TOCFormControllerParameters parameters(control_, request.field);
    // The result is ignored because the table-of-contents form applies accepted changes to the
    // field and the document itself.
    forms_.Show(parameters);
  });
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
    // InsideVertical has no case of its own: it is served by the default, as is any value outside
    // the enumeration. A side added to the enumeration would silently land here too.
    default:
      return borders.InsideVerticalBorder();
  }
}

BorderBase& BorderOnSide(BordersBase& borders, TableStyleBorderSide side) {
  // std::as_const selects the const overload; without it this function would call itself without
  // end. Casting the const away again is valid because the caller passed in a non-const object.
  return const_cast<BorderBase&>(BorderOnSide(std::as_const(borders), side));
}

namespace {

// An edit without a value leaves that property of the style as it is, so only what was changed is
// written. An empty font name counts as no change.
void ApplyCharacterEdits(CharacterProperties& character, const TableStyleCharacterEdits& edits) {
  if (edits.font_name && !edits.font_name->empty()) character.SetFontName(*edits.font_name);
  if (edits.double_font_size) character.SetDoubleFontSize(*edits.double_font_size);
  if (edits.font_bold) character.SetFontBold(*edits.font_bold);
  if (edits.font_italic) character.SetFontItalic(*edits.font_italic);
  if (edits.underline) character.SetFontUnderlineType(*edits.underline);
  if (edits.fore_color) character.SetForeColor(*edits.fore_color);
}

// The whole table's character formatting and borders are the style's own, a region's are those
// of its conditional formatting, which is made here when the style has none for it yet, in the
// same undo step as the values. Only the kinds of formatting edited are touched, so that no empty
// record is made.
void ApplyRegionEdits(TableStyle& style, const TableStyleRegionEdits& edits) {
  const bool whole = edits.region == ConditionalTableStyleType::WholeTable;
  // The pointer stays null for the whole table, so each use of it below has to sit on the other
  // branch of a test of whole.
  TableConditionalStyle* region =
      whole ? nullptr : &style.ConditionalStyleProperties().GetOrAddStyle(edits.region);
  if (edits.character != TableStyleCharacterEdits{})
    ApplyCharacterEdits(whole ? style.CharacterProperties() : region->CharacterProperties(),
                        edits.character);
  // Shading and borders share one early exit: if neither was edited, the cell properties are not
  // even fetched.
  const bool cell_edits =
      edits.shading || std::any_of(edits.borders.begin(), edits.borders.end(),
                                   [](const auto& border) { return border.has_value(); });
  if (!cell_edits) return;
  TableCellProperties& cells = whole ? style.TableCellProperties() : region->TableCellProperties();
  // For the whole table the borders belong to the table properties, while shading still goes to
  // the cell properties; for a region both belong to the cell properties. The casts bring the two
  // kinds of borders to their common base so that one loop serves both.
  BordersBase& borders = whole ? static_cast<BordersBase&>(style.TableProperties().Borders())
                               : static_cast<BordersBase&>(cells.Borders());
  for (size_t i = 0; i < edits.borders.size(); ++i) {
    if (!edits.borders[i]) continue;
    const BorderInfo& border = *edits.borders[i];
    // The position in the array is the side, so the order of edits.borders must match the values
    // of TableStyleBorderSide. Reordering one without the other would put borders on the wrong
    // sides.
    BorderBase& target = BorderOnSide(borders, static_cast<TableStyleBorderSide>(i));
    target.SetStyle(border.style);
    // A negative width is stored as 0, so -3 becomes 0 while 15 stays 15.
    target.SetWidth(std::max(0, border.width));
    target.SetColor(border.color);
  }
  if (edits.shading) cells.SetBackgroundColor(*edits.shading);
}

// The edits go into a style of the document through its undoable setters. A parent that would
// close a cycle, or one the collection does not hold, is not taken.
void ApplyTableStyleEdits(TableStyleCollection& styles, TableStyle& style,
                          const TableStyleEdits& edits) {
  // There are two levels of absence here: no value means the parent was not edited, while a value
  // holding a null pointer asks for a style without a parent.
  if (edits.parent) {
    TableStyle* parent = *edits.parent;
    // A null parent passes this test without a lookup. Any other must be found in the collection
    // and not be marked deleted, since a deleted style can still be held there.
    const bool held = parent == nullptr || (styles.IndexOf(parent) >= 0 && !parent->Deleted());
    if (held && parent != &style && style.IsParentValid(parent)) style.SetParent(parent);
  }
  if (edits.cell_vertical_alignment)
    style.TableCellProperties().SetVerticalAlignment(*edits.cell_vertical_alignment);
  // Regions are applied in list order, so if one region occurs twice, the later entry wins
  // wherever both set a value.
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
  // The rename comes before the lookup, so the new name decides where the style goes. If "Grid" is
  // accepted as "Report", an existing "Report" is overwritten, otherwise "Report" is added; a
  // "Grid" in the document is left alone in both cases. An empty name keeps the old one.
  if (edits.name && !edits.name->empty()) style->SetStyleNameCore(*edits.name);
  DocumentModelUpdateScope update(model);
  // Declared after the update scope and therefore destroyed before it: the undo step closes while
  // the model is still inside the update.
  HistoryTransaction transaction(&model.History());
  TableStyleCollection& styles = TableStylesOf(model);
  const int32_t index = styles.GetStyleIndexByName(style->StyleName());
  TableStyle* stored = nullptr;
  if (index >= 0) {
    stored = styles.GetItem(index);
    stored->CopyProperties(*style);
  } else {
    // The raw pointer is taken before the move, because style is null afterwards. The edits below
    // then reach the added style through it, which relies on the collection keeping this same
    // object.
    stored = style.get();
    styles.AddNewStyle(std::move(style));
  }
  ApplyTableStyleEdits(styles, *stored, edits);
}

template <typename Parameters, typename Request>
void RichEditDialogRequests::RunPasswordForm(Request& request) {
  // The record wipes its copy when it goes, on every path, and the request wipes its own.
  Parameters parameters(control_, request.password);
  // The callback runs while the record is still alive. Code that needs the password later has to
  // take its own copy during the call.
  if (Run(parameters) && request.callback) request.callback(parameters.Password());
}

void RichEditDialogRequests::ShowSearchFormPage(SearchFormActivePage page) {
  {
    // The record and the event arguments end with this block, before the form is shown, so a form
    // that stays open must not hold on to them.
    SearchFormControllerParameters parameters(control_, page);
    SearchFormShowingEventArgs args(parameters);
    Showing<SearchFormShowingEventArgs>().Invoke(&control_, args);
    // The event is raised on each request, even with the form already open. A handler that takes
    // over leaves an open form as it is, on its current page.
    if (args.Handled()) return;
    if (!search_form_) {
      search_form_ =
          forms_.CreateSearchForm(parameters, [this](IModelessForm& form, CloseAction& action) {
            // The member itself is passed by reference, so that the close handler can compare it
            // with the closing form and empty it.
            OnModelessFormClose(search_form_, form, action);
          });
    }
    // The page is read back because a handler may have changed it: a Find request whose handler
    // sets Replace opens on Replace.
    page = parameters.ActivePage();
  }
  // Creating the form may yield nothing, in which case the request ends without a dialog.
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
  // Unlike the search form, a form that is already open is shown again without raising the event,
  // and the field names are not read again.
  if (insert_merge_field_form_) {
    insert_merge_field_form_->ShowModeless();
    return;
  }
  InsertMergeFieldFormControllerParameters parameters(control_, DataSourceFieldNames());
  InsertMergeFieldFormShowingEventArgs args(parameters);
  Showing<InsertMergeFieldFormShowingEventArgs>().Invoke(&control_, args);
  if (args.Handled()) return;
  insert_merge_field_form_ = forms_.CreateInsertMergeFieldForm(
      parameters, [this](IModelessForm& form, CloseAction& action) {
        OnModelessFormClose(insert_merge_field_form_, form, action);
      });
  if (insert_merge_field_form_) insert_merge_field_form_->ShowModeless();
}

void RichEditDialogRequests::OnModelessFormClose(std::unique_ptr<IModelessForm>& kept,
                                                 IModelessForm& form, CloseAction& action) {
  // A close report from a form other than the kept one must not release the kept one.
  if (kept.get() != &form) return;
  // Any other action means the form is not going away, so it stays kept and the action is passed
  // back unchanged.
  if (action != CloseAction::Hide && action != CloseAction::Free) return;
  // Hide is turned into Free: the form is not reused once closed, and the next request builds a
  // new one.
  action = CloseAction::Free;
  // This deletes the form, leaving the form reference dangling, so it has to remain the last step.
  kept.reset();
}

}  // namespace qw

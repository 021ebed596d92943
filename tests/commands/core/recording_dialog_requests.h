// A stand-in for the control's dialogs in command tests: it records which request came, keeps the
// values and the callback the command passed, and opens nothing. A test answers a request by
// calling the kept callback with the values the user would have accepted:
//
//   RecordingDialogRequests dialogs;
//   control.SetDialogRequests(&dialogs);
//   command.Execute();
//   EXPECT_EQ(dialogs.Requests(), (std::vector<std::string>{"ShowFontForm"}));
//   dialogs.font_callback(edited_properties);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "model/tables/table_styles.h"
#include "view/options/dialog_requests.h"

namespace qw::testing {

// Each handler runs while the command is asking: it notes the request's name, copies the plain
// values into public members and moves the callback out, so a test can answer after the command
// has returned. Some members serve several requests, and a later request overwrites what an
// earlier one left, so read Requests() first to know which one filled them.
class RecordingDialogRequests : public DialogRequestHandlers {
 public:
  // The handlers capture this, so the object has to stay at its address while they can be called.
  // FakeControl keeps only a plain pointer to it, so it must also outlive the commands run on that
  // control.
  RecordingDialogRequests() {
    Handle<ColumnsSetupRequest>([this](ColumnsSetupRequest& r) {
      Record("ShowColumnsSetupForm");
      columns_info = r.columns_info;
      // The callback is moved, not copied, so the request no longer holds it once the handler
      // returns.
      columns_callback = std::move(r.callback);
    });
    Handle<EditParagraphStyleRequest>([this](EditParagraphStyleRequest& r) {
      Record("ShowEditParagraphStyleForm");
      // Keeps the address, not a copy: a test can compare it with the model's style, but may use
      // it only while that style lives.
      paragraph_style = &r.style;
      style_paragraph_index = r.paragraph_index;
    });
    Handle<EditCharacterStyleRequest>([this](EditCharacterStyleRequest& r) {
      Record("ShowEditCharacterStyleForm");
      character_style = &r.style;
      // Shared with the paragraph style request, so it holds the index from whichever of the two
      // came last.
      style_paragraph_index = r.paragraph_index;
    });
    Handle<TableStyleRequest>([this](TableStyleRequest& r) {
      Record("ShowTableStyleForm");
      // Takes the style over from the request. It lives until the next table style request
      // replaces it or this object goes.
      table_style = std::move(r.source_style);
    });
    Handle<InsertTableRequest>([this](InsertTableRequest& r) {
      Record("ShowInsertTableForm");
      insert_table = r.parameters;
      insert_table_callback = std::move(r.callback);
    });
    Handle<InsertTableCellsRequest>([this](InsertTableCellsRequest& r) {
      Record("ShowInsertTableCellsForm");
      table_cells = r.parameters;
      table_cells_callback = std::move(r.callback);
    });
    Handle<DeleteTableCellsRequest>([this](DeleteTableCellsRequest& r) {
      Record("ShowDeleteTableCellsForm");
      // Uses the same two members as the insert request. After an insert and then a delete,
      // table_cells and its callback belong to the delete.
      table_cells = r.parameters;
      table_cells_callback = std::move(r.callback);
    });
    Handle<SplitTableCellsRequest>([this](SplitTableCellsRequest& r) {
      Record("ShowSplitTableCellsForm");
      split_cells = r.parameters;
      split_cells_callback = std::move(r.callback);
    });
    // Nothing but the name is kept here, as for the bookmark, replace, search and merge field
    // requests; a test can check only that they came.
    Handle<RangeEditingPermissionsRequest>(
        [this](RangeEditingPermissionsRequest&) { Record("ShowRangeEditingPermissionsForm"); });
    Handle<DocumentEncryptQueryNewPasswordRequest>(
        [this](DocumentEncryptQueryNewPasswordRequest& r) {
          // The three password requests share one value and one callback, so only the recorded
          // name tells which of them came.
          RecordPassword("ShowDocumentEncryptQueryNewPasswordForm", r.password, r.callback);
        });
    Handle<DocumentProtectionQueryNewPasswordRequest>(
        [this](DocumentProtectionQueryNewPasswordRequest& r) {
          RecordPassword("ShowDocumentProtectionQueryNewPasswordForm", r.password, r.callback);
        });
    Handle<DocumentProtectionQueryPasswordRequest>(
        [this](DocumentProtectionQueryPasswordRequest& r) {
          RecordPassword("ShowDocumentProtectionQueryPasswordForm", r.password, r.callback);
        });
    Handle<BookmarkRequest>([this](BookmarkRequest&) { Record("ShowBookmarkForm"); });
    Handle<ReplaceRequest>([this](ReplaceRequest&) { Record("ShowReplaceForm"); });
    Handle<SearchRequest>([this](SearchRequest&) { Record("ShowSearchForm"); });
    Handle<HyperlinkRequest>([this](HyperlinkRequest& r) {
      Record("ShowHyperlinkForm");
      hyperlink_info = r.info;
      // Builds a new value in place of any held before, so nothing from an earlier hyperlink
      // request remains.
      hyperlink_run_info.emplace(r.run_info);
      hyperlink_title = r.title;
      hyperlink_callback = std::move(r.callback);
    });
    Handle<SymbolRequest>([this](SymbolRequest& r) {
      Record("ShowSymbolForm");
      symbol = r.properties;
      symbol_callback = std::move(r.callback);
    });
    Handle<NumberingListRequest>([this](NumberingListRequest& r) { RecordNumberingList(r); });
    Handle<ParagraphFormRequest>([this](ParagraphFormRequest& r) {
      Record("ShowParagraphForm");
      paragraph_properties.emplace(r.properties);
      paragraph_callback = std::move(r.callback);
    });
    Handle<FontFormRequest>([this](FontFormRequest& r) {
      Record("ShowFontForm");
      character_properties.emplace(r.properties);
      font_callback = std::move(r.callback);
    });
    Handle<TabsFormRequest>([this](TabsFormRequest& r) {
      Record("ShowTabsForm");
      tab_info = r.tab_info;
      tabs_default_width = r.default_tab_width;
      tabs_callback = std::move(r.callback);
    });
    Handle<TablePropertiesRequest>([this](TablePropertiesRequest& r) {
      Record("ShowTablePropertiesForm");
      // Points at the cells of the request without copying them, so what it shows is valid only as
      // long as they are.
      selected_cells = &r.selected_cells;
    });
    Handle<FloatingObjectLayoutOptionsRequest>([this](FloatingObjectLayoutOptionsRequest& r) {
      Record("ShowFloatingInlineObjectLayoutOptionsForm");
      layout_object = r.object;
      layout_values = r.values;
      layout_callback = std::move(r.callback);
    });
    Handle<TableOptionsRequest>([this](TableOptionsRequest& r) {
      Record("ShowTableOptionsForm");
      table = &r.table;
    });
    Handle<LineNumberingRequest>([this](LineNumberingRequest& r) {
      Record("ShowLineNumberingForm");
      line_numbering = r.info;
      line_numbering_callback = std::move(r.callback);
    });
    Handle<PageSetupRequest>([this](PageSetupRequest& r) {
      Record("ShowPageSetupForm");
      page_setup = r.info;
      page_setup_callback = std::move(r.callback);
      // Kept next to the settings so that a test can check which tab the command wanted opened
      // first.
      page_setup_tab = r.initial_tab_page;
    });
    Handle<InsertMergeFieldRequest>(
        [this](InsertMergeFieldRequest&) { Record("ShowInsertMergeFieldForm"); });
    Handle<MergeRecordsRequest>([this](MergeRecordsRequest& r) {
      Record("ShowMergeDatabaseRecordsForm");
      merge_records = r.parameters;
      merge_records_callback = std::move(r.callback);
    });
    Handle<TocRequest>([this](TocRequest& r) {
      Record("ShowTOCForm");
      toc_field = &r.field;
    });
  }

  // The requests in the order they came, by name ("ShowFontForm").
  const std::vector<std::string>& Requests() const { return requests_; }
  // Empties the names only. Values and callbacks from earlier requests stay, so a filled member
  // after Clear() does not prove that a new request came.
  void Clear() { requests_.clear(); }

  // Public, unlike the other recording helpers, so it can also be called directly with a request.
  // It takes the callback out of the request passed in.
  void RecordNumberingList(NumberingListRequest& request) {
    Record("ShowNumberingListForm");
    numbering_paragraphs = request.paragraphs;
    numbering_callback = std::move(request.callback);
  }

  // What the last request of each kind carried.
  ColumnsInfoUI columns_info;
  // Like the other callbacks here, it is filled only when its request comes, so check Requests()
  // before calling it.
  ColumnsSetupFormCallback columns_callback;
  ParagraphStyle* paragraph_style = nullptr;
  CharacterStyle* character_style = nullptr;
  // Starts at -1, which is no paragraph index, so a test can tell that no style request has come
  // yet.
  int32_t style_paragraph_index = -1;
  std::unique_ptr<TableStyle> table_style;
  CreateTableParameters insert_table;
  InsertTableFormCallback insert_table_callback;
  TableCellsParameters table_cells;
  TableCellsFormCallback table_cells_callback;
  SplitTableCellsParameters split_cells;
  SplitTableCellsFormCallback split_cells_callback;
  std::u16string password;
  PasswordFormCallback password_callback;
  HyperlinkInfo hyperlink_info;
  // Empty until a hyperlink request comes, and so are the two optional property sets below.
  // Reading one before its request has come is undefined, so check it or Requests() first.
  std::optional<RunInfo> hyperlink_run_info;
  std::u16string hyperlink_title;
  HyperlinkFormCallback hyperlink_callback;
  SymbolProperties symbol;
  SymbolFormCallback symbol_callback;
  ParagraphList numbering_paragraphs;
  NumberingListFormCallback numbering_callback;
  std::optional<MergedParagraphProperties> paragraph_properties;
  ParagraphFormCallback paragraph_callback;
  std::optional<MergedCharacterProperties> character_properties;
  FontFormCallback font_callback;
  TabFormattingInfo tab_info;
  int32_t tabs_default_width = 0;
  TabsFormCallback tabs_callback;
  // Null until its request comes, like the other plain pointers here. None of them is owned, so
  // this object deletes nothing through them.
  const SelectedCellsCollection* selected_cells = nullptr;
  FloatingInlineObjectParameters layout_object;
  FloatingObjectLayoutValues layout_values;
  FloatingInlineObjectLayoutOptionsFormCallback layout_callback;
  Table* table = nullptr;
  LineNumberingInfo line_numbering;
  LineNumberingFormCallback line_numbering_callback;
  PageSetupInfo page_setup;
  PageSetupFormCallback page_setup_callback;
  // Margins is also the starting value, so finding it here does not show that a page setup request
  // came; Requests() does.
  PageSetupFormInitialTabPage page_setup_tab = PageSetupFormInitialTabPage::Margins;
  MergeRecordsParameters merge_records;
  MergeDatabaseRecordsFormCallback merge_records_callback;
  TocField* toc_field = nullptr;

 private:
  void Record(std::string name) { requests_.push_back(std::move(name)); }
  // Takes the callback by non-const reference so that it can be moved out of the request, while
  // the password is copied and stays in the request.
  void RecordPassword(std::string name, const std::u16string& value,
                      PasswordFormCallback& callback) {
    Record(std::move(name));
    password = value;
    password_callback = std::move(callback);
  }

  // Grows by one entry for each request and keeps repeats, so asking twice for the same dialog
  // shows as two equal names.
  std::vector<std::string> requests_;
};

}  // namespace qw::testing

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

#include "model/tables/table_styles.h"
#include "view/options/dialog_requests.h"

namespace qw::testing {

class RecordingDialogRequests : public IDialogRequests {
 public:
  // The requests in the order they came, by name ("ShowFontForm").
  const std::vector<std::string>& Requests() const { return requests_; }
  void Clear() { requests_.clear(); }
  void SetSupportsDialogs(bool value) { supports_dialogs_ = value; }

  bool SupportsDialogs() const override { return supports_dialogs_; }

  void ShowColumnsSetupForm(const ColumnsInfoUI& info, ColumnsSetupFormCallback callback) override {
    Record("ShowColumnsSetupForm");
    columns_info = info;
    columns_callback = std::move(callback);
  }
  void ShowEditParagraphStyleForm(ParagraphStyle& style, int32_t paragraph_index) override {
    Record("ShowEditParagraphStyleForm");
    paragraph_style = &style;
    style_paragraph_index = paragraph_index;
  }
  void ShowEditCharacterStyleForm(CharacterStyle& style, int32_t paragraph_index) override {
    Record("ShowEditCharacterStyleForm");
    character_style = &style;
    style_paragraph_index = paragraph_index;
  }
  void ShowTableStyleForm(std::unique_ptr<TableStyle> source_style) override {
    Record("ShowTableStyleForm");
    table_style = std::move(source_style);
  }
  void ShowInsertTableForm(const CreateTableParameters& parameters,
                           InsertTableFormCallback callback) override {
    Record("ShowInsertTableForm");
    insert_table = parameters;
    insert_table_callback = std::move(callback);
  }
  void ShowInsertTableCellsForm(const TableCellsParameters& parameters,
                                TableCellsFormCallback callback) override {
    Record("ShowInsertTableCellsForm");
    table_cells = parameters;
    table_cells_callback = std::move(callback);
  }
  void ShowDeleteTableCellsForm(const TableCellsParameters& parameters,
                                TableCellsFormCallback callback) override {
    Record("ShowDeleteTableCellsForm");
    table_cells = parameters;
    table_cells_callback = std::move(callback);
  }
  void ShowSplitTableCellsForm(const SplitTableCellsParameters& parameters,
                               SplitTableCellsFormCallback callback) override {
    Record("ShowSplitTableCellsForm");
    split_cells = parameters;
    split_cells_callback = std::move(callback);
  }
  void ShowRangeEditingPermissionsForm() override { Record("ShowRangeEditingPermissionsForm"); }
  void ShowDocumentEncryptQueryNewPasswordForm(const std::u16string& value,
                                               PasswordFormCallback callback) override {
    Record("ShowDocumentEncryptQueryNewPasswordForm");
    password = value;
    password_callback = std::move(callback);
  }
  void ShowDocumentProtectionQueryNewPasswordForm(const std::u16string& value,
                                                  PasswordFormCallback callback) override {
    Record("ShowDocumentProtectionQueryNewPasswordForm");
    password = value;
    password_callback = std::move(callback);
  }
  void ShowDocumentProtectionQueryPasswordForm(const std::u16string& value,
                                               PasswordFormCallback callback) override {
    Record("ShowDocumentProtectionQueryPasswordForm");
    password = value;
    password_callback = std::move(callback);
  }
  void ShowBookmarkForm() override { Record("ShowBookmarkForm"); }
  void ShowReplaceForm() override { Record("ShowReplaceForm"); }
  void ShowSearchForm() override { Record("ShowSearchForm"); }
  void ShowHyperlinkForm(const HyperlinkInfo& info, const RunInfo& run_info,
                         const std::u16string& title, HyperlinkFormCallback callback) override {
    Record("ShowHyperlinkForm");
    hyperlink_info = info;
    hyperlink_run_info.emplace(run_info);
    hyperlink_title = title;
    hyperlink_callback = std::move(callback);
  }
  void ShowSymbolForm(const SymbolProperties& properties, SymbolFormCallback callback) override {
    Record("ShowSymbolForm");
    symbol = properties;
    symbol_callback = std::move(callback);
  }
  void ShowNumberingListForm(const ParagraphList& paragraphs,
                             NumberingListFormCallback callback) override {
    Record("ShowNumberingListForm");
    numbering_paragraphs = paragraphs;
    numbering_callback = std::move(callback);
  }
  void ShowParagraphForm(const MergedParagraphProperties& properties,
                         ParagraphFormCallback callback) override {
    Record("ShowParagraphForm");
    paragraph_properties.emplace(properties);
    paragraph_callback = std::move(callback);
  }
  void ShowFontForm(const MergedCharacterProperties& properties,
                    FontFormCallback callback) override {
    Record("ShowFontForm");
    character_properties.emplace(properties);
    font_callback = std::move(callback);
  }
  void ShowTabsForm(const TabFormattingInfo& info, int32_t default_tab_width,
                    TabsFormCallback callback) override {
    Record("ShowTabsForm");
    tab_info = info;
    tabs_default_width = default_tab_width;
    tabs_callback = std::move(callback);
  }
  void ShowTablePropertiesForm(const SelectedCellsCollection& cells) override {
    Record("ShowTablePropertiesForm");
    selected_cells = &cells;
  }
  void ShowFloatingInlineObjectLayoutOptionsForm(
      const FloatingInlineObjectParameters& object, const FloatingObjectLayoutValues& values,
      FloatingInlineObjectLayoutOptionsFormCallback callback) override {
    Record("ShowFloatingInlineObjectLayoutOptionsForm");
    layout_object = object;
    layout_values = values;
    layout_callback = std::move(callback);
  }
  void ShowTableOptionsForm(Table& value) override {
    Record("ShowTableOptionsForm");
    table = &value;
  }
  void ShowLineNumberingForm(const LineNumberingInfo& info,
                             LineNumberingFormCallback callback) override {
    Record("ShowLineNumberingForm");
    line_numbering = info;
    line_numbering_callback = std::move(callback);
  }
  void ShowPageSetupForm(const PageSetupInfo& info, PageSetupFormCallback callback,
                         PageSetupFormInitialTabPage initial_tab_page) override {
    Record("ShowPageSetupForm");
    page_setup = info;
    page_setup_callback = std::move(callback);
    page_setup_tab = initial_tab_page;
  }
  void ShowInsertMergeFieldForm() override { Record("ShowInsertMergeFieldForm"); }
  void ShowMergeDatabaseRecordsForm(const MergeRecordsParameters& parameters,
                                    MergeDatabaseRecordsFormCallback callback) override {
    Record("ShowMergeDatabaseRecordsForm");
    merge_records = parameters;
    merge_records_callback = std::move(callback);
  }
  void ShowTOCForm(TocField& field) override {
    Record("ShowTOCForm");
    toc_field = &field;
  }

  // What the last request of each kind carried.
  ColumnsInfoUI columns_info;
  ColumnsSetupFormCallback columns_callback;
  ParagraphStyle* paragraph_style = nullptr;
  CharacterStyle* character_style = nullptr;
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
  const SelectedCellsCollection* selected_cells = nullptr;
  FloatingInlineObjectParameters layout_object;
  FloatingObjectLayoutValues layout_values;
  FloatingInlineObjectLayoutOptionsFormCallback layout_callback;
  Table* table = nullptr;
  LineNumberingInfo line_numbering;
  LineNumberingFormCallback line_numbering_callback;
  PageSetupInfo page_setup;
  PageSetupFormCallback page_setup_callback;
  PageSetupFormInitialTabPage page_setup_tab = PageSetupFormInitialTabPage::Margins;
  MergeRecordsParameters merge_records;
  MergeDatabaseRecordsFormCallback merge_records_callback;
  TocField* toc_field = nullptr;

 private:
  void Record(std::string name) { requests_.push_back(std::move(name)); }

  std::vector<std::string> requests_;
  bool supports_dialogs_ = true;
};

}  // namespace qw::testing

// What the editor shows (bookmark and editable-range brackets, table grid lines, how tables meet
// the margins in each view kind), and the document's file name and format. The document owns one
// object of each; painters, views and the model re-lay out or repaint when Changed names them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/control_options.h"
#include "model/core/document_format.h"
#include "model/core/number_parser.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

class IMailMergeDataSource;

inline constexpr AlphaColor kDefaultBracketsColor = 0xFF7F7F7F;

class BookmarkOptions : public RichEditNotificationOptions {
 public:
  RichEditBookmarkVisibility Visibility() const { return visibility_; }
  void SetVisibility(RichEditBookmarkVisibility value) {
    Store(visibility_, value, RichEditOptionsAction::BookmarkVisibility);
  }
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) { Store(color_, value, RichEditOptionsAction::BookmarkColor); }
  // Lets a hyperlink to a bookmark find it by a name that differs in case and the like.
  bool AllowNameResolution() const { return allow_name_resolution_; }
  void SetAllowNameResolution(bool value) {
    Store(allow_name_resolution_, value, RichEditOptionsAction::AllowNameResolution);
  }
  void Assign(const BookmarkOptions& source);

 protected:
  void DoReset() override;

 private:
  RichEditBookmarkVisibility visibility_ = RichEditBookmarkVisibility::Auto;
  AlphaColor color_ = kDefaultBracketsColor;
  bool allow_name_resolution_ = false;
};

enum class RichEditRangePermissionVisibility : uint8_t { Auto, Visible, Hidden };

class RangePermissionOptions : public RichEditNotificationOptions {
 public:
  static constexpr AlphaColor kDefaultHighlightColor = 0xFFFFFED5;
  static constexpr AlphaColor kDefaultHighlightBracketsColor = 0xFFA4A000;

  RichEditRangePermissionVisibility Visibility() const { return visibility_; }
  void SetVisibility(RichEditRangePermissionVisibility value) {
    Store(visibility_, value, RichEditOptionsAction::RangePermissionsVisibility);
  }
  AlphaColor Color() const { return color_; }
  void SetColor(AlphaColor value) {
    Store(color_, value, RichEditOptionsAction::RangePermissionsColor);
  }
  AlphaColor BracketsColor() const { return brackets_color_; }
  void SetBracketsColor(AlphaColor value) {
    Store(brackets_color_, value, RichEditOptionsAction::RangePermissionsBracketsColor);
  }
  AlphaColor HighlightColor() const { return highlight_color_; }
  void SetHighlightColor(AlphaColor value) {
    Store(highlight_color_, value, RichEditOptionsAction::RangePermissionsHighlightColor);
  }
  AlphaColor HighlightBracketsColor() const { return highlight_brackets_color_; }
  void SetHighlightBracketsColor(AlphaColor value) {
    Store(highlight_brackets_color_, value,
          RichEditOptionsAction::RangePermissionsHighlightBracketsColor);
  }
  void Assign(const RangePermissionOptions& source);

  // Shading colours for editable ranges, handed out round-robin from eight light colours; one
  // position for the whole program, so that the ranges of all documents differ.
  static AlphaColor GetColor();

 protected:
  void DoReset() override;

 private:
  RichEditRangePermissionVisibility visibility_ = RichEditRangePermissionVisibility::Auto;
  AlphaColor color_ = kDefaultBracketsColor;
  AlphaColor brackets_color_ = kDefaultBracketsColor;
  AlphaColor highlight_color_ = kDefaultHighlightColor;
  AlphaColor highlight_brackets_color_ = kDefaultHighlightBracketsColor;
};

class TableOptions : public RichEditNotificationOptions {
 public:
  RichEditTableGridLinesVisibility GridLines() const { return grid_lines_; }
  void SetGridLines(RichEditTableGridLinesVisibility value) {
    Store(grid_lines_, value, RichEditOptionsAction::GridLines);
  }
  void Assign(const TableOptions& source) {
    Locked([this, &source] { SetGridLines(source.grid_lines_); });
  }

 protected:
  void DoReset() override { SetGridLines(RichEditTableGridLinesVisibility::Auto); }

 private:
  RichEditTableGridLinesVisibility grid_lines_ = RichEditTableGridLinesVisibility::Auto;
};

// How tables meet the page margins in one kind of view; each kind has its own defaults.
class ViewLayoutOptionsBase : public RichEditNotificationOptions {
 public:
  bool AllowTablesToExtendIntoMargins() const { return allow_tables_to_extend_into_margins_; }
  void SetAllowTablesToExtendIntoMargins(bool value) {
    Store(allow_tables_to_extend_into_margins_, value,
          RichEditOptionsAction::AllowTablesToExtendIntoMargins);
  }
  bool MatchHorizontalTableIndentsToTextEdge() const {
    return match_horizontal_table_indents_to_text_edge_;
  }
  void SetMatchHorizontalTableIndentsToTextEdge(bool value) {
    Store(match_horizontal_table_indents_to_text_edge_, value,
          RichEditOptionsAction::MatchHorizontalTableIndentsToTextEdge);
  }
  // From the options of any view kind.
  void Assign(const ViewLayoutOptionsBase& source);

 protected:
  ViewLayoutOptionsBase(bool allow_tables_to_extend_into_margins,
                        bool match_horizontal_table_indents_to_text_edge)
      : default_allow_tables_to_extend_into_margins_(allow_tables_to_extend_into_margins),
        default_match_horizontal_table_indents_to_text_edge_(
            match_horizontal_table_indents_to_text_edge),
        allow_tables_to_extend_into_margins_(allow_tables_to_extend_into_margins),
        match_horizontal_table_indents_to_text_edge_(match_horizontal_table_indents_to_text_edge) {}
  void DoReset() override;

 private:
  const bool default_allow_tables_to_extend_into_margins_;
  const bool default_match_horizontal_table_indents_to_text_edge_;
  bool allow_tables_to_extend_into_margins_;
  bool match_horizontal_table_indents_to_text_edge_;
};

class DraftViewLayoutOptions : public ViewLayoutOptionsBase {
 public:
  DraftViewLayoutOptions() : ViewLayoutOptionsBase(true, false) {}
};

class PrintLayoutViewLayoutOptions : public ViewLayoutOptionsBase {
 public:
  PrintLayoutViewLayoutOptions() : ViewLayoutOptionsBase(false, false) {}
};

class SimpleViewLayoutOptions : public ViewLayoutOptionsBase {
 public:
  SimpleViewLayoutOptions() : ViewLayoutOptionsBase(true, false) {}
};

// One nested object per view kind; their changes are this object's.
class RichEditLayoutOptions : public RichEditNotificationOptions {
 public:
  RichEditLayoutOptions();
  DraftViewLayoutOptions& DraftView() const { return *draft_view_; }
  PrintLayoutViewLayoutOptions& PrintLayoutView() const { return *print_layout_view_; }
  SimpleViewLayoutOptions& SimpleView() const { return *simple_view_; }
  // Setting a view's options copies into the owned object.
  void SetDraftView(const ViewLayoutOptionsBase& value) { draft_view_->Assign(value); }
  void SetPrintLayoutView(const ViewLayoutOptionsBase& value) { print_layout_view_->Assign(value); }
  void SetSimpleView(const ViewLayoutOptionsBase& value) { simple_view_->Assign(value); }
  void Assign(const RichEditLayoutOptions& source);

 protected:
  void DoReset() override;

 private:
  std::unique_ptr<DraftViewLayoutOptions> draft_view_;
  std::unique_ptr<PrintLayoutViewLayoutOptions> print_layout_view_;
  std::unique_ptr<SimpleViewLayoutOptions> simple_view_;
};

// The name and format the document was last loaded or saved with, and what to propose when
// there is none.
class DocumentSaveOptions : public RichEditNotificationOptions {
 public:
  // A name of only spaces and control characters is stored empty; any other is stored as given.
  const std::u16string& CurrentFileName() const { return current_file_name_; }
  void SetCurrentFileName(const std::u16string& value) {
    StoreFileName(current_file_name_, value, RichEditOptionsAction::CurrentFileName);
  }
  const std::u16string& DefaultFileName() const { return default_file_name_; }
  void SetDefaultFileName(const std::u16string& value) {
    StoreFileName(default_file_name_, value, RichEditOptionsAction::DefaultFileName);
  }
  RichEditDocumentFormat CurrentFormat() const { return current_format_; }
  void SetCurrentFormat(RichEditDocumentFormat value) {
    Store(current_format_, value, RichEditOptionsAction::CurrentFormat);
  }
  RichEditDocumentFormat DefaultFormat() const { return default_format_; }
  void SetDefaultFormat(RichEditDocumentFormat value) {
    Store(default_format_, value, RichEditOptionsAction::DefaultFormat);
  }
  bool CanSaveToCurrentFileName() const { return true; }
  void ResetCurrentFileName() { SetCurrentFileName({}); }
  void ResetCurrentFormat() { SetCurrentFormat(RichEditDocumentFormat::Undefined); }
  void Assign(const DocumentSaveOptions& source);

 protected:
  void DoReset() override;

 private:
  void StoreFileName(std::u16string& field, const std::u16string& value,
                     RichEditOptionsAction action);

  std::u16string current_file_name_;
  RichEditDocumentFormat current_format_ = RichEditDocumentFormat::Undefined;
  std::u16string default_file_name_;
  RichEditDocumentFormat default_format_ = RichEditDocumentFormat::Rtf;
};

class RichEditMailMergeOptions : public RichEditNotificationOptions {
 public:
  // Not owned: the data source outlives the options' use of it.
  IMailMergeDataSource* DataSource() const { return data_source_; }
  void SetDataSource(IMailMergeDataSource* value) {
    Store(data_source_, value, RichEditOptionsAction::DataSource);
  }
  // Whether the last paragraph of a whole document inserted as a field result is kept; a plain
  // switch that reports nothing.
  bool KeepLastParagraph() const { return keep_last_paragraph_; }
  void SetKeepLastParagraph(bool value) { keep_last_paragraph_ = value; }
  bool ViewMergedData() const { return view_merged_data_; }
  void SetViewMergedData(bool value) {
    Store(view_merged_data_, value, RichEditOptionsAction::ViewMergedData);
  }
  void Assign(const RichEditMailMergeOptions& source);

 protected:
  void DoReset() override;

 private:
  IMailMergeDataSource* data_source_ = nullptr;
  bool keep_last_paragraph_ = false;
  bool view_merged_data_ = false;
};

}  // namespace qw

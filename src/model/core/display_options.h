// What the editor shows (bookmark and editable-range brackets, table grid lines, how tables meet
// the margins in each view kind), and the document's file name and format. The document owns one
// object of each; painters, views and the model re-lay out or repaint when Changed names them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/control_options.h"
#include "model/core/document_format.h"
#include "model/core/mail_merge.h"
#include "model/core/number_parser.h"
#include "model/core/rich_edit_notification_options.h"

namespace qw {

inline constexpr AlphaColor kDefaultBracketsColor = 0xFF7F7F7F;

class BookmarkOptions : public RichEditNotificationOptions {
 public:
  RichEditBookmarkVisibility Visibility() const { return visibility_.Get(); }
  void SetVisibility(RichEditBookmarkVisibility value) { visibility_.Set(value); }
  AlphaColor Color() const { return color_.Get(); }
  void SetColor(AlphaColor value) { color_.Set(value); }
  // Lets a hyperlink to a bookmark find it by a name that differs in case and the like.
  bool AllowNameResolution() const { return allow_name_resolution_.Get(); }
  void SetAllowNameResolution(bool value) { allow_name_resolution_.Set(value); }
  void Assign(const BookmarkOptions& source) { AssignOptions(source); }

 private:
  Option<RichEditBookmarkVisibility> visibility_{*this, Action::BookmarkVisibility,
                                                 RichEditBookmarkVisibility::Auto};
  Option<AlphaColor> color_{*this, Action::BookmarkColor, kDefaultBracketsColor};
  Option<bool> allow_name_resolution_{*this, Action::AllowNameResolution, false};
};

enum class RichEditRangePermissionVisibility : uint8_t { Auto, Visible, Hidden };

class RangePermissionOptions : public RichEditNotificationOptions {
 public:
  static constexpr AlphaColor kDefaultHighlightColor = 0xFFFFFED5;
  static constexpr AlphaColor kDefaultHighlightBracketsColor = 0xFFA4A000;

  RichEditRangePermissionVisibility Visibility() const { return visibility_.Get(); }
  void SetVisibility(RichEditRangePermissionVisibility value) { visibility_.Set(value); }
  AlphaColor Color() const { return color_.Get(); }
  void SetColor(AlphaColor value) { color_.Set(value); }
  AlphaColor BracketsColor() const { return brackets_color_.Get(); }
  void SetBracketsColor(AlphaColor value) { brackets_color_.Set(value); }
  AlphaColor HighlightColor() const { return highlight_color_.Get(); }
  void SetHighlightColor(AlphaColor value) { highlight_color_.Set(value); }
  AlphaColor HighlightBracketsColor() const { return highlight_brackets_color_.Get(); }
  void SetHighlightBracketsColor(AlphaColor value) { highlight_brackets_color_.Set(value); }
  void Assign(const RangePermissionOptions& source) { AssignOptions(source); }

  // Shading colours for editable ranges, handed out round-robin from eight light colours; one
  // position for the whole program, so that the ranges of all documents differ.
  static AlphaColor GetColor();
  // Back to the first colour, so that a test sees the table from its start.
  static void ResetColorPositionForTesting();

 private:
  Option<RichEditRangePermissionVisibility> visibility_{*this, Action::RangePermissionsVisibility,
                                                        RichEditRangePermissionVisibility::Auto};
  Option<AlphaColor> color_{*this, Action::RangePermissionsColor, kDefaultBracketsColor};
  Option<AlphaColor> brackets_color_{*this, Action::RangePermissionsBracketsColor,
                                     kDefaultBracketsColor};
  Option<AlphaColor> highlight_color_{*this, Action::RangePermissionsHighlightColor,
                                      kDefaultHighlightColor};
  Option<AlphaColor> highlight_brackets_color_{
      *this, Action::RangePermissionsHighlightBracketsColor, kDefaultHighlightBracketsColor};
};

class TableOptions : public RichEditNotificationOptions {
 public:
  RichEditTableGridLinesVisibility GridLines() const { return grid_lines_.Get(); }
  void SetGridLines(RichEditTableGridLinesVisibility value) { grid_lines_.Set(value); }
  void Assign(const TableOptions& source) { AssignOptions(source); }

 private:
  Option<RichEditTableGridLinesVisibility> grid_lines_{*this, Action::GridLines,
                                                       RichEditTableGridLinesVisibility::Auto};
};

// How tables meet the page margins in one kind of view; each kind has its own defaults.
class ViewLayoutOptionsBase : public RichEditNotificationOptions {
 public:
  bool AllowTablesToExtendIntoMargins() const { return allow_tables_to_extend_into_margins_.Get(); }
  void SetAllowTablesToExtendIntoMargins(bool value) {
    allow_tables_to_extend_into_margins_.Set(value);
  }
  bool MatchHorizontalTableIndentsToTextEdge() const {
    return match_horizontal_table_indents_to_text_edge_.Get();
  }
  void SetMatchHorizontalTableIndentsToTextEdge(bool value) {
    match_horizontal_table_indents_to_text_edge_.Set(value);
  }
  // From the options of any view kind.
  void Assign(const ViewLayoutOptionsBase& source) { AssignOptions(source); }

 protected:
  ViewLayoutOptionsBase(bool allow_tables_to_extend_into_margins,
                        bool match_horizontal_table_indents_to_text_edge)
      : allow_tables_to_extend_into_margins_(*this, Action::AllowTablesToExtendIntoMargins,
                                             allow_tables_to_extend_into_margins),
        match_horizontal_table_indents_to_text_edge_(*this,
                                                     Action::MatchHorizontalTableIndentsToTextEdge,
                                                     match_horizontal_table_indents_to_text_edge) {}

 private:
  Option<bool> allow_tables_to_extend_into_margins_;
  Option<bool> match_horizontal_table_indents_to_text_edge_;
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

// What the save dialog reads and the open and save flows write: the names and formats.
class IDocumentSaveOptions {
 public:
  virtual ~IDocumentSaveOptions() = default;
  virtual const std::u16string& DefaultFileName() const = 0;
  virtual void SetDefaultFileName(const std::u16string& value) = 0;
  virtual const std::u16string& CurrentFileName() const = 0;
  virtual void SetCurrentFileName(const std::u16string& value) = 0;
  virtual RichEditDocumentFormat DefaultFormat() const = 0;
  virtual void SetDefaultFormat(RichEditDocumentFormat value) = 0;
  virtual RichEditDocumentFormat CurrentFormat() const = 0;
  virtual void SetCurrentFormat(RichEditDocumentFormat value) = 0;
};

// The name and format the document was last loaded or saved with, and what to propose when
// there is none.
class DocumentSaveOptions : public RichEditNotificationOptions, public IDocumentSaveOptions {
 public:
  // A name of only spaces and control characters is stored empty; any other is stored as given.
  const std::u16string& CurrentFileName() const override { return current_file_name_.Get(); }
  void SetCurrentFileName(const std::u16string& value) override {
    current_file_name_.Set(StoredFileName(value));
  }
  const std::u16string& DefaultFileName() const override { return default_file_name_.Get(); }
  void SetDefaultFileName(const std::u16string& value) override {
    default_file_name_.Set(StoredFileName(value));
  }
  RichEditDocumentFormat CurrentFormat() const override { return current_format_.Get(); }
  void SetCurrentFormat(RichEditDocumentFormat value) override { current_format_.Set(value); }
  RichEditDocumentFormat DefaultFormat() const override { return default_format_.Get(); }
  void SetDefaultFormat(RichEditDocumentFormat value) override { default_format_.Set(value); }
  bool CanSaveToCurrentFileName() const { return true; }
  void ResetCurrentFileName() { SetCurrentFileName({}); }
  void ResetCurrentFormat() { SetCurrentFormat(RichEditDocumentFormat::Undefined); }
  void Assign(const DocumentSaveOptions& source) { AssignOptions(source); }

 private:
  static std::u16string StoredFileName(const std::u16string& value);

  Option<std::u16string> current_file_name_{*this, Action::CurrentFileName, {}};
  Option<RichEditDocumentFormat> current_format_{*this, Action::CurrentFormat,
                                                 RichEditDocumentFormat::Undefined};
  Option<std::u16string> default_file_name_{*this, Action::DefaultFileName, {}};
  Option<RichEditDocumentFormat> default_format_{*this, Action::DefaultFormat,
                                                 RichEditDocumentFormat::Rtf};
};

class RichEditMailMergeOptions : public RichEditNotificationOptions {
 public:
  RichEditMailMergeOptions() = default;
  ~RichEditMailMergeOptions() override { Unwatch(); }

  // Not owned. When the source is destroyed the options let it go, reported as a change.
  IMailMergeDataSource* DataSource() const { return data_source_.Get(); }
  void SetDataSource(IMailMergeDataSource* value);
  // Whether the last paragraph of a whole document inserted as a field result is kept; a plain
  // switch that reports nothing.
  bool KeepLastParagraph() const { return keep_last_paragraph_.Get(); }
  void SetKeepLastParagraph(bool value) { keep_last_paragraph_.Set(value); }
  bool ViewMergedData() const { return view_merged_data_.Get(); }
  void SetViewMergedData(bool value) { view_merged_data_.Set(value); }
  MailMergeCustomSeparators& CustomSeparators() { return custom_separators_; }
  const MailMergeCustomSeparators& CustomSeparators() const { return custom_separators_; }
  // Copies into the owned object.
  void SetCustomSeparators(const MailMergeCustomSeparators& value) {
    custom_separators_.Assign(&value);
  }
  void Assign(const RichEditMailMergeOptions& source);

 protected:
  void DoReset() override;

 private:
  void Unwatch();

  Option<IMailMergeDataSource*> data_source_{*this, Action::DataSource, nullptr, OptionUse::Kept};
  Option<bool> keep_last_paragraph_{*this, std::nullopt, false};
  Option<bool> view_merged_data_{*this, Action::ViewMergedData, false};
  MailMergeCustomSeparators custom_separators_;
  EventToken destroying_token_ = kNoEventToken;
};

}  // namespace qw

// The table of contents: a TOC field whose result is one paragraph per entry (a heading, a TC
// field or a caption numbered by a SEQ field), each with the page number as a PAGEREF field to a
// bookmark on the entry, optionally a link to it, and the table-of-contents style of its level.
// The entries are collected by a walk over the document while the fields of an update prepare;
// the page numbers are filled in when the field is calculated.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/export/document_model_exporter.h"
#include "model/fields/calculated_field_base.h"

namespace qw {

class Bookmark;
class DocumentModel;
class IDocumentLayoutService;
class RandomSource;

struct StyleOutlineLevelInfo {
  std::u16string style_name;
  int32_t outline_level = 0;
  friend bool operator==(const StyleOutlineLevelInfo&, const StyleOutlineLevelInfo&) = default;
};

// What the switches of a TOC field ask of its entries.
class TocGeneratorOptions {
 public:
  const std::vector<StyleOutlineLevelInfo>& AdditionalStyles() const { return additional_styles_; }
  void SetAdditionalStyles(std::vector<StyleOutlineLevelInfo> value) {
    additional_styles_ = std::move(value);
  }
  const std::optional<std::u16string>& BookmarkName() const { return bookmark_name_; }
  void SetBookmarkName(std::optional<std::u16string> value) { bookmark_name_ = std::move(value); }
  bool CreateHyperlinks() const { return create_hyperlinks_; }
  void SetCreateHyperlinks(bool value) { create_hyperlinks_ = value; }
  const std::optional<std::u16string>& Delimiter() const { return delimiter_; }
  void SetDelimiter(std::optional<std::u16string> value) { delimiter_ = std::move(value); }
  const std::optional<std::u16string>& EntriesGroupId() const { return entries_group_id_; }
  void SetEntriesGroupId(std::optional<std::u16string> value) {
    entries_group_id_ = std::move(value);
  }
  const std::vector<int32_t>& EntriesLevels() const { return entries_levels_; }
  void SetEntriesLevels(std::vector<int32_t> value) { entries_levels_ = std::move(value); }
  const std::vector<int32_t>& HeaderLevels() const { return header_levels_; }
  void SetHeaderLevels(std::vector<int32_t> value) { header_levels_ = std::move(value); }
  const std::vector<int32_t>& NoPageNumberLevels() const { return no_page_number_levels_; }
  void SetNoPageNumberLevels(std::vector<int32_t> value) {
    no_page_number_levels_ = std::move(value);
  }
  const std::optional<std::u16string>& PageNumberSeparator() const {
    return page_number_separator_;
  }
  void SetPageNumberSeparator(std::optional<std::u16string> value) {
    page_number_separator_ = std::move(value);
  }
  const std::optional<std::u16string>& PrefixedSequenceId() const { return prefixed_sequence_id_; }
  void SetPrefixedSequenceId(std::optional<std::u16string> value) {
    prefixed_sequence_id_ = std::move(value);
  }
  const std::optional<std::u16string>& SequenceId() const { return sequence_id_; }
  void SetSequenceId(std::optional<std::u16string> value) { sequence_id_ = std::move(value); }
  bool UseParagraphOutlineLevel() const { return use_paragraph_outline_level_; }
  void SetUseParagraphOutlineLevel(bool value) { use_paragraph_outline_level_ = value; }

 private:
  std::vector<StyleOutlineLevelInfo> additional_styles_;
  std::optional<std::u16string> bookmark_name_;
  bool create_hyperlinks_ = false;
  std::optional<std::u16string> delimiter_;
  std::optional<std::u16string> entries_group_id_;
  std::vector<int32_t> entries_levels_;
  std::vector<int32_t> header_levels_;
  std::vector<int32_t> no_page_number_levels_;
  std::optional<std::u16string> page_number_separator_ = std::u16string();
  std::optional<std::u16string> prefixed_sequence_id_;
  std::optional<std::u16string> sequence_id_;
  bool use_paragraph_outline_level_ = false;
};

class TocField : public CalculatedFieldBase {
 public:
  TocField();
  // A field prepared and then never calculated (a locked one) ends its result model's update.
  ~TocField() override;
  static std::unique_ptr<CalculatedFieldBase> CreateField() { return std::make_unique<TocField>(); }
  std::u16string GetFieldTypeName() const override { return u"TOC"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  bool CanUseSwitchWithoutArgument(std::u16string_view field_switch) const override;
  bool CanPrepare() const override { return true; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  void BeforeCalculateFields(PieceTable& source_piece_table, Field& document_field) override;

  TocGeneratorOptions& Options() { return options_; }
  const TocGeneratorOptions& Options() const { return options_; }

  // The levels "a-b" names (a to b, b not below a); else those of `default_value`; else none.
  static std::vector<int32_t> ParseLevels(const std::optional<std::u16string>& value,
                                          const std::optional<std::u16string>& default_value);

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table,
                                   MailMergeDataMode mail_merge_data_mode,
                                   Field& document_field) override;

 private:
  // Ends the result model's update, when one was begun, and lets go of what the field held.
  void ReleasePrepared();

  TocGeneratorOptions options_;
  std::unique_ptr<DocumentModel> target_model_;
  std::shared_ptr<IDocumentLayoutService> document_layout_service_;
  FieldList fields_to_update_;
  bool target_update_begun_ = false;
};

// The walk that collects the entries of a table of contents into the result model.
class TocGenerator : public DocumentModelExporter {
 public:
  // Tries of random "_Toc" names before a counted name is taken.
  static constexpr int32_t kMaxRandomNameTries = 100;

  TocGenerator(qw::DocumentModel* document_model, qw::DocumentModel* target_document_model,
               const TocGeneratorOptions& options, int32_t right_tab_position);
  ~TocGenerator() override;

  using DocumentModelExporter::Export;
  // The entries go to the result model, never to a stream.
  void Export(Stream&) override {}
  std::u16string ClassName() const override { return u"TocGenerator"; }
  // A "_Toc" name no bookmark of the story has: random numbers from the document's random source
  // (or one seeded from the clock), then counted names, so the search always ends.
  virtual std::u16string GenerateBookmarkName(qw::PieceTable& piece_table);

 protected:
  void ExportDocument() override;
  void ExportParagraphs(int32_t from, int32_t to) override;
  void ExportRun(int32_t run_index) override;
  void ExportFieldCodeStartRun(const FieldCodeStartRun& run) override;
  int32_t ExportParagraph(const Paragraph& paragraph) override;
  void ExportParagraphRun(const ParagraphRun& run) override;
  void ExportTextRun(const TextRun& run) override;
  void ExportInlinePictureRun(const InlinePictureRun& run) override;
  void ExportSectionHeadersFooters(Section&) override {}
  bool HasVisitableDocumentIntervals() const override { return false; }
  void ExportIntervalBoundaries(int32_t, int32_t) override {}
  void PushVisitableDocumentIntervalBoundaryIterator() override {}
  void PopVisitableDocumentIntervalBoundaryIterator() override {}
  bool ShouldExportHiddenText() const override { return false; }

 private:
  void AddEntry(const std::u16string& text, const Bookmark& bookmark, int32_t level);
  int32_t GetOutlineLevel(const Paragraph& paragraph) const;
  bool IsInsideTocField(const Paragraph& paragraph) const;
  Bookmark& GetHeadingBookmark(const Paragraph& paragraph);
  Bookmark& GetEntryBookmark(const Field& field, int32_t text_length);
  // The bookmark of the story over [start, end), reused when there is one, else a new one.
  Bookmark& FindOrCreateBookmark(int32_t start, int32_t end);
  void ApplyTocStyle(Paragraph& paragraph, int32_t level);
  void AnalyzeField(Field& field);
  int32_t TargetEndPosition() const;

  qw::DocumentModel* target_document_model_;  // not owned
  std::u16string paragraph_text_;
  const TocGeneratorOptions& options_;
  FieldList toc_fields_;
  int32_t right_tab_position_;
  bool analyze_fields_ = false;
  int32_t start_paragraph_ = 0;
  int32_t end_paragraph_ = -1;
  int32_t start_run_ = 0;
  int32_t end_run_ = -1;
  int32_t current_run_index_ = -1;
  int32_t current_paragraph_outline_level_ = -1;
  std::u16string page_number_prefix_;
  int32_t numbering_list_indent_ = -1;
  const Paragraph* current_paragraph_ = nullptr;
  std::unique_ptr<RandomSource> own_random_;
  int32_t name_counter_ = 0;
  // The story's bookmarks by the range they cover, the first in the collection for each range;
  // made on the first lookup, so that many headings never walk all bookmarks each. Nothing else
  // adds or removes bookmarks while the entries are collected.
  std::optional<std::unordered_map<uint64_t, Bookmark*>> bookmarks_by_range_;
};

}  // namespace qw

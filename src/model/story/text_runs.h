// The runs of a story's text and the kinds of run.
//
// Grammar of a story: runs in story order; every paragraph is a range of runs that ends with one
// ParagraphRun (U+000D in the buffer), or a SectionRun (U+001D) for the last paragraph of a
// section. A field is FieldCodeStartRun "{", code runs, FieldCodeEndRun "}", result runs and
// FieldResultEndRun U+203A; fields nest by these marks. A mark run is one character long and never
// joins a neighbour; text runs join when they are adjacent in both the story and the buffer and
// carry the same formatting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "base/enum_set.h"
#include "model/core/document_model_change_actions.h"
#include "model/core/run_base.h"
#include "model/core/utils_types.h"
#include "model/formatting/character_properties.h"
#include "model/story/index_or_object.h"
#include "model/story/run_history_items.h"
#include "model/story/simple_document_model_exporter.h"
#include "model/story/text_run_collection.h"

namespace qw {

class ChunkedStringBuilder;
class InputPosition;
class RunMergedCharacterPropertiesCachedResult;
class SimpleDocumentModel;
class SimpleDocumentModelCopyManager;
class SimpleParagraph;
class SimplePieceTable;
class TextWriter;

// The index in the document's font cache of the font that the formatting asks for under
// `font_name`: its size, bold, italic and script. Raises when the document has no font cache.
int32_t CalculateFontIndex(const SimpleDocumentModel& document_model, std::u16string_view font_name,
                           const CharacterFormattingInfo& formatting);

class TextRunBase : public RunBase {
 public:
  TextRunBase(SimpleParagraph* paragraph, int32_t start_index, int32_t length);
  ~TextRunBase() override;
  static constexpr bool IsKind(RunKind) { return true; }

  // The run's own formatting; values it leaves unset come from its style, then its paragraph.
  // The object is made when first asked for: most runs keep the formatting they were made with,
  // and until then the run holds only its index in the document's cache.
  qw::CharacterProperties& CharacterProperties() const;
  // The index and the record of the run's own formatting, read without making the object.
  int32_t CharacterPropertiesIndex() const;
  const CharacterFormattingBase& CharacterPropertiesInfo() const;
  // Back to the document's default character formatting, as one undoable change.
  void ResetCharacterProperties() { CharacterProperties().Reset(); }
  // The resolved formatting, kept as an index into the document's merged-formatting cache and
  // recomputed after anything that can change it resets the index.
  const CharacterFormattingInfo& MergedCharacterFormatting() const;
  MergedCharacterProperties GetMergedCharacterProperties() const;
  // The same resolution for many runs in a row: runs of one paragraph with the same style and
  // properties merge once, through the result they share.
  void EnsureMergedCharacterFormattingCacheIndexCalculated(
      RunMergedCharacterPropertiesCachedResult& cached_result) const;
  virtual MergedCharacterProperties GetParentMergedCharacterProperties() const;
  // False here; text runs compare style, options and every used value.
  virtual bool MatchFormatting(const CharacterFormattingInfo& info,
                               CharacterFormattingOptions options, int32_t style_index) const;

  // The resolved values.
  bool AllCaps() const { return MergedCharacterFormatting().all_caps; }
  AlphaColor BackColor() const { return MergedCharacterFormatting().back_color; }
  int32_t DoubleFontSize() const { return MergedCharacterFormatting().double_font_size; }
  bool FontBold() const { return MergedCharacterFormatting().font_bold; }
  AlphaColor ForeColor() const { return MergedCharacterFormatting().fore_color; }
  bool FontItalic() const { return MergedCharacterFormatting().font_italic; }
  std::u16string FontName() const { return MergedCharacterFormatting().font_name; }
  UnderlineType FontUnderlineType() const {
    return MergedCharacterFormatting().font_underline_type;
  }
  StrikeoutType FontStrikeoutType() const {
    return MergedCharacterFormatting().font_strikeout_type;
  }
  bool Hidden() const { return MergedCharacterFormatting().hidden; }
  bool NoProof() const { return MergedCharacterFormatting().no_proof; }
  CharacterFormattingScript Script() const { return MergedCharacterFormatting().script; }
  AlphaColor StrikeoutColor() const { return MergedCharacterFormatting().strikeout_color; }
  bool StrikeoutWordsOnly() const { return MergedCharacterFormatting().strikeout_words_only; }
  AlphaColor UnderlineColor() const { return MergedCharacterFormatting().underline_color; }
  bool UnderlineWordsOnly() const { return MergedCharacterFormatting().underline_words_only; }

  // What the run's properties object asks of the run: a change is undone through the run's
  // index, and it affects this run alone.
  std::unique_ptr<IndexChangedHistoryItemCore> CreateCharacterPropertiesChangedHistoryItem(
      const IndexChange& change);
  void ObtainCharacterPropertiesAffectedRange(ObtainAffectedRangeEventArgs& args) const;

  SimpleParagraph* Paragraph() const;
  SimplePieceTable* PieceTable() const;

  int32_t CharacterStyleIndex() const { return character_style_index_; }
  // Through the history: one undo item, nothing when unchanged.
  void SetCharacterStyleIndex(int32_t value);
  // The input position's formatting and style become the run's (one undoable change each).
  void ApplyFormatting(const InputPosition& position, bool force_visible);
  // Used by the history item that changes the style: stores it, forgets the cached formatting and
  // asks for relayout of this run alone.
  void SetCharacterStyleIndexCore(int32_t value);

  virtual RowProcessingFlags GetRowProcessingFlags() const {
    return UnpackRowProcessingFlags(row_processing_flags_);
  }
  virtual void SetRowProcessingFlags(RowProcessingFlags value) {
    row_processing_flags_ = PackRowProcessingFlags(value);
  }
  // The other run's flags without ProcessLayoutDependentText.
  void CopyRowProcessingFlags(const TextRunBase& run);

  int32_t MergedCharacterFormattingCacheIndex() const {
    return merged_character_formatting_cache_index_;
  }
  void ResetMergedCharacterFormattingIndex();
  void ResetCachedFormatting() override;
  void ResetCachedIndices(ResetFormattingCacheType type);

  // The run's characters in the buffer: [StartIndex, StartIndex + Length).
  virtual std::u16string GetTextFast(const ChunkedStringBuilder& buffer) const;
  // Buffer characters StartIndex + from .. StartIndex + to, both included.
  virtual std::u16string GetText(const ChunkedStringBuilder& buffer, int32_t from,
                                 int32_t to) const;
  // What a field-code scanner reads for the run.
  virtual std::u16string GetRawText(const ChunkedStringBuilder& buffer) const {
    return GetTextFast(buffer);
  }
  virtual std::u16string GetPlainText(const ChunkedStringBuilder& buffer) const {
    return GetTextFast(buffer);
  }
  virtual std::u16string GetPlainText(const ChunkedStringBuilder& buffer, int32_t from,
                                      int32_t to) const {
    return GetText(buffer, from, to);
  }
  std::u16string GetNonEmptyText(const ChunkedStringBuilder& buffer) const;
  std::u16string Text() const;

  // The run's object with a size on the page (a picture), or nullptr for a run of characters.
  virtual IRectangularObject* GetRectangularObject() { return nullptr; }

  virtual void AfterRunInserted() {}
  virtual void BeforeRunRemoved() {}
  // Hands the run to the writer, which tells the kinds of run apart.
  virtual void Export(ISimpleDocumentModelExporter& exporter) const { exporter.Export(*this); }
  virtual bool CanJoinWith(const TextRunBase* next_run) const = 0;
  virtual bool CanPlaceCaretBefore() const = 0;
  // Inserts an equivalent run at the copy manager's target position and returns it.
  virtual TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const = 0;

  // Takes the other run's style, cached indexes and flags (the formatting copy without history).
  void InheritStyleAndFormattingFromCore(const TextRunBase& run, bool force_visible);
  // The target run takes this run's character formatting and style, as far as the target
  // document allows them; the style is copied into the target document when it lacks it.
  void CopyFormattingCore(TextRunBase& target_run) const;
  // Takes the source run's formatting and style whatever the document allows: field marks must
  // look in the copy as they did.
  void CopyCharacterPropertiesFrom(const TextRunBase& source_run);
  // Among the paragraph's runs, then the whole list; the internal error when in neither.
  int32_t GetRunIndex() const;

  // One line each: the kind of run, StartIndex, Length, FontName, ForeColor and BackColor as
  // "A:a;R:r;G:g;B:b", Hidden and Text. For looking at a story while debugging.
  void WriteDebugVisualizerData(TextWriter& writer) const;

 protected:
  // The index of the run's font in the document's font cache (its name, size, bold, italic and
  // script); raises when the document has none.
  int32_t CalculateFontIndex() override;
  // Core looks up any font name; the override above asks for the run's own.
  int32_t CalculateFontIndexCore(std::u16string_view font_name) const;

 private:
  const qw::MergedCharacterProperties& GetMergedCharacterProperties(
      RunMergedCharacterPropertiesCachedResult& cached_result) const;
  // Keeps the merged formatting as an index into the document's cache, with the row processing
  // flags it implies.
  void StoreMergedCharacterFormatting(const qw::MergedCharacterProperties& merged) const;
  static RowProcessingFlags CalculateRowProcessingFlags(const CharacterFormattingInfo& info);
  // The index of this run's style in the target document, copied there when missing.
  int32_t CopyCharacterStyleTo(SimpleDocumentModel& target_model) const;

  // The properties object with the owner it calls back; the run itself is no container, which
  // would cost every run the owner's interfaces.
  class OwnProperties;

  // The flags fit in 16 bits; a run keeps them so rather than in the 64 of their set.
  static uint16_t PackRowProcessingFlags(RowProcessingFlags flags);
  static RowProcessingFlags UnpackRowProcessingFlags(uint16_t bits);

  mutable int32_t merged_character_formatting_cache_index_ = -1;
  mutable IndexOrObject<OwnProperties> own_properties_;
  int32_t character_style_index_ = 0;
  mutable uint16_t row_processing_flags_ = 0;
};

class ChangeCharacterStyleIndexHistoryItem : public RichEditHistoryItem {
 public:
  ChangeCharacterStyleIndexHistoryItem(SimplePieceTable* piece_table, int32_t run_index,
                                       int32_t old_index, int32_t new_index);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  int32_t run_index_;
  int32_t old_index_;
  int32_t new_index_;
};

// The undo item of a change to a run's character properties; it finds the run by index, so it
// never holds a run that may have been freed.
// A change of one run's index-based properties; the run is found again by its index.
class RunPropertiesChangedHistoryItemBase : public IndexChangedHistoryItemCore {
 public:
  RunPropertiesChangedHistoryItemBase(SimplePieceTable* piece_table, int32_t run_index,
                                      const IndexChange& change);
  int32_t RunIndex() const { return run_index_; }
  SimplePieceTable* PieceTable() const { return piece_table_; }

 protected:
  // nullptr when the story has no run at RunIndex.
  TextRunBase* Run() const;

 private:
  SimplePieceTable* const piece_table_;  // not owned
  const int32_t run_index_;
};

class RunCharacterPropertiesChangedHistoryItem : public RunPropertiesChangedHistoryItemBase {
 public:
  using RunPropertiesChangedHistoryItemBase::RunPropertiesChangedHistoryItemBase;
  IndexBasedObject* GetObject() override;
};

class TextRun : public TextRunBase {
 public:
  using TextRunBase::TextRunBase;
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::Text, RunKind::EndNote);
  }
  RunKind Kind() const override { return RunKind::Text; }

  virtual bool IsFieldMarkRun() const { return false; }
  virtual bool IsFieldSymbolRun() const { return false; }
  bool CanJoinWith(const TextRunBase* next_run) const override;
  bool CanPlaceCaretBefore() const override { return true; }
  bool MatchFormatting(const CharacterFormattingInfo& info, CharacterFormattingOptions options,
                       int32_t style_index) const override;
  // Upper-cased in the current culture when the run is all caps (the buffer keeps the typed case).
  std::u16string GetText(const ChunkedStringBuilder& buffer, int32_t from,
                         int32_t to) const override;
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
  // Inserts this run's text at the copy manager's target position and answers the new run.
  TextRunBase* CopyContentCore(SimpleDocumentModelCopyManager& copy_manager) const;
  // The run that a split creates for the second half.
  virtual std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph, int32_t start_index,
                                                 int32_t length) const;
};

class SpecialTextRun : public TextRun {
 public:
  using TextRun::TextRun;
  RowProcessingFlags GetRowProcessingFlags() const override {
    return TextRun::GetRowProcessingFlags() |
           RowProcessingFlags{RowProcessingFlag::ProcessSpecialTextBoxes};
  }
};

class SeparatorTextRun : public TextRun {
 public:
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::Separator; }
  RunKind Kind() const override { return RunKind::Separator; }
  SeparatorTextRun(SimpleParagraph* paragraph, int32_t start_index)
      : TextRun(paragraph, start_index, 1) {}
  std::u16string GetTextFast(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetRawText(const ChunkedStringBuilder&) const override { return u"|"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return {};
  }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
};

// One character whose length never changes.
template <typename Base>
class FixedLengthRun : public Base {
 public:
  FixedLengthRun(SimpleParagraph* paragraph, int32_t start_index)
      : Base(paragraph, start_index, 1) {}
  void SetLength(int32_t) override {}
  bool IsFieldMarkRun() const override { return true; }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  std::u16string GetTextFast(const ChunkedStringBuilder&) const override { return {}; }
};

class FieldResultEndRun : public FixedLengthRun<TextRun> {
 public:
  using FixedLengthRun::FixedLengthRun;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FieldResultEnd; }
  RunKind Kind() const override { return RunKind::FieldResultEnd; }
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
  std::u16string GetRawText(const ChunkedStringBuilder&) const override { return u" "; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return {};
  }
};

class FieldSymbolRun : public TextRun {
 public:
  using TextRun::TextRun;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FieldSymbol; }
  RunKind Kind() const override { return RunKind::FieldSymbol; }
  bool IsFieldSymbolRun() const override { return true; }
};

class FieldCodeRunBase : public FixedLengthRun<SpecialTextRun> {
 public:
  using FixedLengthRun::FixedLengthRun;
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::FieldCodeStart, RunKind::FieldCodeEnd);
  }
  // A mark of the same kind at the copy manager's target position, looking as this one does.
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;

 protected:
  // Inserts a mark of this kind into the story; answers its run index.
  virtual int32_t InsertFieldCodeRunCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                                         int32_t log_position) const = 0;
};

class FieldCodeStartRun : public FieldCodeRunBase {
 public:
  using FieldCodeRunBase::FieldCodeRunBase;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FieldCodeStart; }
  RunKind Kind() const override { return RunKind::FieldCodeStart; }
  std::u16string GetRawText(const ChunkedStringBuilder&) const override { return u"{"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return u"\u0013"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return u"\u0013";
  }

 protected:
  int32_t InsertFieldCodeRunCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                                 int32_t log_position) const override;
};

class FieldCodeEndRun : public FieldCodeRunBase {
 public:
  using FieldCodeRunBase::FieldCodeRunBase;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FieldCodeEnd; }
  RunKind Kind() const override { return RunKind::FieldCodeEnd; }
  std::u16string GetRawText(const ChunkedStringBuilder&) const override { return u"}"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return u"\u0015"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return u"\u0015";
  }

 protected:
  int32_t InsertFieldCodeRunCore(SimplePieceTable& piece_table, int32_t paragraph_index,
                                 int32_t log_position) const override;
};

class ParagraphRun : public TextRunBase {
 public:
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::Paragraph, RunKind::Section);
  }
  RunKind Kind() const override { return RunKind::Paragraph; }
  ParagraphRun(SimpleParagraph* paragraph, int32_t start_index)
      : TextRunBase(paragraph, start_index, 1) {}
  bool IsValidLength(int32_t value) const override { return value == 1; }
  std::u16string GetTextFast(const ChunkedStringBuilder&) const override { return {}; }
  std::u16string GetRawText(const ChunkedStringBuilder&) const override { return u"\r"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&) const override { return u"\r\n"; }
  std::u16string GetPlainText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return u"\r\n";
  }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  // Paragraph marks are copied by the copy manager's paragraph path: an internal error here.
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
};

// The run whose formatting line numbers are drawn with; its paragraph's formatting plays no part.
class LineNumberCommonRun : public TextRunBase {
 public:
  using TextRunBase::TextRunBase;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::LineNumber; }
  RunKind Kind() const override { return RunKind::LineNumber; }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return false; }
  // Line numbers are drawn by the layout, never written into a file.
  void Export(ISimpleDocumentModelExporter&) const override {}
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
  MergedCharacterProperties GetParentMergedCharacterProperties() const override;
};

class SectionRun : public ParagraphRun {
 public:
  using ParagraphRun::ParagraphRun;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::Section; }
  RunKind Kind() const override { return RunKind::Section; }
  // A paragraph mark over the same character with the same style and formatting.
  std::unique_ptr<ParagraphRun> CreateParagraphRun() const;
};

}  // namespace qw

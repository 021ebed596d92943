// Text only the layout can know: a page number or the number of a footnote or endnote reference
// stands in its story as one '#' in a run that carries the formatting which computes the text
// when the layout formats the run. Note references also point to their note.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/object_measurer.h"
#include "model/story/run_history_items.h"
#include "model/story/text_runs.h"

namespace qw {

class DocumentModel;
class FootNoteBase;
class FootNoteBaseCollection;
class PieceTable;
class Section;
class SectionFootNote;

// What a layout-dependent text asks of the layout's formatter while it formats the run; the model
// declares it and the layout implements it.
class ILayoutDependentTextFormatter {
 public:
  // The story being formatted.
  virtual qw::PieceTable& PieceTable() const = 0;
  // Where the formatter stands: the log position of the run plus the offset inside it.
  virtual int32_t CurrentLogPosition() const = 0;
  // The number the layout's counter of that name gives the reference at `log_position`: the one
  // it had, else the counter's next.
  virtual int32_t IncrementCounter(std::u16string_view counter_name, int32_t log_position) = 0;
  // The section being laid out, or nullptr.
  virtual const Section* CurrentSection() const = 0;
  // The ordinal of the page a header or footer is laid out for, or -1 when the formatter lays
  // out no such page; then the page being laid out is the last of the layout's PageCount.
  virtual int32_t PageNumberSourceOrdinal() const { return -1; }
  virtual int32_t PageCount() const { return 0; }
  // The pages of the section the page being laid out began in, so far; in the final pass all
  // of them.
  virtual int32_t SectionPageCount() const { return 0; }

 protected:
  ~ILayoutDependentTextFormatter() = default;
};

// Computes the text of a layout-dependent run. Where a field's numeric or general switches write
// the number, the field's kind of formatting writes it (FormatWithSwitches); otherwise the number
// is shown in the implicit format of its kind.
class FieldResultFormatting {
 public:
  FieldResultFormatting(std::optional<std::u16string> numeric_formatting,
                        std::vector<std::u16string> general_formatting)
      : numeric_formatting_(std::move(numeric_formatting)),
        general_formatting_(std::move(general_formatting)) {}
  virtual ~FieldResultFormatting() = default;
  FieldResultFormatting(const FieldResultFormatting&) = default;
  FieldResultFormatting& operator=(const FieldResultFormatting&) = delete;

  const std::optional<std::u16string>& NumericFormatting() const { return numeric_formatting_; }
  virtual const std::vector<std::u16string>& GeneralFormatting() const {
    return general_formatting_;
  }
  // False: computed when the run is first formatted and not again in the final pass.
  virtual bool RecalculateOnSecondaryFormatting() const = 0;
  // `formatter` is the final pass's in the final pass (it knows the page's counts only), or null.
  virtual int32_t GetNumberValue(ILayoutDependentTextFormatter* formatter,
                                 qw::DocumentModel& document_model) const = 0;
  virtual std::unique_ptr<FieldResultFormatting> Clone() const = 0;
  virtual std::u16string ApplyImplicitFormatting(ILayoutDependentTextFormatter*,
                                                 std::u16string value, int32_t) const {
    return value;
  }
  // The text to show; in the final pass `formatter` knows the page's counts only, or is null.
  std::u16string GetValue(ILayoutDependentTextFormatter* formatter,
                          qw::DocumentModel& document_model) const;
  std::u16string GetValue(ILayoutDependentTextFormatter& formatter,
                          qw::DocumentModel& document_model) const {
    return GetValue(&formatter, document_model);
  }

 protected:
  // True when a numeric switch or a general switch other than the result options is set.
  bool HasFormattingSwitches() const;
  // The number as the switches write it; plain digits here, for a run that knows no switches.
  virtual std::u16string FormatWithSwitches(int32_t number,
                                            qw::DocumentModel& document_model) const;

 private:
  std::optional<std::u16string> numeric_formatting_;
  std::vector<std::u16string> general_formatting_;
};

// Note numbers: the layout numbers references in the order it first meets them.
class FootNoteNumberResultFormattingBase : public FieldResultFormatting {
 public:
  FootNoteNumberResultFormattingBase() : FieldResultFormatting(std::nullopt, {}) {}
  bool RecalculateOnSecondaryFormatting() const override { return false; }
  // Only the layout's first pass numbers notes: without a formatter, the internal error.
  int32_t GetNumberValue(ILayoutDependentTextFormatter* formatter,
                         qw::DocumentModel& document_model) const override;
  int32_t GetValueCore(ILayoutDependentTextFormatter& formatter,
                       qw::DocumentModel& document_model) const;
  // The counter value in the numbering format of the current section's note settings.
  std::u16string ApplyImplicitFormatting(ILayoutDependentTextFormatter* formatter,
                                         std::u16string value, int32_t int_value) const override;
  // Of a note story: where its reference stands in the story that holds it; -1 without one.
  static int32_t GetReferenceLogPosition(const qw::PieceTable& note_story);
  virtual std::u16string_view GetCounterName() const = 0;
  virtual const SectionFootNote& GetSectionNoteSettings(const Section& section) const = 0;
  const SectionFootNote* GetNoteSettings(ILayoutDependentTextFormatter* formatter) const;
};

class FootNoteNumberResultFormatting final : public FootNoteNumberResultFormattingBase {
 public:
  // The process-wide instance that every new footnote reference clones.
  static const FootNoteNumberResultFormatting& Shared();
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<FootNoteNumberResultFormatting>();
  }
  std::u16string_view GetCounterName() const override;
  const SectionFootNote& GetSectionNoteSettings(const Section& section) const override;
};

class EndNoteNumberResultFormatting final : public FootNoteNumberResultFormattingBase {
 public:
  static const EndNoteNumberResultFormatting& Shared();
  std::unique_ptr<FieldResultFormatting> Clone() const override {
    return std::make_unique<EndNoteNumberResultFormatting>();
  }
  std::u16string_view GetCounterName() const override;
  const SectionFootNote& GetSectionNoteSettings(const Section& section) const override;
};

class LayoutDependentTextRun : public TextRun {
 public:
  static constexpr char16_t kPlaceholder = u'#';
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::LayoutDependentText, RunKind::EndNote);
  }
  RunKind Kind() const override { return RunKind::LayoutDependentText; }

  LayoutDependentTextRun(SimpleParagraph* paragraph, int32_t start_index,
                         std::unique_ptr<qw::FieldResultFormatting> formatting);
  ~LayoutDependentTextRun() override;

  qw::FieldResultFormatting* FieldResultFormatting() const {
    return field_result_formatting_.get();
  }
  void SetFieldResultFormatting(std::unique_ptr<qw::FieldResultFormatting> value) {
    field_result_formatting_ = std::move(value);
  }

  RowProcessingFlags GetRowProcessingFlags() const override {
    return TextRun::GetRowProcessingFlags() |
           RowProcessingFlags{RowProcessingFlag::ProcessLayoutDependentText};
  }
  bool CanJoinWith(const TextRunBase*) const override { return false; }
  bool CanPlaceCaretBefore() const override { return true; }
  // Always the placeholder, whatever the layout shows.
  std::u16string GetText(const ChunkedStringBuilder&, int32_t, int32_t) const override {
    return u"#";
  }
  // Measures what the layout shows for the run, not the placeholder.
  void Measure(IObjectMeasurer& measurer, BoxInfo& box_info, std::u16string_view shown_text,
               const FontInfo& font_info) const {
    measurer.MeasureText(box_info, shown_text, font_info);
  }
  [[nodiscard]] bool TryAdjustEndPositionToFit() const { return false; }
  TextRunBase* Copy(SimpleDocumentModelCopyManager& copy_manager) const override;
  // A new run of the same kind at the copy manager's target position.
  virtual TextRunBase* CopyContent(SimpleDocumentModelCopyManager& copy_manager) const;
  // Such runs are made only by their insertion undo items: the internal error.
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph*, int32_t, int32_t) const override;

 private:
  std::unique_ptr<qw::FieldResultFormatting> field_result_formatting_;
};

// A footnote or endnote reference; NoteIndex is -1 for a reference that lives in a note story.
class FootNoteRunBase : public LayoutDependentTextRun {
 public:
  using LayoutDependentTextRun::LayoutDependentTextRun;
  static constexpr bool IsKind(RunKind kind) {
    return RunKindIn(kind, RunKind::FootNote, RunKind::EndNote);
  }
  int32_t NoteIndex() const { return note_index_; }
  void SetNoteIndex(int32_t value) { note_index_ = value; }
  const FootNoteBaseCollection& NoteCollection() const;
  // Not to be asked of a reference without a note.
  FootNoteBase* Note() const;

  virtual std::u16string_view GetCounterName() const = 0;
  virtual FootNoteBase* CreateNote(qw::DocumentModel& document_model) const = 0;
  virtual const FootNoteBaseCollection& GetNoteCollectionOf(
      const qw::DocumentModel& document_model) const = 0;
  virtual FootNoteRunBase* InsertReferenceRun(qw::PieceTable& target, int32_t paragraph_index,
                                              int32_t log_position, int32_t note_index) const = 0;
  // Into a note story as a reference of its own; elsewhere with a copy of its note.
  TextRunBase* CopyContent(SimpleDocumentModelCopyManager& copy_manager) const override;

 private:
  int32_t note_index_ = -1;
};

class FootNoteRun final : public FootNoteRunBase {
 public:
  using FootNoteRunBase::FootNoteRunBase;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::FootNote; }
  RunKind Kind() const override { return RunKind::FootNote; }
  std::u16string_view GetCounterName() const override;
  FootNoteBase* CreateNote(qw::DocumentModel& document_model) const override;
  const FootNoteBaseCollection& GetNoteCollectionOf(
      const qw::DocumentModel& document_model) const override;
  FootNoteRunBase* InsertReferenceRun(qw::PieceTable& target, int32_t paragraph_index,
                                      int32_t log_position, int32_t note_index) const override;
};

class EndNoteRun final : public FootNoteRunBase {
 public:
  using FootNoteRunBase::FootNoteRunBase;
  static constexpr bool IsKind(RunKind kind) { return kind == RunKind::EndNote; }
  RunKind Kind() const override { return RunKind::EndNote; }
  std::u16string_view GetCounterName() const override;
  FootNoteBase* CreateNote(qw::DocumentModel& document_model) const override;
  const FootNoteBaseCollection& GetNoteCollectionOf(
      const qw::DocumentModel& document_model) const override;
  FootNoteRunBase* InsertReferenceRun(qw::PieceTable& target, int32_t paragraph_index,
                                      int32_t log_position, int32_t note_index) const override;
};

using FootNoteRunBaseList = std::vector<FootNoteRunBase*>;

// Undo items that insert the special runs. Every redo makes a fresh run with its own copy of the
// item's formatting.
class FieldSymbolResultInsertedHistoryItem : public TextRunInsertedHistoryItem {
 public:
  using TextRunInsertedHistoryItem::TextRunInsertedHistoryItem;
  // A field's result: the field is told by nothing run by run.
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::WholeDocument; }

 protected:
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override {
    return std::make_unique<FieldSymbolRun>(paragraph, StartIndex(), NewLength());
  }
};

class LayoutDependentTextRunInsertedHistoryItem : public TextRunInsertedHistoryItem {
 public:
  using TextRunInsertedHistoryItem::TextRunInsertedHistoryItem;
  // Its text follows from the layout (a page number, a note's number).
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::WholeDocument; }
  // Keeps a clone of `value`.
  void SetFieldResultFormatting(const qw::FieldResultFormatting* value) {
    field_result_formatting_ = value ? value->Clone() : nullptr;
  }

 protected:
  std::unique_ptr<qw::FieldResultFormatting> CloneFormatting() const {
    return field_result_formatting_ ? field_result_formatting_->Clone() : nullptr;
  }
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override {
    return std::make_unique<LayoutDependentTextRun>(paragraph, StartIndex(), CloneFormatting());
  }

 private:
  std::unique_ptr<qw::FieldResultFormatting> field_result_formatting_;
};

// The new reference becomes its note's reference run while it is in a story other than a note.
class FootNoteRunInsertedHistoryItemBase : public LayoutDependentTextRunInsertedHistoryItem {
 public:
  using LayoutDependentTextRunInsertedHistoryItem::LayoutDependentTextRunInsertedHistoryItem;
  int32_t NoteIndex() const { return note_index_; }
  void SetNoteIndex(int32_t value) { note_index_ = value; }

 protected:
  virtual std::unique_ptr<FootNoteRunBase> CreateNoteRun(SimpleParagraph* paragraph) const = 0;
  std::unique_ptr<TextRunBase> CreateRun(SimpleParagraph* paragraph) const override;
  void RedoCore() override;
  void BeforeUndo(TextRunBase& run) override;

 private:
  FootNoteBase* ReferencedNote(const FootNoteRunBase& run) const;
  int32_t note_index_ = -1;
};

// Inserts a reference of one kind (FootNoteRun or EndNoteRun).
template <typename NoteRun>
class NoteRunInsertedHistoryItem final : public FootNoteRunInsertedHistoryItemBase {
 public:
  using FootNoteRunInsertedHistoryItemBase::FootNoteRunInsertedHistoryItemBase;

 protected:
  std::unique_ptr<FootNoteRunBase> CreateNoteRun(SimpleParagraph* paragraph) const override {
    return std::make_unique<NoteRun>(paragraph, StartIndex(), CloneFormatting());
  }
};

using FootNoteRunInsertedHistoryItem = NoteRunInsertedHistoryItem<FootNoteRun>;
using EndNoteRunInsertedHistoryItem = NoteRunInsertedHistoryItem<EndNoteRun>;

}  // namespace qw

// The property objects of a section's formatting. Each holds the index of its record in one of
// the document's section caches (section_info_caches.h) and changes it undoably: a setter checks
// its argument, does nothing for the current value, and otherwise moves the index to the record
// with the new value, reporting its change actions for the runs the owning section names through
// OnObtainAffectedRange. Inside BeginUpdate ... EndUpdate the changes make one undo item.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/formatting/index_based_object.h"
#include "model/formatting/section_infos.h"

namespace qw {

class CustomDocumentModel;
class SectionInfoCaches;

// What every section property object shares: binding to the main story and the setter step.
template <typename T>
class SectionPropertiesBase : public RichEditIndexBasedObject<T> {
 public:
  // Bound to the model's main story, at the default record (index 0).
  explicit SectionPropertiesBase(CustomDocumentModel& document_model);

 protected:
  SectionInfoCaches& Caches() const;
  // Assigns `value` through `set` unless `get` already reads it, reporting `actions`.
  template <typename V, typename Getter, typename Setter>
  void Assign(const V& value, Getter get, Setter set, DocumentModelChangeActions actions) {
    if (std::invoke(get, this->Info()) == value) return;
    this->SetPropertyValue([&](T& record) {
      std::invoke(set, record, value);
      return actions;
    });
  }
  // The same for a field the record stores as given.
  template <typename V>
  void Assign(const V& value, V T::*field, DocumentModelChangeActions actions) {
    const auto set = [field](T& record, const V& v) { record.*field = v; };
    Assign(value, field, set, actions);
  }
};

class SectionMargins : public SectionPropertiesBase<MarginsInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  int32_t Left() const { return Info().left; }
  void SetLeft(int32_t value);  // >= 0
  int32_t Right() const { return Info().right; }
  void SetRight(int32_t value);  // >= 0
  int32_t Top() const { return Info().top; }
  void SetTop(int32_t value);  // negative values are stored
  int32_t Bottom() const { return Info().bottom; }
  void SetBottom(int32_t value);  // negative values are stored
  int32_t Gutter() const { return Info().gutter; }
  void SetGutter(int32_t value);  // >= 0
  SectionGutterAlignment GutterAlignment() const { return Info().gutter_alignment; }
  void SetGutterAlignment(SectionGutterAlignment value);
  int32_t HeaderOffset() const { return Info().header_offset; }
  void SetHeaderOffset(int32_t value);  // >= 0
  int32_t FooterOffset() const { return Info().footer_offset; }
  void SetFooterOffset(int32_t value);  // >= 0

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class SectionPage : public SectionPropertiesBase<PageInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  int32_t Width() const { return Info().width; }
  void SetWidth(int32_t value);  // > 0
  int32_t Height() const { return Info().height; }
  void SetHeight(int32_t value);  // > 0
  // Size and paper kind stay as they are: the caller keeps them in step.
  bool Landscape() const { return Info().landscape; }
  void SetLandscape(bool value);
  RichEditPaperKind PaperKind() const { return Info().paper_kind; }
  void SetPaperKind(RichEditPaperKind value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class SectionGeneralSettings : public SectionPropertiesBase<GeneralSectionInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  // The paper sources and the form-fields flag change no layout: they report no actions but
  // are still undoable.
  bool OnlyAllowEditingOfFormFields() const { return Info().only_allow_editing_of_form_fields; }
  void SetOnlyAllowEditingOfFormFields(bool value);
  bool DifferentFirstPage() const { return Info().different_first_page; }
  void SetDifferentFirstPage(bool value);
  int32_t FirstPagePaperSource() const { return Info().first_page_paper_source; }
  void SetFirstPagePaperSource(int32_t value);
  int32_t OtherPagePaperSource() const { return Info().other_page_paper_source; }
  void SetOtherPagePaperSource(int32_t value);
  qw::TextDirection TextDirection() const { return Info().text_direction; }
  void SetTextDirection(qw::TextDirection value);
  VerticalAlignment VerticalTextAlignment() const { return Info().vertical_text_alignment; }
  void SetVerticalTextAlignment(VerticalAlignment value);
  RichEditSectionStartType StartType() const { return Info().start_type; }
  void SetStartType(RichEditSectionStartType value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class SectionPageNumbering : public SectionPropertiesBase<PageNumberingInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  int32_t ChapterHeaderStyle() const { return Info().chapter_header_style; }
  void SetChapterHeaderStyle(int32_t value);  // >= 0
  qw::NumberingFormat NumberingFormat() const { return Info().numbering_format; }
  void SetNumberingFormat(qw::NumberingFormat value);
  char16_t ChapterSeparator() const { return Info().chapter_separator; }
  void SetChapterSeparator(char16_t value);
  int32_t FirstPageNumber() const { return Info().first_page_number; }
  void SetFirstPageNumber(int32_t value);
  // Switching continuation off without a first page number also sets it to 1, in one change.
  bool ContinueNumbering() const { return Info().ContinueNumbering(); }
  void SetContinueNumbering(bool value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class SectionColumns : public SectionPropertiesBase<ColumnsInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  bool EqualWidthColumns() const { return Info().equal_width_columns; }
  void SetEqualWidthColumns(bool value);
  bool DrawVerticalSeparator() const { return Info().draw_vertical_separator; }
  void SetDrawVerticalSeparator(bool value);
  int32_t Space() const { return Info().space; }
  void SetSpace(int32_t value);  // >= 0
  // Any value is stored (files round-trip it); GetActualColumnsCount is at least 1.
  int32_t ColumnCount() const { return Info().column_count; }
  void SetColumnCount(int32_t value);
  int32_t GetActualColumnsCount() const { return Info().GetActualColumnsCount(); }
  // The writers store columns only when equal width, count, spacing or the separator differ
  // from the document's default columns; the explicit column list is not compared.
  bool DiffersFromDefault() const;

  // A view of the current record's columns. The items belong to a cached record that other
  // sections may share, so the view cannot change them.
  ColumnInfoView GetColumns() const { return Info().ColumnsView(); }
  // Replaces the explicit column list as a whole (one undo item; the other values stay).
  void SetColumns(std::vector<std::unique_ptr<ColumnInfo>> columns);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class SectionLineNumbering : public SectionPropertiesBase<LineNumberingInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  int32_t Distance() const { return Info().distance; }
  void SetDistance(int32_t value);  // >= 0
  int32_t StartingLineNumber() const { return Info().starting_line_number; }
  void SetStartingLineNumber(int32_t value);  // >= 0
  // 0 turns line numbering off.
  int32_t Step() const { return Info().step; }
  void SetStep(int32_t value);  // >= 0
  RichEditLineNumberingRestart NumberingRestartType() const {
    return Info().numbering_restart_type;
  }
  void SetNumberingRestartType(RichEditLineNumberingRestart value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

// Footnote or endnote settings; a section has one of each.
class SectionFootNote : public SectionPropertiesBase<FootNoteInfo> {
 public:
  using SectionPropertiesBase::SectionPropertiesBase;

  FootNotePosition Position() const { return Info().position; }
  void SetPosition(FootNotePosition value);
  qw::NumberingFormat NumberingFormat() const { return Info().numbering_format; }
  void SetNumberingFormat(qw::NumberingFormat value);
  RichEditLineNumberingRestart NumberingRestartType() const {
    return Info().numbering_restart_type;
  }
  void SetNumberingRestartType(RichEditLineNumberingRestart value);
  int32_t StartingNumber() const { return Info().starting_number; }
  void SetStartingNumber(int32_t value);  // >= 0
  const std::u16string& CustomMark() const { return Info().custom_mark; }
  void SetCustomMark(const std::u16string& value);

  // The mark text of note number `value` in the current numbering format (English numbering);
  // empty when the format cannot show the number. `value` already counts StartingNumber and the
  // restart rule.
  std::u16string FormatCounterValue(int32_t value) const;

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

}  // namespace qw
